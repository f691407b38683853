#include "plot/curve_sampling.h"

namespace zefa {

int CurveSampleSteps(int n) { return n >= 50 ? 2 * n : 100; }

CurveSampler::CurveSampler(const PlotCurve& curve, bool pointCurve) : points_(*curve.curve) {
  if (!pointCurve) grid_.emplace(static_cast<const distribution&>(*curve.curve));
}

double CurveSampler::At(double x, int order, bool logs) {
  return grid_ ? grid_->Interpolate(x, order, logs) : points_.Interpolate(x, order, logs);
}

}  // namespace zefa
