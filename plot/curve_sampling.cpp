#include "plot/curve_sampling.h"

namespace zefa {

int CurveSampleSteps(int n) { return n >= 50 ? 2 * n : 100; }

double InterpolateCurve(const PlotCurve& curve, double x, int order, bool logs, bool pointCurve) {
  if (pointCurve) return curve.curve->Interpolate(x, order, logs);
  return curve.curve->distribution::Interpolate(x, order, logs);
}

}  // namespace zefa
