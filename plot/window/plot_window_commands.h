#pragma once
// The command ids of the plot window, its tool box and its accelerator.

#include "plot/mc_run_commands.h"

namespace zefa {

inline constexpr int kCmPlotEscape = 27;
inline constexpr int kCmPrintWholePage = 12030;
inline constexpr int kCmLogScale = 12031;
inline constexpr int kCmInvertX = 12034;
inline constexpr int kCmFillCircles = 12035;
inline constexpr int kCmIdentification = 12036;
inline constexpr int kCmPrintHalfPage = 12037;
inline constexpr int kCmOptimumToConfig = 12039;
inline constexpr int kCmColours = 12041;
inline constexpr int kCmLegend = 12042;
inline constexpr int kCmRealistic = 12045;
inline constexpr int kCmSaveText = 12046;
inline constexpr int kCmSwapAxes = 12047;
inline constexpr int kCmPlotHelp = 12048;
inline constexpr int kCmDrawingMethod = 12056;
inline constexpr int kCmAxisScales = 12057;
inline constexpr int kCmCalibrations = 12058;
inline constexpr int kCmSizeRectangles = 12059;
inline constexpr int kCmZScale = 12061;
inline constexpr int kCmStatistics = 12065;
inline constexpr int kCmSigmas = 12067;
inline constexpr int kCmSavePeaks = 12068;
inline constexpr int kCmContour = 12069;
inline constexpr int kCmProjection = 12070;
inline constexpr int kCmSaveSpectrum = 12071;
inline constexpr int kCmChartBackground = 12072;
inline constexpr int kCmGammaValue = 12073;
inline constexpr int kCmMcStatistics = 12074;
inline constexpr int kCmLargerText = 12075;
inline constexpr int kCmSmallerText = 12076;
inline constexpr int kCmContributionFile = 12587;
inline constexpr int kCmRestoreView = 12755;
// Plot i of a window of several alone in a window of its own: kCmPlotAlone + i.
inline constexpr int kCmPlotAlone = 12760;
inline constexpr int kCmPlotAloneLast = 12771;

// Images of the two threshold buttons of a colour legend.
inline constexpr int kThresholdUpImage = 12049;
inline constexpr int kThresholdDownImage = 12050;

// What the plot window tells its owner when it closes (the main window gets
// the shell's refresh commands instead).
inline constexpr int kCmPlotWindowClosing = 15623;

}  // namespace zefa
