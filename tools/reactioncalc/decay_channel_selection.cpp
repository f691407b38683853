/*
 * Turns a selection of channel, value, mode and ratio into the number to chart for one nucleus
 * record and into the text that describes it. The channel limits which values and ratios make
 * sense, so ApplyDecayChannelRules belongs after a change of selection and before the text or the
 * value is made; neither of those two checks the combination itself. Value and RatioTo serve
 * directly as indices into four-entry arrays and must stay within 0 to 3.
 */
#include "tools/reactioncalc/decay_channel_selection.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "deexcitation/abra_abla.h"
#include "foundation/text_format.h"

namespace zefa {
namespace {

// Indexed by DecayChannelValue, so the order has to follow that enum; the ratio names below follow
// DecayChannelRatio in the same way.
constexpr std::array<const char*, 4> kDecayValueNames = {"S parent", "S residue", "S evap", "(So total) evap"};
constexpr std::array<const char*, 4> kDecayRatioNames = {"S parent", "Si total", "Sr total", "So total"};

bool IsLeavingOnly(int channel) { return channel == kChannelFission || channel == kChannelBreakup; }

double ChannelSum(const ChannelValues& values) {
  return std::accumulate(values.begin(), values.begin() + kInitialDecayChannel, 0.0);
}

// S parent, S residue, S evap and (So total) evap of the channel.
std::array<double, 4> ChannelQuantities(const AbraAbla& a, int channel) {
  // The initial channel takes its numbers from the record's own fields and is never used as an
  // index into the per-channel arrays.
  const bool initial = channel == kInitialDecayChannel;
  const double entering = initial ? a.csInit : a.fromParent[channel];
  const double residue = initial ? a.initBelowThreshold : a.parentBelowThreshold[channel];
  const double leaving = initial ? 0.0 : a.toDaughter[channel];
  // The evaporated part is what entered less what stayed, held at 0 when the residue is the
  // larger: 5 and 3 give 2, 3 and 5 give 0.
  return {entering, residue, std::max(entering - residue, 0.0), leaving};
}

}  // namespace

void ReopenDecayChannelSelection(DecayChannelSelection& selection, const ChannelSwitches& switches) {
  // The range test comes first, so the initial channel is kept and never looked up among the
  // switches.
  if (selection.Channel < kInitialDecayChannel && switches[selection.Channel] == 0) selection.Channel = 0;
}

void ApplyDecayChannelRules(DecayChannelSelection& selection) {
  // Fission set to S residue over S parent, for example, becomes (So total) evap over So total.
  if (IsLeavingOnly(selection.Channel)) {
    selection.Value = kSoTotalEvap;
    if (selection.RatioTo == kRatioSParent) selection.RatioTo = kRatioSoTotal;
  }
  if (selection.Channel == kInitialDecayChannel && selection.Value == kSoTotalEvap) selection.Value = kSParent;
}

bool EntryValuesAllowed(int channel) { return !IsLeavingOnly(channel); }

bool LeavingValueAllowed(int channel) { return channel != kInitialDecayChannel; }

std::string DecayChannelModeText(const DecayChannelSelection& s) {
  const char* channel = s.Channel == kInitialDecayChannel ? "Initial CS" : kChannelNames[s.Channel];
  std::string text = Format("Current mode:  %s  ->    [ %s ]", channel, kDecayValueNames[s.Value]);
  if (s.Mode == kRatioValue) text += Format(" / [ %s ]", kDecayRatioNames[s.RatioTo]);
  return text;
}

double DecayChannelValueOf(const AbraAbla& a, const DecayChannelSelection& s) {
  const std::array<double, 4> q = ChannelQuantities(a, s.Channel);
  double denominator = 1;
  if (s.Mode == kRatioValue) {
    // In the order of DecayChannelRatio. Si total includes the nucleus's own production: inflows
    // summing to 3 and a csInit of 1 give 4.
    const std::array<double, 4> totals = {q[kSParent], ChannelSum(a.fromParent) + a.csInit, a.csRest,
                                          ChannelSum(a.toDaughter)};
    denominator = totals[s.RatioTo];
  }
  // Absolute mode keeps the denominator at 1 and so passes this test; a zero total yields the mark
  // -777 instead of a division.
  return denominator < kLeastDecayChannelDenominator ? -777 : q[s.Value] / denominator;
}

}  // namespace zefa
