// distribution: integrals over the grid or between limits, fractions and the
// three normalizations.
#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

// Simpson's rule over values[first..last] (an even number of intervals of width h).
double SimpsonSum(const std::vector<double>& values, int first, int last, double h) {
  // The weights run 1, 4, 2, 4, ..., 1: for points 0..4 the sum is v0 + 4 (v1 + v3) + 2 v2. An odd
  // number of intervals would break this pattern.
  double sum = values[first] + values[last];
  for (int j = first + 1; j < last; j += 2) sum += 4 * values[j];
  for (int j = first + 2; j < last - 1; j += 2) sum += 2 * values[j];
  return h / 3 * sum;
}

}  // namespace

double distribution::IntegralSimpson() const {
  if (n_ == 0) return 0.0;
  const double h = std::fabs(step_);
  if (n_ == 1) return h / 2 * (values_[0] + values_[1]);
  if (n_ % 2 == 0) return SimpsonSum(values_, 0, n_, h);
  // Odd N: Simpson up to point N - 1, then the parabola through the last
  // three points over the last interval.
  const double last =
      h / 12 * (5 * values_[n_] + 8 * values_[n_ - 1] - values_[n_ - 2]);
  // With n_ = 5 Simpson covers points 0..4 and the parabola through 3, 4, 5 adds the last
  // interval; for constant values of 1 it adds h / 12 * (5 + 8 - 1) = h.
  return SimpsonSum(values_, 0, n_ - 1, h) + last;
}

// Keeps the sign of step_, unlike IntegralSimpson, so positive values on a descending grid give a
// negative integral.
double distribution::IntegralTrapezoid() const {
  double sum = 0.5 * (values_[0] + values_[n_]);
  for (int i = 1; i < n_; ++i) sum += values_[i];
  return step_ * sum;
}

double distribution::IntegralBetween(double a, double b, bool logFlag) {
  // Limits not in order (or not numbers) and a grid without a finite step give 0.
  if (!(a < b) || b < xmin_ || a > xmax_ || !std::isfinite(xmin_) || !std::isfinite(step_) || step_ == 0) return 0.0;
  a = std::max(a, xmin_);
  int i1 = static_cast<int>((a - xmin_) / step_) + 1;
  b = std::min(b, xmax_);
  int i2 = static_cast<int>((b - xmin_) / step_);
  // SimpsonSum needs an even number of intervals, so the ends move inward and piece() covers what
  // is left. On a grid from 0 to 8 with step 1, the limits 0.5 and 7.3 give i1 = 1, then 2, and i2
  // = 7, then 6, with pieces 0.5..2 and 6..7.3.
  if (i1 % 2 != 0) ++i1;
  if ((i2 - i1) % 2 != 0) --i2;

  // Short pieces are integrated on a spline-interpolated grid of 8 intervals.
  distribution scratch(0.0, 1.0, 8);
  auto piece = [&](double from, double to) {
    scratch.SetRange(from, to);
    if (scratch.GetStep() <= 0) return 0.0;
    // Mode 4 means the spline only while logFlag is off; with it on, Interpolate joins the
    // logarithms by straight lines.
    for (int i = 0; i <= 8; ++i) scratch.values_[i] = Interpolate(scratch.GetX(i), 4, logFlag);
    return scratch.IntegralSimpson();
  };
  double sum = 0;
  if (i1 >= i2) {
    sum = piece(a, b);
  } else {
    sum = SimpsonSum(values_, i1, i2, step_);
    if (std::fabs(a - GetX(i1)) > 1e-10) sum += piece(a, GetX(i1));
    if (std::fabs(b - GetX(i2)) > 1e-10) sum += piece(GetX(i2), b);
  }
  return std::isfinite(sum) ? sum : 0.0;  // a grid too wide for its spline
}

// Works on a copy because Rebin replaces the grid; the clipped range gets all n_ intervals, so a
// narrow range is sampled more finely than before.
double distribution::IntegralResampled(double a, double b, bool logFlag) {
  if (b <= a || b < xmin_ || a > xmax_) return 0.0;
  distribution copy(*this);
  copy.Rebin(std::max(a, xmin_), std::min(b, xmax_), 3, logFlag);
  return copy.IntegralSimpson();
}

double distribution::FractionBetween(double a, double b, bool logFlag, bool withOutside) {
  double part, total;
  if (withOutside) {
    part = IntegralResampled(a, b, logFlag);
    total = IntegralResampled(LowX(), std::min(a, b), logFlag) +
            IntegralResampled(std::max(a, b), HighX(), logFlag) + part;
  } else {
    part = IntegralBetween(a, b, logFlag);
    total = IntegralSimpson();
  }
  // Without withOutside the part and the total come from different sums, so the part can come out
  // slightly larger; this caps the fraction at 1.
  if (part > total) return 1.0;
  if (total <= 0) return 0.0;
  return part / total;
}

double distribution::OverlapFraction(const distribution& other, bool logFlag) {
  if (std::fabs(other.step_) > std::fabs(step_)) return 1.0;
  distribution copy(other);
  copy.ResampleLike(*this, 3, logFlag);
  for (int i = 0; i <= n_; ++i) copy.values_[i] = std::min(copy.values_[i], values_[i]);
  const double own = IntegralSimpson();
  if (own <= 0) return 0.0;
  return std::min(1.0, copy.IntegralSimpson() / own);
}

double distribution::NormalizeToMax(bool keepSmall) {
  const double m = MaxValue();
  if (m == 1.0 || m == 0.0 || m == kAbsentValue) return m;
  // Dividing by a negative maximum would turn all the signs, so the divisor is then 1.
  const double divisor = m > 0 ? m : 1.0;
  for (double& v : values_) {
    v /= divisor;
    if (!keepSmall && v < 1e-12) v = 0.0;
  }
  maximum_ = m > 0 ? 1.0 : 0.0;
  splineValid_ = false;
  return divisor;
}

double distribution::NormalizeIntegral(double total) {
  return ScaleToTotal(total, IntegralSimpson());
}

double distribution::NormalizeSum(double total) { return ScaleToTotal(total, Sum()); }

double distribution::ScaleToTotal(double total, double current) {
  if (total <= 0) {
    Clear();
    return 0.0;
  }
  if (current <= 0) return 0.0;
  const double factor = total / current;
  for (double& v : values_) {
    // kAbsentValue marks a missing point and would no longer be recognised once scaled.
    if (v != kAbsentValue) v *= factor;
  }
  ScaleCachedExtrema(factor);
  splineValid_ = false;
  return factor;
}

}  // namespace zefa
