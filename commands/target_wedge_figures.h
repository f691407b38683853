#pragma once
// The grid and the figures of merit of the target-wedge optimisation
// (Calculations > Optimum Target-Wedge and Wedge-Wedge configurations, 29706):
// the two thickness axes, the setting fragment's rate, the total rate and the
// purity per point, normalised and combined as in the RF-separator
// optimisation, and the statistics file that lists them.

#include <string>
#include <vector>

#include "engine/rf_figures_of_merit.h"
#include "tools/fitting/fit_settings.h"

namespace zefa {

struct TargetWedgeAxis {
  double min = 0, max = 0;
  int count = 1;
  double step = 1;

  double At(int i) const { return min + i * step; }
};

// "Target & Wedge": x the target, y wedge 1; "Wedge & Wedge": x wedge 1, y
// wedge 2. An axis whose wedge is absent has one point; a single point takes
// the whole range as its step.
struct TargetWedgeGrid {
  TargetWedgeAxis x, y;
  int Count() const { return x.count * y.count; }
};
TargetWedgeGrid MakeTargetWedgeGrid(const TargetWedgeSettings& settings, bool wedge1, bool wedge2);

// One grid point k = i ny + j: the figures (t = X, w = Y), the total rate and
// wedge 1's slope (mrad).
struct TargetWedgePoint {
  RfScanPoint figures;
  double total = 0;
  double slope = 0;
};

struct TargetWedgeFigures {
  RfFigures merit;
  ExtremaTracker total;
};

// A point whose rate exceeds the threshold gets its purity and enters the
// intensity, purity and total-rate trackers.
void TrackTargetWedgePoint(TargetWedgePoint& point, double rate, double total, double threshold, int k,
                           TargetWedgeFigures& figures);

// Normalised intensity and purity, their product and the weighted combination
// of every point with a rate, unless the run was aborted.
void CombineTargetWedgeFigures(std::vector<TargetWedgePoint>& points, const TargetWedgeSettings& settings,
                               TargetWedgeFigures& figures, bool aborted);

// The statistics file: the point lines (valid and not aborted), the maxima of
// the trackers that hold a point, and the combined point when there is one;
// empty when the run is not valid.
std::string TargetWedgeLog(const std::vector<TargetWedgePoint>& points, const TargetWedgeFigures& figures, int mode,
                           bool aborted);

}  // namespace zefa
