#pragma once
// Settings of tools that the program settings file keeps.

namespace zefa {

// Step in percent of the +/- buttons of the optical-block dialogs.
inline double gTweakPercent = 0.1;
// Number of intervals of the fusion excitation function, one of the offered
// counts 16 .. 1024 (doubling).
inline int gFusionPlotPoints = 32;
inline constexpr int kFewestFusionPlotPoints = 16;
inline constexpr int kMostFusionPlotPoints = 1024;

// The separator settings printout loader (its folder is gPrintoutFolder).
inline int gPrintoutApplyMask = 507;  // which printout items are applied, bits 0..14
inline int gPrintoutUseFieldFactors = 1;
inline int gPrintoutUseManualFactor = 1;
inline double gPrintoutManualFactor = 0.9707;

}  // namespace zefa
