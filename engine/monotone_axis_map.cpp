#include "engine/monotone_axis_map.h"

#include <algorithm>
#include <cmath>

#include "foundation/least_squares_fit.h"
#include "numerics/distribution2.h"

namespace zefa {
namespace {

int Monotonicity(std::span<const double> values) {
  bool rising = true, falling = true;
  for (std::size_t k = 1; k < values.size(); ++k) {
    if (!(values[k] > values[k - 1])) rising = false;
    if (!(values[k] < values[k - 1])) falling = false;
  }
  if (rising) return kAxisRising;
  return falling ? kAxisFalling : kAxisMixed;
}

// Points around x on the axis: the neighbours i, i + 1 of an interval holding x,
// or i - 1, i + 1 when x is point i. False when x lies in no interval.
bool BracketOnAxis(std::span<const double> axis, double x, int& i1, int& i2) {
  const int n = static_cast<int>(axis.size()) - 1;
  for (int i = 0; i <= n; ++i) {
    if (axis[i] == x) {
      i1 = std::max(i - 1, 0);
      i2 = std::min(i + 1, n);
      return true;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (x > std::min(axis[i], axis[i + 1]) && x < std::max(axis[i], axis[i + 1])) {
      i1 = i;
      i2 = i + 1;
      return true;
    }
  }
  return false;
}

// Parabola through the values; beyond an extremum inside the axis range the
// values continue in a straight line on the side away from the peak. False
// when a line must be fitted instead.
bool QuadraticMap(const distribution2& intensity, std::span<const double> axis,
                  std::span<const double> values, int peak, std::span<double> out) {
  double c[3];
  double relative = 0, absolute = 0;
  if (PolynomialFit(axis, values, out, c, 2, FitAxes::kLinear, relative, absolute) != 1) {
    return false;
  }
  if (std::fabs(c[2]) <= 1e-20) return true;
  const double extremum = -c[1] / (2 * c[2]);
  if (extremum < intensity.MinValidX() || extremum > intensity.MaxValidX()) return true;
  int i1 = 0, i2 = 0;
  if (!BracketOnAxis(axis, extremum, i1, i2)) return false;
  const int n = static_cast<int>(out.size()) - 1;
  double step = std::max(std::fabs(out[i1] - out[i2]) / 2, 1e-5);
  const double sign = c[2] > 0 ? -1.0 : 1.0;
  if (i1 < peak && i2 <= peak) {
    if (i2 < n) step = std::max(step, std::fabs(out[i2 + 1] - out[i2]) / 2);
    for (int k = i2 - 1; k >= 0; --k) out[k] = out[k + 1] + sign * step;
    return true;
  }
  if (i1 >= peak) {
    if (i1 > 0) step = std::max(step, std::fabs(out[i1] - out[i1 - 1]) / 2);
    for (int k = i1 + 1; k <= n; ++k) out[k] = out[k - 1] + sign * step;
    return true;
  }
  return false;
}

// Straight line through the values; a nearly flat line gets the slope 1e-4 of
// its intercept. Values that cannot be fitted are copied.
void LinearMap(std::span<const double> axis, std::span<const double> values,
               std::span<double> out) {
  double c[2];
  double relative = 0, absolute = 0;
  if (PolynomialFit(axis, values, out, c, 1, FitAxes::kLinear, relative, absolute) != 1) {
    std::copy(values.begin(), values.end(), out.begin());
    return;
  }
  if (std::fabs(c[0]) > 1e-15 && std::fabs(c[1]) > 1e-15 && std::fabs(c[1] / c[0]) < 1e-4) {
    const double slope = c[1] * std::pow(10.0, -std::log10(std::fabs(c[1] / c[0])) - 4);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = slope * axis[k] + c[0];
  }
}

}  // namespace

int MonotoneAxisMap(distribution2& intensity, std::span<const double> values,
                    std::span<double> out, bool force) {
  const auto count = static_cast<std::size_t>(intensity.GetN()) + 1;
  if (values.size() < count || out.size() < count) return kAxisMapBadSize;
  values = values.first(count);
  out = out.first(count);
  const int code = Monotonicity(values);
  if (code != kAxisMixed && !force) {
    std::copy(values.begin(), values.end(), out.begin());
    return code;
  }
  const std::span<const double> axis(intensity.GetAxisValues(), count);
  const int peak = intensity.IndexOfMax();
  if (force || !QuadraticMap(intensity, axis, values, peak, out)) LinearMap(axis, values, out);
  const double shift = values[peak] - out[peak];
  for (double& w : out) w += shift;
  return code;
}

}  // namespace zefa
