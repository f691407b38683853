// distribution2: filling from other point lists, regridding, weighted sums,
// densifying measured spectra, the change of variable, and smearing into a
// plain distribution.
#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/growing_grid.h"
#include "foundation/constants.h"
#include "numerics/array_order.h"
#include "numerics/distribution2.h"
#include "numerics/histogram_folding.h"

namespace zefa {

// Samples the source at this list's own x values and adds to what is already stored, so repeated
// calls accumulate several lists on one grid. It returns the last point index, not the number of
// points.
int distribution2::AddInterpolated(distribution2& source, int order, bool logFlag, bool clampFlag,
                                   bool edgeFlag) {
  for (int i = 0; i <= n_; ++i) {
    AddValue(i, edgeFlag ? source.InterpolateOrEdge(x_[i], order, logFlag, clampFlag)
                         : source.Interpolate(x_[i], order, logFlag, clampFlag));
  }
  return n_;
}

void distribution2::SetValuesFrom(distribution2& source, int order, bool logFlag, bool clampFlag,
                                  bool edgeFlag) {
  for (int i = 0; i <= n_; ++i) {
    const double v = edgeFlag ? source.InterpolateOrEdge(x_[i], order, logFlag, clampFlag)
                              : source.Interpolate(x_[i], order, logFlag, clampFlag);
    values_[i] = clampFlag && v < 0 ? 0.0 : v;
  }
  unit_ = source.unit_;
  name_ = source.name_;
  UpdateRange();
  ResetStatistics();
}

void distribution2::RegridLike(const distribution2& target, int order, bool logFlag,
                               bool clampFlag, bool edgeFlag) {
  // The copy supplies the target's x values while this list stays intact as the source; writing
  // straight into this list would destroy points that later interpolations still read.
  distribution2 copy(target);
  copy.SetValuesFrom(*this, order, logFlag, clampFlag, edgeFlag);
  AssignData(copy);
}

void distribution2::RegridLikeUniform(const distribution& target, int order, bool logFlag,
                                      bool clampFlag, bool edgeFlag) {
  RegridLike(distribution2(target), order, logFlag, clampFlag, edgeFlag);
}

void distribution2::Resample(double x1, double x2, int order, bool logFlag, bool clampFlag,
                             bool edgeFlag) {
  RegridLike(distribution2(x1, x2, n_), order, logFlag, clampFlag, edgeFlag);
}

void distribution2::SumWeighted(int count, distribution2* const* members, int order, bool logFlag,
                                bool growing, const double* weights) {
  std::vector<int> counting;
  double low = kSearchMinStart, high = kSearchMaxStart;
  for (int k = 0; k < count; ++k) {
    // Null members and members whose sum is 0 take no part, not even in the range. If none is
    // left, the result is all zeros on the old x values.
    if (members[k] == nullptr || members[k]->Sum() == 0) continue;
    counting.push_back(k);
    low = std::min(low, members[k]->LowX());
    high = std::max(high, members[k]->HighX());
  }
  std::fill(values_.begin(), values_.end(), 0.0);
  if (counting.empty()) {
    ResetStatistics();
    return;
  }
  if (growing && high - low >= 1) {
    MakeGrowingGrid(x_.data(), n_ + 1, 0.9999 * high, low, false);
    UpdateRange();
  } else {
    SetRange(low, high);
  }
  for (int k : counting) {
    // The copy is a scratch list on the common grid, so the running sum stays in this object.
    // Weights are looked up by the member's original position, so a skipped member still occupies
    // its slot.
    distribution2 copy(*this);
    copy.SetValuesFrom(*members[k], order, logFlag, true, false);
    if (weights != nullptr) copy.Normalize(weights[k], true, logFlag);
    for (int i = 0; i <= n_; ++i) AddValue(i, copy.values_[i]);
  }
  ResetStatistics();
}

void distribution2::Densify() {
  SortByX();
  const double spacing = 2 * step_;
  for (int i = 0; i <= n_; ++i) {
    // A point with either half absent is marked absent in both, which lets the loop below test x
    // alone.
    if (values_[i] == kAbsentValue || x_[i] == kAbsentValue) values_[i] = x_[i] = kAbsentValue;
  }
  XChanged();
  std::vector<double> x, values;
  int previous = -1;   // last valid point
  int runLength = 0;   // points merged into the last new point
  for (int i = 0; i <= n_; ++i) {
    if (x_[i] == kAbsentValue) continue;
    // Sorting puts equal x next to each other, so comparing with the last valid point is enough.
    // Values 2, 4 and 9 at one x give 3 after the second point and (3 * 2 + 9) / 3 = 5 after the
    // third.
    if (previous >= 0 && x_[i] == x_[previous]) {
      // Points with equal x become one point with their average value.
      values.back() = (values.back() * runLength + values_[i]) / (runLength + 1);
      ++runLength;
      previous = i;
      continue;
    }
    if (previous >= 0 && spacing > 0) {
      // At most as many points as the grid holds; none when the gap is not a number.
      const double gap = std::fabs(x_[i] - x_[previous]) / spacing;
      const int inserted = std::isnan(gap) ? 0 : static_cast<int>(std::min(gap, static_cast<double>(n_)));
      // A gap of 2.5 spacings gets two points, at one and two spacings past the previous one. They
      // are interpolated from the old arrays, which stay unchanged while the new lists grow.
      for (int k = 1; k <= inserted; ++k) {
        const double xk = x_[previous] + k * spacing;
        x.push_back(xk);
        values.push_back(Interpolate(xk, 2, false, false));
      }
    }
    x.push_back(x_[i]);
    values.push_back(values_[i]);
    runLength = 1;
    previous = i;
  }
  if (x.empty()) return;
  ReplacePoints(std::move(x), std::move(values));
}

// Re-expresses the density in the variable u, given at each of the n_ + 1 points. A monotonic u is
// inverted into a map whose slope rescales the density; otherwise interval areas are
// redistributed. The return value is 0 for a zero integral, the share at u >= 0 for a monotonic u
// with negative entries in mode 0, and 1 otherwise.
double distribution2::TransformVariable(double* u, int mode, const double* target, bool lookup) {
  if (IntegralSimpson() == 0) return 0.0;
  const int count = n_ + 1;
  const int direction = ArrayDirection(u, count);
  if (direction == 0) {
    // Not monotonic: every interval's area is spread evenly over the u
    // values between the ranks of its ends; its two end points, shared with
    // the neighbouring intervals, take half each.
    std::vector<int> ranks(count);
    SortAscendingRank(count, u, ranks.data());
    std::vector<double> accumulated(count, 0.0);
    for (int i = 0; i < n_; ++i) {
      const double area = IntervalArea(i);
      const int r1 = std::min(ranks[i], ranks[i + 1]), r2 = std::max(ranks[i], ranks[i + 1]);
      double width = std::fabs(u[r1] - u[r2]);
      // With area 6 between u = 2 and u = 5, inner points receive 2 and the two ends 1 each. Equal
      // ends use width 1 to avoid dividing by zero.
      if (width == 0) width = 1.0;
      for (int k = r1; k <= r2; ++k) {
        accumulated[k] += area / width * (k == r1 || k == r2 ? 0.5 : 1.0);
      }
    }
    ReplacePoints(std::vector<double>(u, u + count), std::move(accumulated));
    double lo = u[0];
    if (mode == 0 && lo < 0) lo = 0.0;
    Resample(lo, u[n_], 2, false, false, false);
    ResetStatistics();
    UpdateRange();
    return 1.0;
  }

  const bool falling = direction < 0;
  // u, values and x are reversed together so that an index still names the same point in all
  // three. The cached spline is dropped because it belongs to the old order.
  auto reverseAll = [&] {
    ReverseArray(count, u);
    ReverseArray(count, values_.data());
    ReverseArray(count, x_.data());
    UpdateRange();
    splineValid_ = false;
  };
  if (falling) reverseAll();

  // The map from the new variable back to the old one.
  distribution2 map(0.0, 1.0, n_);
  for (int i = 0; i <= n_; ++i) map.PutPoint(i, u[i], x_[i]);
  map.UpdateRange();
  double lo = map.LowX(), hi = map.HighX();
  if (mode == 0) lo = std::max(lo, 0.0);
  if (mode == 2 && target != nullptr) {
    lo = target[0];
    hi = target[n_];
  }
  distribution2 result(lo, hi, n_, UnitText(), NameText());
  if (mode == 2 && target != nullptr) result.SetXValues(target);

  // Density at the old x that corresponds to t.
  auto density = [&](double t, bool flat) {
    if (lookup) return Interpolate(map.Interpolate(t, 2, false, false), 2, true, false);
    return SplineValue(map.SplineValue(t, 0, false), 0, flat);
  };
  for (int i = 0; i <= n_; ++i) {
    const double t = result.x_[i];
    // For u = 2x the map is x = t / 2 with slope 0.5, so a density of 4 becomes 2 over twice the
    // width and the area is kept.
    result.PutValue(i, std::fabs(density(t, true)) * std::fabs(map.SplineValue(t, 1, false)));
  }

  if (result.Integral() == 0 && target != nullptr) {
    // A narrow peak fell between the target points: put it on the nearest ones.
    const int peak = IndexOfMax();
    const double c = values_[peak];
    const double g = u[peak];
    if (c > 0 && lo <= g && g <= hi) {
      int i = 0;
      while (i <= n_ && target[i] < g) ++i;
      if (i <= n_) {
        // The height is split linearly: with target points at 1 and 2 and the peak at 1.25, the
        // lower point gets 0.75 c and the upper 0.25 c.
        if (g != target[i] && i > 0) {
          const double width = target[i] - target[i - 1];
          result.PutValue(i - 1, c * std::fabs((target[i] - g) / width));
          result.PutValue(i, c * std::fabs((target[i - 1] - g) / width));
        } else {
          result.PutValue(i, c);
        }
      }
    }
  }

  double fraction = 1.0;
  if (mode == 0 && *std::min_element(u, u + count) < 0) {
    // The share of the density at u >= 0 (the map's slope taken by its size,
    // as in the transform itself).
    distribution2 full(map.LowX(), map.HighX(), n_);
    for (int i = 0; i <= n_; ++i) {
      const double t = full.x_[i];
      full.SetValue(i, density(t, false) * std::fabs(map.SplineValue(t, 1, false)));
    }
    fraction = full.FractionBetween(0.0, full.HighX(), false, false);
  }

  // This must follow the fraction, because density() reads this list's old values.
  AssignData(result);
  ResetStatistics();
  if (falling) reverseAll();  // the caller's u back, the result in falling order
  UpdateRange();
  return fraction;
}

bool distribution2::SmearInto(distribution& target, double width) {
  const int targetN = target.GetN();
  if (targetN < 1) return false;
  width = std::fabs(width);
  SetFoldRange(*this, target, width);
  if (width <= 0 || width < step_) {
    SplitPointsInto(*this, target);
  } else {
    distribution gaussian(0.0, 1.0, 32);
    for (int i = 0; i <= n_; ++i) {
      const double v = values_[i];
      if (v < 1e-50) continue;
      gaussian.SetGaussian(-3 * width, 3 * width, x_[i], width);
      for (int j = 0; j <= targetN; ++j) {
        target.AddValue(j, v * gaussian.Interpolate(target.GetX(j), 2, true));
      }
    }
  }
  // The heights added above matter only relative to one another, since this scaling sets the
  // target's integral from the sum of this list.
  target.NormalizeIntegral(Sum());
  return true;
}

}  // namespace zefa
