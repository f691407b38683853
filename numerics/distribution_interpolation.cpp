// distribution: values between grid points, the natural cubic spline, and
// moving a distribution onto other grids or combining two point by point.
#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "numerics/distribution.h"
#include "numerics/interpolation_support.h"

namespace zefa {
namespace {

// Three-point parabola through t = -1, 0, +1 evaluated at t.
double Parabola(double t, double yMinus, double y0, double yPlus) {
  // The weights are 1 at their own point and 0 at the other two; at t = 0.5 they are -0.125, 0.75
  // and 0.375, which sum to 1.
  return t * (t - 1) / 2 * yMinus + (1 - t * t) * y0 + t * (t + 1) / 2 * yPlus;
}

}  // namespace

// Mode 4 without logFlag takes the spline, mode 3 the four-point formula, anything else a straight
// line; logFlag applies the last two to logarithms. Points outside the grid give 0, which the
// combining methods below rely on.
double distribution::Interpolate(double x, int mode, bool logFlag) {
  if (mode == 4 && !logFlag) return SplineValue(x, 0, false);
  if (x == xmax_) return values_[n_];
  if (x == xmin_) return values_[0];
  if (!(x >= LowX() && x <= HighX())) return 0.0;  // NaN too
  if (n_ == 0) return values_[0];
  const double cell = (x - xmin_) / step_;
  if (!std::isfinite(cell)) return 0.0;
  // The cap keeps i + 1 a valid index when rounding puts an x just short of the far end into cell
  // n_.
  const int i = std::min(static_cast<int>(cell), n_ - 1);
  const double p = (x - GetX(i)) / step_;
  if (std::fabs(p) < 1e-10 * step_) return values_[i];

  bool linear = mode != 3 || n_ < 2;
  if (logFlag) {
    const bool lowNonPositive = values_[i] <= 0;
    const bool highNonPositive = values_[i + 1] <= 0;
    if (lowNonPositive && highNonPositive) return 0.0;
    if (lowNonPositive || highNonPositive) linear = true;
  }

  if (linear) {
    double a = values_[i];
    double b = values_[i + 1];
    if (logFlag) {
      a = std::max(a, 0.0);
      b = std::max(b, 0.0);
    }
    if (a == b) return a;
    if (logFlag && (a == 0 || b == 0)) {
      const double left = i > 0 && values_[i - 1] > 0 ? values_[i - 1] : kNoNeighbour;
      const double right = i + 2 <= n_ && values_[i + 2] > 0 ? values_[i + 2] : kNoNeighbour;
      const double outer = std::min(left, right);
      // A zero end has no logarithm, so it is given a value far below its surroundings: with b = 2
      // and 1 as the smaller outer neighbour, a becomes 1e-15 and the curve drops steeply towards
      // it.
      if (a == 0) a = 1e-15 * std::min(b, outer);
      else b = 1e-15 * std::min(a, outer);
    }
    if (logFlag) {
      a = LogOrFloor(a);
      b = LogOrFloor(b);
    }
    const double result = p * b + (1 - p) * a;
    if (!logFlag) return result;
    return result < kLogUnderflow ? 0.0 : std::exp(result);
  }

  // Four-point Lagrange: the parabolas through i-1..i+1 and i..i+2, blended.
  bool rightOnly = i - 1 < 0;
  // The first cell has no point i - 1 and the last no point i + 2, so each uses the one parabola
  // that fits. Grids with fewer than two intervals went the linear way above.
  bool leftOnly = !rightOnly && i - 1 >= n_ - 2;
  bool nonPositive = false;
  double y[4] = {};
  for (int k = 0; k < 4; ++k) {
    const int index = i - 1 + k;
    if (index < 0 || index > n_) continue;
    y[k] = values_[index];
    if (!logFlag) continue;
    if (y[k] <= 0) {
      nonPositive = true;
      if (k == 0) {
        // A non-positive outer point rules out the parabola through it; when the other side is
        // already ruled out, neither is left and the result is 0.
        if (leftOnly) return 0.0;
        rightOnly = true;
      } else if (k == 3) {
        if (rightOnly) return 0.0;
        leftOnly = true;
      }
    }
    y[k] = LogOrFloor(y[k]);
  }
  double result;
  if (rightOnly) {
    result = Parabola(p - 1, y[1], y[2], y[3]);
  } else if (leftOnly) {
    result = Parabola(p, y[0], y[1], y[2]);
  } else {
    const double left = Parabola(p, y[0], y[1], y[2]);
    const double right = Parabola(p - 1, y[1], y[2], y[3]);
    // At p = 0.25 the left parabola counts 0.75 and the right one 0.25. At a grid point only the
    // parabola centred there counts, so value and slope run on smoothly into the next cell.
    const double wl = std::fabs(p - 1), wr = std::fabs(p);
    result = (right * wr + left * wl) / std::max(wr + wl, 1e-10);
  }
  if (!logFlag) return result;
  if (result < kLogUnderflow && nonPositive) return 0.0;
  return std::exp(result);
}

double distribution::InterpolateOrEdge(double x, int mode, bool logFlag, bool clampFlag) {
  double result;
  if (x >= LowX() && x <= HighX()) {
    result = Interpolate(x, mode, logFlag);
  } else {
    const bool below = x < LowX();
    const double end = below ? LowX() : HighX();
    const double endValue = values_[below ? LowIndex() : HighIndex()];
    // Outside the grid the straight line through the end point and the middle point is extended:
    // with 1 at the end x = 10 and 5 at the middle x = 5, x = 12 gives -0.6, which clampFlag turns
    // into 0.
    result = InterpolateLinear(end, endValue, GetX(n_ / 2), values_[n_ / 2], x);
  }
  return clampFlag ? std::max(result, 0.0) : result;
}

double distribution::InterpolateDamped(bool dampFlag, double x, int mode, bool logFlag,
                                       bool clampFlag) {
  if (!dampFlag) return InterpolateOrEdge(x, mode, logFlag, clampFlag);
  if (x < LowX() || x > HighX()) {
    const double end = x < LowX() ? LowX() : HighX();
    // Only 1e-5 of the overshoot is kept, so beyond the end x = 10 a request for 12 becomes
    // 10.00002 and the result stays close to the end value.
    x = end + 1e-5 * (x - end);
    return InterpolateOrEdge(x, mode, logFlag, clampFlag);
  }
  const double result = Interpolate(x, mode, logFlag);
  return clampFlag ? std::max(result, 0.0) : result;
}

void distribution::PrepareSpline() {
  if (step_ == 0.0) {
    if (spline_.size() != values_.size()) spline_.assign(values_.size(), 0.0);
    return;
  }
  spline_ = NaturalSplineSecondDerivatives(std::vector<double>(n_, std::fabs(step_)),
                                           values_.data());
  splineValid_ = true;
}

double distribution::SplineValue(double x, int order, bool flatFlag) {
  // Code that writes values_ directly must see that splineValid_ is cleared, or old second
  // derivatives would be combined with new values.
  if (!splineValid_) PrepareSpline();
  if (Direction() == 0 || !(x >= LowX() && x <= HighX())) return 0.0;  // NaN too
  if (n_ == 0) return order == 0 ? values_[0] : 0.0;
  const double cell = (x - xmin_) / step_;
  if (!std::isfinite(cell)) return 0.0;
  const int i = std::min(static_cast<int>(cell), n_ - 1);
  const double delta = values_[i + 1] - values_[i];
  if (flatFlag && order == 0 && delta == 0) return values_[i];
  const double h = std::fabs(step_);
  const double t = std::fabs((x - GetX(i)) / h);
  const double c = h * h / 6;
  const double a = 3 * spline_[i];
  const double b = delta / c - 2 * spline_[i] - spline_[i + 1];
  const double d = spline_[i + 1] - spline_[i];
  switch (order) {
    case 0: {
      // A cubic in the cell fraction t. At t = 1 the terms in spline_ cancel and only delta
      // remains, so the curve meets values_[i + 1]. Negative results are cut to 0 for order 0
      // only.
      const double value = values_[i] + c * (t * b + t * t * a + t * t * t * d);
      return value <= 0 ? 0.0 : value;
    }
    case 1:
      return c / h * (2 * t * a + 3 * t * t * d + b);
    case 2:
      return spline_[i] + t * d;
    case 3:
      return d / h;
    default:
      return 0.0;
  }
}

void distribution::FillFrom(distribution& source, int mode, bool logFlag, bool clampFlag,
                            bool edgeFlag) {
  for (int i = 0; i <= n_; ++i) {
    const double x = GetX(i);
    AddValue(i, edgeFlag ? source.InterpolateOrEdge(x, mode, logFlag, clampFlag)
                         : source.Interpolate(x, mode, logFlag));
  }
  ResetStatistics();
}

// A grid that already lies within the limits is left alone. Otherwise the n_ intervals are spread
// over the new range, and new points beyond the old grid become 0: 0..10 rebinned to 2..20 is 0
// above 10.
void distribution::Rebin(double x1, double x2, int mode, bool logFlag) {
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  if (LowX() >= lo && HighX() <= hi) return;
  distribution rebinned(lo, hi, n_);
  for (int i = 0; i <= n_; ++i) rebinned.SetValue(i, Interpolate(rebinned.GetX(i), mode, logFlag));
  Assign(rebinned);
  ResetStatistics();
}

void distribution::ResampleLike(const distribution& other, int mode, bool logFlag) {
  distribution copy(other);
  for (int i = 0; i <= copy.n_; ++i) copy.SetValue(i, Interpolate(copy.GetX(i), mode, logFlag));
  Assign(copy);
}

void distribution::CropToSignificant(int mode, bool logFlag) {
  distribution copy(*this);
  double lo, hi;
  SignificantRange(lo, hi);
  if (lo != xmin_ || hi != xmax_) {
    SetRange(lo, hi);
    for (int i = 0; i <= n_; ++i) values_[i] = copy.Interpolate(GetX(i), mode, logFlag);
  }
  ResetStatistics();
}

double distribution::CopyPositivePart(distribution& source, bool keepIntegral, int mode,
                                      bool logFlag) {
  const double area = keepIntegral ? source.IntegralSimpson() : 1.0;
  double x1, x2;
  source.PositiveExtent(x1, x2);
  if (x1 == x2 || area == 0) {
    Clear();
    return 0.0;
  }
  SetRange(x1, x2);
  for (int i = 0; i <= n_; ++i) SetValue(i, source.Interpolate(GetX(i), mode, logFlag));
  // Resampling changes the integral a little, so the area measured on the source beforehand is
  // restored.
  if (keepIntegral) NormalizeIntegral(area);
  return area;
}

void distribution::MultiplyBy(distribution& other, int mode, bool logFlag, bool crop) {
  for (int i = 0; i <= n_; ++i) MultiplyValue(i, other.Interpolate(GetX(i), mode, logFlag));
  if (crop) CropToSignificant(mode, logFlag);
}

void distribution::SetMinimumOf(distribution& a, distribution& b, int mode, bool logFlag) {
  if (a.HighX() < b.LowX() || b.HighX() < a.LowX()) {
    // Disjoint ranges have no overlap to span: 0..1 and 2..3 would give 2 as the lower and 1 as
    // the upper limit.
    SetRange(-1e-5, 1e-5);
    Clear();
    ResetStatistics();
    return;
  }
  CombinePointwise(a, b, mode, logFlag, true);
}

void distribution::SetMaximumOf(distribution& a, distribution& b, int mode, bool logFlag) {
  CombinePointwise(a, b, mode, logFlag, false);
}

void distribution::CombinePointwise(distribution& a, distribution& b, int mode, bool logFlag,
                                    bool minimum) {
  double aLow, aHigh, bLow, bHigh;
  a.SignificantRange(aLow, aHigh);
  b.SignificantRange(bLow, bHigh);
  // Ranges 0..6 and 4..10 give 4..6 for the minimum and 0..10 for the maximum.
  if (minimum) SetRange(std::max(aLow, bLow), std::min(aHigh, bHigh));
  else SetRange(std::min(aLow, bLow), std::max(aHigh, bHigh));
  for (int i = 0; i <= n_; ++i) {
    const double x = GetX(i);
    const double va = a.Interpolate(x, mode, logFlag), vb = b.Interpolate(x, mode, logFlag);
    values_[i] = minimum ? std::min(va, vb) : std::max(va, vb);
  }
  ResetStatistics();
}

void distribution::CutWindow(double width, double centre, int mode) {
  const double half = std::fabs(width) / 2;
  if (LowX() > centre + half || HighX() < centre - half) return;
  distribution window(0.0, 1.0, n_);
  window.SetRectangle(std::fabs(width), centre);
  for (int i = 0; i <= n_; ++i) window.MultiplyValue(i, Interpolate(window.GetX(i), mode, false));
  Assign(window);
  ResetStatistics();
}

void distribution::SumWeighted(int count, const distribution* const* parts, int mode,
                               bool logFlag, const double* weights, int weightMode) {
  auto used = [&](int k) {
    return parts[k] != nullptr && (weights == nullptr || weights[k] > 0);
  };
  double lo = kSearchMinStart, hi = kSearchMaxStart;
  for (int k = 0; k < count; ++k) {
    if (!used(k)) continue;
    lo = std::min(lo, parts[k]->LowX());
    hi = std::max(hi, parts[k]->HighX());
  }
  // The limits start reversed, so they are in order only when some part was used; otherwise the
  // old range stays, filled with zeros.
  if (lo <= hi) SetRange(lo, hi);
  std::fill(values_.begin(), values_.end(), 0.0);
  ResetStatistics();
  for (int k = 0; k < count; ++k) {
    if (!used(k)) continue;
    // This object must not be among the parts, because its values have been zeroed by now.
    // Resampling comes before scaling so that the sum or integral equals the weight on the common
    // grid.
    distribution copy(*parts[k]);
    copy.ResampleLike(*this, mode, logFlag);
    if (weights != nullptr) {
      if (weightMode == 0) copy.NormalizeSum(weights[k]);
      else if (weightMode == 1) copy.ScaleValues(weights[k]);
      else if (weightMode == 2) copy.NormalizeIntegral(weights[k]);
    }
    for (int i = 0; i <= n_; ++i) AddValue(i, copy.values_[i]);
  }
}

void distribution::RemoveNegatives() {
  for (int i = 0; i <= n_; ++i) {
    if (values_[i] >= 0) continue;
    const bool inner = i > 0 && i < n_;
    // Works from left to right on values already repaired: 4, -1, 2 becomes 4, 3, 2, while two
    // negatives in a row both become 0.
    values_[i] = inner && values_[i - 1] > 0 && values_[i + 1] > 0
                     ? 0.5 * (values_[i - 1] + values_[i + 1])
                     : 0.0;
  }
}

int distribution::FillZeroGaps() {
  RemoveNegatives();
  int lo = 0;
  while (lo < n_ - 1 && values_[lo] == 0.0) ++lo;
  int hi = n_;
  while (hi > 1 && values_[hi] == 0.0) --hi;
  // The gaps get a tiny positive value, but zeros outside the first and last non-zero points stay:
  // 0, 5, 0, 2, 0 becomes 0, 5, 2e-10, 2, 0 and the method returns 1.
  const double fill = 1e-10 * MinPositiveValue();
  int changed = 0;
  for (int i = lo + 1; i < hi; ++i) {
    if (values_[i] != 0.0) continue;
    values_[i] = fill;
    ++changed;
  }
  return changed;
}

}  // namespace zefa
