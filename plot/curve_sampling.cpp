/*
 * Picks the x values at which a plotted curve is evaluated and interpolates the curve there. The
 * sampler refers to the curve's distribution instead of copying it, so that distribution must
 * outlive the sampler.
 */
#include "plot/curve_sampling.h"

#include <algorithm>

namespace zefa {

int CurveSampleSteps(int n) { return n >= 50 ? 2 * n : 100; }

std::vector<double> CurveSampleXs(const distribution2& curve, double start, double end) {
  const int steps = CurveSampleSteps(curve.GetN());
  double step = (end - start) / steps;
  if (step == 0) step = 0.1;
  std::vector<double> xs;
  for (int s = 0; s < steps; ++s) xs.push_back(start + s * step);
  xs.push_back(end);  // start + steps * step may pass it, where the curve reads 0
  for (int k = 0; k <= curve.GetN(); ++k) {
    const double x = curve.GetXAt(k);
    // The strict bounds keep a curve point at start or end from being listed twice, as both ends
    // are already in the list.
    if (x > start && x < end) xs.push_back(x);
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

CurveSampler::CurveSampler(const PlotCurve& curve, bool pointCurve) : points_(*curve.curve) {
  // Whether the grid was built here is what At tests later to choose between the two
  // interpolations.
  if (!pointCurve) grid_.emplace(static_cast<const distribution&>(*curve.curve));
}

double CurveSampler::At(double x, int order, bool logs) {
  return grid_ ? grid_->Interpolate(x, order, logs) : points_.Interpolate(x, order, logs);
}

}  // namespace zefa
