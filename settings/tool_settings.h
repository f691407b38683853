#pragma once
// Settings of tools that the program settings file keeps, with what their
// controls offer.

#include <array>

#include "foundation/quantity_ranges.h"

namespace zefa {

// Step in percent of the +/- buttons of the optical-block dialogs, as their cell takes it.
inline double gTweakPercent = 0.1;
inline constexpr QuantityRange kTweakRange{0, 50, false, false, "%"};
// Number of intervals of the fusion excitation function, one of the offered
// counts 16 .. 1024 (doubling).
inline int gFusionPlotPoints = 32;
inline constexpr std::array<int, 7> kFusionPointChoices = {16, 32, 64, 128, 256, 512, 1024};
inline constexpr int kFewestFusionPlotPoints = kFusionPointChoices.front();
inline constexpr int kMostFusionPlotPoints = kFusionPointChoices.back();

// The separator settings printout loader (its folder is gPrintoutFolder): which
// of its items are applied, one bit and one box each.
inline constexpr int kPrintoutItemCount = 15;
inline int gPrintoutApplyMask = 507;
inline int gPrintoutUseFieldFactors = 1;
inline int gPrintoutUseManualFactor = 1;
inline double gPrintoutManualFactor = 0.9707;

}  // namespace zefa
