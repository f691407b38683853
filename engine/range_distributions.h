#pragma once
// The curves of the range-distribution plot: for each of the first registry
// entries the depths at which its ions stop in a matter block, scaled to the
// rate of stopped ions (pps per thickness unit) and then to maximum 1 with the
// peak kept as the curve's weight. The window is made by the GUI.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class BLOCK_Compound;

struct RangeDistributionCurve {
  std::unique_ptr<distribution> curve;
  double fraction = 0;  // of the entering ions stopped in the block
  double weight = 0;    // peak yield (pps per unit); 0: not drawn
  std::string legend;   // "<nucleus>: <percent stopped>%"
};

struct RangeDistributionPlot {
  std::vector<RangeDistributionCurve> curves;
  double largestWeight = 0;
  double smallestWeight = 1e10;  // smallest positive weight
  double depth = 0;              // the block's thickness in its current unit
  std::string unitName;          // of that unit, plot markup
};

// The first `count` registry entries in their order (the caller sorts them);
// progress gets 100 x i / count before entry i.
RangeDistributionPlot ComputeRangeDistributions(BLOCK_Compound& block, int count, int stragglingMode,
                                                const std::function<void(int)>& progress = {});

}  // namespace zefa
