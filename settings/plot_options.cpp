/*
 * Gives the detector block codes a fixed set and forces plot numbers into their ranges.
 */
#include "settings/plot_options.h"

#include <algorithm>

namespace zefa {

void PlotOptions::ResetDetectors() {
  dEDetector = "M1";
  dE2Detector = "M2";
  tofStart = "T1";
  tofStop = "M1";
  brhoPlot = "D1";
  wedgePlot = "D2";
  xDetector = "M1";
  x2Detector = "M1";
  yDetector = "M1";
  tkeDetector = "M1";
  acquisitionStart = 0;
  rfDivider = 1;
}

void BringPlotOptionsIntoRange() {
  gMCPixel = std::clamp(gMCPixel, kMCPixelMin, kMCPixelMax);
  gMCPixelTrans = std::clamp(gMCPixelTrans, kMCPixelMin, kMCPixelMax);
  constexpr int kTransforms[] = {1, 2, 4, 8, 16};
  // A value outside the list becomes 2, not its nearest neighbour: 9 gives 2, not 8.
  if (std::find(std::begin(kTransforms), std::end(kTransforms), gMCTransform) == std::end(kTransforms)) gMCTransform = 2;
  // The pointer is null until start-up creates the options.
  if (gPlotOptions) gPlotOptions->rfDivider = std::clamp(gPlotOptions->rfDivider, kRfDividerMin, kRfDividerMax);
}

}  // namespace zefa
