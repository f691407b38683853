#pragma once
// The decay-channel analysis of an evaporation-calculator run: which channel
// and which cross section of every nucleus to chart, absolute or as a ratio to
// one of the nucleus's totals. One selection lives for the whole program run.

#include <string>

#include "settings/channel_flags.h"

namespace zefa {

class AbraAbla;

// The channels 0..9 of the calculator and the nucleus's own production.
inline constexpr int kInitialDecayChannel = 10;

enum DecayChannelValue : int { kSParent = 0, kSResidue, kSEvap, kSoTotalEvap };
enum DecayChannelRatio : int { kRatioSParent = 0, kRatioSiTotal, kRatioSrTotal, kRatioSoTotal };
enum DecayChannelMode : int { kAbsoluteValue = 0, kRatioValue = 1 };

struct DecayChannelSelection {
  int Channel = 0;
  int Value = kSResidue;
  int Mode = kAbsoluteValue;
  int RatioTo = kRatioSParent;
};

inline DecayChannelSelection gDecayChannelSelection;

// Values whose denominator is below this are not drawn (-777).
inline constexpr double kLeastDecayChannelDenominator = 9.999999999999999e-51;

// On opening: a channel switched off since the last use becomes 1n.
void ReopenDecayChannelSelection(DecayChannelSelection& selection, const ChannelSwitches& switches);
// Fission and break-up leave only what goes out of the nucleus; Initial only what comes in.
void ApplyDecayChannelRules(DecayChannelSelection& selection);
// Fission and break-up allow only "(So total) evap" and no ratio to "S parent".
bool EntryValuesAllowed(int channel);
// Initial allows no "(So total) evap".
bool LeavingValueAllowed(int channel);
// "Current mode:  1n  ->    [ S residue ]", in ratio mode followed by " / [ Sr total ]".
std::string DecayChannelModeText(const DecayChannelSelection& selection);
// The selected quantity of the nucleus, over the ratio's denominator in ratio mode.
double DecayChannelValueOf(const AbraAbla& nucleus, const DecayChannelSelection& selection);

}  // namespace zefa
