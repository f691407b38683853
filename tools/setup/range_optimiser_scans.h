#pragma once
// The range optimiser's scans: the degrader's thickness or tilt angle is
// stepped over a range and, at every point, the transport gives the rate B
// arriving at the stopper and the fraction f of it that comes to rest there.
// The particle scan draws four curves of the setting fragment, the isotope
// scan f x B of every calculated nucleus, the two-dimensional scan a map over
// degrader point and wedge slope. The line is put back as it was on every way
// out. No windows here: the dialog shows what the scan returns.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numerics/distribution.h"
#include "tools/setup/range_optimiser.h"

namespace zefa {

enum RangeScanKind : int { kRangeParticleScan = 0, kRangeIsotopeScan = 1 };

// The plot kinds of the scan windows.
inline constexpr int kRangeCurvesPlot = 1;
inline constexpr int kRangeMapPlot = 25;

// What a run does, taken from the settings and the dialog's block choice.
struct RangeScanPlan {
  RangeOptimBlocks blocks;
  int kind = kRangeParticleScan;  // ignored in the two-dimensional mode
  bool map = false;               // the two-dimensional scan
  bool varyAngle = false;
  double low = 0, high = 0;
  int steps = kRangeOptimMinSteps;
  double wedgeLow = 0, wedgeHigh = 0;
  int wedgeSteps = kRangeOptimMinSteps;
  bool tune = false;  // re-tune the field elements between degrader and stopper
  int plotKind = kRangeCurvesPlot;
  std::string title;
};

// Refuses (no plan) without degrader or stopper, without a rate in front of
// the degrader, without a wedge for the map, or with an empty range; a
// varying angle above 80 degrees is refused with a message to the user.
std::optional<RangeScanPlan> PlanRangeScan(const RangeOptimSettings& settings, const RangeOptimBlocks& blocks,
                                           int kind, double rateBefore);

struct RangeScanCurve {
  std::unique_ptr<distribution> curve;
  std::string name;
};

// A plot of the scan: curves (plot kind 1) or map cells (plot kind 25), the
// layout ranges, axis titles and the three note lines.
struct RangeScanResult {
  std::vector<RangeScanCurve> curves;
  std::vector<double> x, xHalf, y, yHalf, values;
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  bool logY = false;
  std::string xTitle, yTitle;
  std::string notes[3];
  int computedPoints = 0;  // degrader points done before the end or a cancel
};

// Runs the plan; progress(percent) is told once per degrader point. Escape,
// confirmed by the user, ends the scan and keeps the points computed.
RangeScanResult RunRangeScan(const RangeScanPlan& plan, const std::function<void(int)>& progress = {});

}  // namespace zefa
