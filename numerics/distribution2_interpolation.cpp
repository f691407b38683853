// distribution2: values between the points (two guarded estimators), the
// natural cubic spline on the x array and Gaussian smoothing in x distance.
#include <algorithm>
#include <cmath>

#include "numerics/guarded_exp.h"
#include "foundation/interpolation.h"
#include "numerics/distribution2.h"
#include "numerics/interpolation_support.h"

namespace zefa {
namespace {

// Estimates the value at an x between the points, solves and evaluates a natural cubic spline, and
// smooths the values with a Gaussian. Interpolate computes two estimates, a blended one and a
// three-point one, and falls back to a linear result when they disagree. Both locate x with
// FindInterval, which handles rising and falling lists but not mixed ones. Order 4 without
// logarithms goes to SplineValue, which builds the spline first when it is not valid.
// PrepareSpline and FoldGaussian sort the points, so indices obtained before such a call may no
// longer fit.
constexpr double kZeroWidth = 9.999999999999999e-51;

double Clamped(double v, bool clampFlag) { return clampFlag && v < 0 ? 0.0 : v; }

}  // namespace

// With more than one point, success means x lies between points m and m + 1. An end point may come
// back with exact = -1: for rising {0, 1, 2} and x = 2 only the first two entries are searched, so
// m = 1 remains a valid interval start.
bool distribution2::FindInterval(double x, int& m, int& exact) const {
  const XOrder& xo = CurrentXOrder();
  exact = -1;
  if (x < xo.low || x > xo.high) return false;
  const int direction = xo.direction;
  if (direction == 0) return false;
  if (n_ == 0) {
    m = 0;
    exact = 0;
    return true;
  }
  if (direction > 0) {
    // The largest m in 0..N-1 with x[m] <= x.
    m = static_cast<int>(std::upper_bound(x_.begin(), x_.begin() + n_, x) - x_.begin()) - 1;
    m = std::max(m, 0);
    if (x_[m] == x) exact = m;
    return true;
  }
  // Falling: the smallest k in 1..N-1 with x[k] <= x, else N.
  const int k = static_cast<int>(std::partition_point(x_.begin() + 1, x_.begin() + n_,
                                                      [x](double xk) { return xk > x; }) -
                                 x_.begin());
  m = k - 1;
  if (x_[k] == x) exact = k;
  return true;
}

double distribution2::InterpolateLinearAt(double x, int m, bool logFlag, bool clampFlag) {
  double y1 = values_[m], y2 = values_[m + 1];
  if (logFlag) {
    y1 = std::max(y1, 0.0);
    y2 = std::max(y2, 0.0);
  }
  if (y1 == y2) return Clamped(y1, clampFlag);
  if (logFlag && (y1 == 0 || y2 == 0)) {
    const double left = m >= 1 && values_[m - 1] > 0 ? values_[m - 1] : kNoNeighbour;
    const double right = m + 2 <= n_ && values_[m + 2] > 0 ? values_[m + 2] : kNoNeighbour;
    const double outer = std::min(left, right);
    // The zero end gets a tiny positive value so that its logarithm can be taken. For values 8, 4,
    // 0, 2 and m = 1 the outer neighbours are 8 and 2, so y2 = min(4, 2) * 1e-15 = 2e-15.
    if (y1 == 0) y1 = std::min(y2, outer) * 1e-15;
    else y2 = std::min(y1, outer) * 1e-15;
  }
  if (!logFlag) return Clamped(InterpolateLinear(x_[m], y1, x_[m + 1], y2, x), clampFlag);
  const double log = InterpolateLinear(x_[m], LogOrFloor(y1), x_[m + 1], LogOrFloor(y2), x);
  return Clamped(log >= kLogUnderflow ? SoftExp(log) : 0.0, clampFlag);
}

double distribution2::InterpolateThreePoint(double x, int order, bool logFlag, bool clampFlag) {
  if (order == 4 && !logFlag) return SplineValue(x, 0, false);
  if (order >= 3 && n_ < 2) order = 2;
  int m, exact;
  if (!FindInterval(x, m, exact)) return 0.0;
  if (exact >= 0) return values_[exact];
  int p0 = m, p1 = m + 1, p2 = m + 2;
  // The last interval has no point m + 2, so the triple runs backwards from the end: N = 4 and m =
  // 3 give 4, 3, 2. p0 and p1 still enclose x, so a later drop to order 2 uses the right interval.
  if (order >= 3 && p2 > n_) {
    p0 = n_;
    p1 = n_ - 1;
    p2 = n_ - 2;
  }
  double y0 = values_[p0], y1 = values_[p1];
  double y2 = order >= 3 ? values_[p2] : 0.0;
  if (logFlag) {
    if (y0 <= kLogFloor && y1 <= kLogFloor) return 0.0;
    if (order >= 3 && y2 <= kLogFloor) order = 2;
    y0 = LogOrFloor(y0);
    y1 = LogOrFloor(y1);
    y2 = LogOrFloor(y2);
  }
  // A parabola through two nearly coincident x values is ill-conditioned. The limit is absolute,
  // so points 0.0005 apart get a straight line.
  if (order >= 3 && std::fabs(x_[p2] - x_[p1]) < 0.001) order = 2;
  double result = order == 2 ? InterpolateLinear(x_[p0], y0, x_[p1], y1, x)
                             : InterpolateParabola(x_[p0], y0, x_[p1], y1, x_[p2], y2, x);
  if (logFlag) result = SoftExp(result);
  return Clamped(result, clampFlag);
}

double distribution2::InterpolateBlend(double x, int order, bool logFlag, bool clampFlag) {
  if (order == 4 && !logFlag) return SplineValue(x, 0, false);
  if (order >= 3 && n_ < 2) order = 2;
  int m, exact;
  if (!FindInterval(x, m, exact)) return 0.0;
  if (exact >= 0) return values_[exact];
  if (logFlag) {
    const bool lowNonPositive = values_[m] <= 0, highNonPositive = values_[m + 1] <= 0;
    if (lowNonPositive && highNonPositive) return 0.0;
    if (lowNonPositive || highNonPositive) return InterpolateLinearAt(x, m, logFlag, clampFlag);
  }
  if (order != 3) return InterpolateLinearAt(x, m, logFlag, clampFlag);

  // n_ is at least 2 here, so one side at least has a neighbour.
  bool useLeft = m >= 1;
  bool useRight = m + 2 <= n_;
  bool nonPositive = false;
  auto y = [&](int i) {
    if (!logFlag) return values_[i];
    if (values_[i] <= 0) nonPositive = true;
    return LogOrFloor(values_[i]);
  };
  const double ym = y(m), ym1 = y(m + 1);
  double yl = 0.0, yr = 0.0;
  if (useLeft) {
    const bool before = nonPositive;
    yl = y(m - 1);
    if (logFlag && nonPositive && !before) {
      if (!useRight) return 0.0;
      useLeft = false;
    }
  }
  if (useRight) {
    const bool before = nonPositive;
    yr = y(m + 2);
    if (logFlag && nonPositive && !before) {
      if (!useLeft) return 0.0;
      useRight = false;
    }
  }
  const double left =
      useLeft ? InterpolateParabola(x_[m - 1], yl, x_[m], ym, x_[m + 1], ym1, x) : 0.0;
  const double right =
      useRight ? InterpolateParabola(x_[m], ym, x_[m + 1], ym1, x_[m + 2], yr, x) : 0.0;
  double result;
  if (useLeft && useRight) {
    const double toLow = std::fabs(x_[m] - x), toHigh = std::fabs(x_[m + 1] - x);
    // The parabola centred on the nearer end dominates: with ends at 0 and 4 and x = 1, left
    // weighs 3/4 and right 1/4.
    result = (left * toHigh + right * toLow) / std::max(toLow + toHigh, 1e-10);
  } else {
    result = useLeft ? left : right;
  }
  if (logFlag) result = result >= kLogUnderflow || !nonPositive ? SoftExp(result) : 0.0;
  return Clamped(result, clampFlag);
}

double distribution2::Interpolate(double x, int order, bool logFlag, bool clampFlag) {
  if (order > 4 || order < 2) order = 2;
  const double blend = InterpolateBlend(x, order, logFlag, clampFlag);
  const double threePoint = InterpolateThreePoint(x, order, logFlag, clampFlag);
  bool linear = (blend == 0) != (threePoint == 0);
  // In log mode the estimates may not differ by more than the size of either one: 5 against 2
  // differs by 1.5 times the smaller and turns linear, 3.5 against 2 by 0.75 and does not.
  if (logFlag && !linear) {
    linear = (threePoint != 0 && std::fabs((blend - threePoint) / threePoint) > 1) ||
             (blend != 0 && std::fabs((blend - threePoint) / blend) > 1);
  }
  if (!linear) return threePoint;
  return order == 2 ? blend * 0.99999 : InterpolateBlend(x, 2, logFlag, clampFlag);
}

double distribution2::InterpolateOrEdge(double x, int order, bool logFlag, bool clampFlag) {
  if (x >= LowX() && x <= HighX()) return Interpolate(x, order, logFlag, clampFlag);
  const int end = x < LowX() ? LowIndex() : HighIndex();
  // With points (2, 4) in the middle and (4, 8) at the high end, x = 5 gives 10.
  return InterpolateLinear(x_[end], values_[end], x_[n_ / 2], values_[n_ / 2], x);
}

void distribution2::PrepareSpline() {
  SortByX();
  std::vector<double> widths(n_);
  for (int i = 0; i < n_; ++i) {
    widths[i] = std::fabs(x_[i + 1] - x_[i]);
    if (widths[i] == 0) widths[i] = kZeroWidth;
  }
  spline_ = NaturalSplineSecondDerivatives(widths, values_.data());
  splineValid_ = true;
}

// Here order selects a derivative, from 0 for the value to 3 for the third, not an interpolation
// order.
double distribution2::SplineValue(double x, int order, bool flatFlag) {
  if (!splineValid_) PrepareSpline();
  if (Direction() == 0) return 0.0;
  if (n_ == 0) return order == 0 ? values_[0] : 0.0;
  // A relative overshoot of 1e-8 is taken as the end point.
  if (x < LowX()) {
    // The tolerance scales with x but is never below 1e-8: near an end at 100, a miss of 5e-7
    // gives 50 <= 100 and is moved to the end, while 1e-5 gives 1000 and returns 0.
    if ((LowX() - x) * 1e8 > std::max(std::fabs(x), 1.0)) return 0.0;
    x = LowX();
  } else if (x > HighX()) {
    if ((x - HighX()) * 1e8 > std::max(std::fabs(x), 1.0)) return 0.0;
    x = HighX();
  }
  // The points are rising after PrepareSpline: the largest n in 1..N-1 with x[n] <= x, else 0.
  int n = static_cast<int>(std::upper_bound(x_.begin() + 1, x_.begin() + n_, x) - x_.begin()) - 1;
  n = std::max(n, 0);
  const double delta = values_[n + 1] - values_[n];
  if (flatFlag && order == 0 && delta == 0) return values_[n];
  const double h = std::fabs(x_[n + 1] - x_[n]);
  if (h == 0) return values_[n];
  const double t = std::fabs(x - x_[n]) / h;
  const double j = h * h / 6;
  const double dm = spline_[n + 1] - spline_[n];
  // r makes the cubic meet both points: at t = 0 it is values_[n], and at t = 1 the bracket sums
  // to delta / j, which gives values_[n + 1].
  const double r = delta / j - 2 * spline_[n] - spline_[n + 1];
  switch (order) {
    case 0:
      return values_[n] + j * (t * t * t * dm + 3 * t * t * spline_[n] + t * r);
    case 1:
      return (r + 3 * t * t * dm + 6 * t * spline_[n]) * j / h;
    case 2:
      return spline_[n] + t * dm;
    case 3:
      return dm / h;
    default:
      return 0.0;
  }
}

void distribution2::FoldGaussian(int i1, int i2, double sigma) {
  SortByX();
  // Neighbours contribute from this copy, because values_ is overwritten point by point.
  const std::vector<double> copy = values_;
  const double width = sigma * step_;
  const double twiceVariance = 2 * width * width;
  if (twiceVariance <= 0) return;
  int lo = std::max(i1, 0), hi = std::min(i2, n_);
  if (lo >= hi) {
    lo = 0;
    hi = n_;
  }
  const double reach = 3 * width;
  for (int i = lo; i <= hi; ++i) {
    double weights = 1.0;
    auto add = [&](int j) {
      const double d = x_[i] - x_[j];
      const double w = std::exp(-d * d / twiceVariance);
      values_[i] += copy[j] * w;
      weights += w;
    };
    for (int j = i + 1; j <= hi && std::fabs(x_[i] - x_[j]) <= reach; ++j) add(j);
    for (int j = i - 1; j >= 0 && std::fabs(x_[i] - x_[j]) <= reach; --j) add(j);
    // weights started at 1 for the point's own value, so this is a weighted average and a constant
    // stretch of values keeps its level.
    ScaleValueAt(i, 1 / weights);
  }
}

}  // namespace zefa
