/*
 * Turns a built angular-straggling and Rutherford distribution into the limits, zoom, markers and
 * shares its plot needs, and words the messages about it. One helper scans the total and then the
 * energy curves for their limits. The tail share worked out here is the value the share warning
 * judges.
 */
#include "engine/rutherford_plot_figures.h"

#include <algorithm>
#include <cmath>

#include "reactions/compound_scattering.h"

namespace zefa {

namespace {

// Smallest positive and largest value, over every point of the distributions.
void WidenByValues(const distribution& d, double& low, double& high) {
  // GetN() is the last index, so the loop includes it.
  for (int i = 0; i <= d.GetN(); ++i) {
    const double v = d.GetValue(i);
    if (v > 0) low = std::min(low, v);
    high = std::max(high, v);
  }
}

}  // namespace

RutherfordPlotFigures ComputeRutherfordFigures(RuthDistr& scattering) {
  RutherfordPlotFigures f;
  distribution& total = *scattering.total;
  f.xMax = total.HighX() + 1.0;
  double low = 1e300, high = -1e300;
  WidenByValues(total, low, high);
  f.probabilityLow = 0.9 * low;
  f.probabilityHigh = 1.1 * high;
  // A sigma of 4 ends the zoom at 1.5 x 4 + 2 = 8 degrees, unless xMax comes first.
  f.zoomEnd = std::min(1.5 * scattering.sigma + 2.0, f.xMax);
  f.zoomValue = total.Interpolate(f.zoomEnd, kInterpolateLinear, true);
  low = 1e300, high = -1e300;
  for (int i = 0; i < scattering.componentCount; ++i)
    if (scattering.energyAtAngle[i]) WidenByValues(*scattering.energyAtAngle[i], low, high);
  f.energyLow = 0.9 * low;
  f.energyHigh = 1.1 * high;
  f.markerLow = 1.18 * scattering.sigma;
  f.markerHigh = scattering.grazingLabAngle[0];
  f.integralSum = scattering.gaussIntegral + scattering.tailSum;
  // Without a positive sum both shares stay 0 and nothing is divided.
  if (f.integralSum > 0) {
    f.stragglingShare = scattering.gaussIntegral / f.integralSum;
    f.tailShare = scattering.tailSum / f.integralSum;
  }
  return f;
}

const char* RutherfordStatusMessage(int status) {
  switch (status) {
    case kRuthNoEnergy: return "Wrong beam energy!";
    case kRuthNoThickness: return "Zero thickness target!";
    case kRuthIonStops: return "The target is too thick!";
    case kRuthNoStraggling: return "Wrong AngStraggling!\n not used, or factor 0?";
    default: return nullptr;
  }
}

RutherfordShareMessage RutherfordShareWarning(double tailShare) {
  if (tailShare == 0)
    return {"No Rutherford scattering is\nused at these settings!\nSmall grazing angle?\n(high energy?\?)",
            "Check energy"};
  if (tailShare > 0.5) return {"Very large Rutherford scattering contribution!\nCheck Angular straggling model", "Error!"};
  return {nullptr, nullptr};
}

}  // namespace zefa
