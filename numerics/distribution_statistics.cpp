// distribution: moments, extrema, peak positions and widths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "numerics/interpolation_support.h"
#include "numerics/peak_width.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Value-weighted mean x over points lo..hi (a zero weight counts as 1).
double WindowCentroid(const distribution& d, int lo, int hi) {
  double sum = 0.0, weighted = 0.0;
  for (int i = lo; i <= hi; ++i) {
    sum += d.GetValue(i);
    weighted += d.GetX(i) * d.GetValue(i);
  }
  return weighted / (sum == 0 ? 1.0 : sum);
}

// Centroid of the points within k of the maximum of a distribution that was
// resampled on the window around an extremum.
double CentroidAroundMax(distribution& window, int k) {
  const int m = window.IndexOfMax();
  return WindowCentroid(window, std::max(m - k, 0), std::min(m + k, window.GetN()));
}

}  // namespace

// --- Moments ------------------------------------------------------------------------

double distribution::ComputeMeanAndSigma() {
  ResetStatistics();
  double sum = 0.0, weighted = 0.0;
  for (int i = 0; i <= n_; ++i) {
    // Negative values are set to 0 in the distribution itself, so asking for Mean or Sigma can
    // change the data.
    if (values_[i] < 0) SetValue(i, 0.0);
    sum += values_[i];
    weighted += GetX(i) * values_[i];
  }
  if (sum <= 1e-100) return 0.0;
  mean_ = weighted / sum;
  double variance = 0.0;
  for (int i = 0; i <= n_; ++i) variance += (GetX(i) - mean_) * (GetX(i) - mean_) * values_[i];
  if (variance <= 1e-100) return 0.0;
  // Values 1, 2, 1 at x = 0, 1, 2 give mean 1, a variance sum of 2 and sigma sqrt(2 / 4) = 0.707.
  sigma_ = std::sqrt(variance / sum);
  return sigma_;
}

double distribution::Mean() {
  if (mean_ == kAbsentValue) ComputeMeanAndSigma();
  return mean_;
}

double distribution::Sigma() {
  // 0 stands for not computed, so a distribution with a single positive point is computed again on
  // every call. The computation also replaces a mean that a shape method had set.
  if (sigma_ == 0.0) ComputeMeanAndSigma();
  return sigma_;
}

double distribution::RecomputeMean() {
  mean_ = kAbsentValue;
  return Mean();
}

double distribution::RecomputeSigma() {
  sigma_ = 0.0;
  return Sigma();
}

double distribution::CachedMax() {
  // A maximum of 0 or below counts as not cached and is searched for again each time.
  if (maximum_ <= 0) MaxValue();
  return maximum_;
}

double distribution::RecomputeMax() {
  maximum_ = 0.0;
  return CachedMax();
}

double distribution::Sum() const {
  double sum = 0.0;
  for (double v : values_) {
    if (v != kAbsentValue) sum += v;
  }
  return sum;
}

double distribution::MeanValue() const {
  if (std::fabs(step_) >= 1e-20) return IntegralSimpson() / std::fabs(xmax_ - xmin_);
  // A grid of practically no length has nothing to divide the integral by, so the middle value
  // stands in.
  return values_[n_ / 2];
}

double distribution::SmoothedValue(int i) const {
  if (i == 0 || i == n_) return values_[i];
  // With weights 1, 2, 1 the values 1, 5, 1 give 3.
  return (values_[i - 1] + 2 * values_[i] + values_[i + 1]) / 4;
}

// --- Extrema ------------------------------------------------------------------------

int distribution::IndexOfMax() {
  maximum_ = kSearchMaxStart;
  int first = -1;
  for (int i = 0; i <= n_; ++i) {
    if (values_[i] > maximum_) {
      maximum_ = values_[i];
      first = i;
    }
  }
  if (first < 0) return 0;
  // The scan finds the first maximum; the middle of its plateau is returned, so 0, 3, 3, 3, 0
  // gives index 2. The search also refreshes maximum_.
  int left = first, right = first;
  while (left > 0 && values_[left - 1] >= maximum_) --left;
  while (right < n_ && values_[right + 1] >= maximum_) ++right;
  return (left + right) / 2;
}

int distribution::IndexOfMin() {
  minimum_ = kSearchMinStart;
  int first = -1;
  for (int i = 0; i <= n_; ++i) {
    if (values_[i] < minimum_) {
      minimum_ = values_[i];
      first = i;
    }
  }
  if (first < 0) return 0;
  int left = first, right = first;
  while (left > 0 && values_[left - 1] <= minimum_) --left;
  while (right < n_ && values_[right + 1] <= minimum_) ++right;
  return (left + right) / 2;
}

double distribution::MaxValue() { return values_[IndexOfMax()]; }
double distribution::MinValue() { return values_[IndexOfMin()]; }
double distribution::XOfMax() { return GetX(IndexOfMax()); }
double distribution::XOfMin() { return GetX(IndexOfMin()); }

double distribution::MaxValidValue() const {
  double result = kSearchMaxStart;
  for (double v : values_) {
    if (v != kAbsentValue) result = std::max(result, v);
  }
  return result;
}

double distribution::MinValidValue() const {
  double result = kSearchMinStart;
  for (double v : values_) {
    if (v != kAbsentValue) result = std::min(result, v);
  }
  return result;
}

double distribution::MinPositiveValue() const {
  double result = kSearchMinStart;
  for (double v : values_) {
    if (v > 0) result = std::min(result, v);
  }
  return result;
}

double distribution::PositiveExtent(double& x1, double& x2) const {
  int first = 0;
  while (first <= n_ && values_[first] <= 0) ++first;
  // Without a positive value the whole grid counts as the extent.
  if (first > n_) first = 0;
  int last = n_;
  while (last >= 0 && values_[last] <= 0) --last;
  if (last < 0) last = n_;
  if (first == n_) last = n_;
  x1 = GetX(first);
  x2 = GetX(last);
  return x2 - x1;
}

double distribution::Summary(double record[4]) {
  record[0] = Mean();
  record[1] = Sigma();
  PositiveExtent(record[2], record[3]);
  return record[0];
}

void distribution::SignificantRange(double& lo, double& hi) {
  const double maximum = MaxValue();
  if (maximum == 0) {
    lo = -1e-50;
    hi = 1e50;
    return;
  }
  const double threshold = maximum * 1e-20;
  lo = xmin_;
  hi = xmax_;
  for (int i = 1; i < n_; ++i) {
    // Drops outer points while they and their inner neighbours are below 1e-20 of the maximum, or
    // while they are exactly 0. A start of 0, 0, 0, 5 leaves lo on the third point, so one zero
    // remains as the foot of the peak.
    if (!((values_[i - 1] < threshold && values_[i] < threshold) || values_[i - 1] == 0)) break;
    lo = GetX(i - 1);
  }
  for (int j = n_ - 1; j >= 1; --j) {
    if (!((values_[j + 1] < threshold && values_[j] < threshold) || values_[j + 1] == 0)) break;
    hi = GetX(j + 1);
  }
  // When trimming leaves nothing, one cell from the middle of the grid is used; Direction makes
  // the test work on descending grids.
  if (Direction() * (hi - lo) <= 0) {
    lo = xmin_ + n_ * step_ / 2;
    hi = lo + step_;
  }
}

double distribution::XAtValue(double y, bool fromRight) {
  if (y > MaxValue() || y < MinValue()) return kAbsentValue;
  if (n_ < 2) return kAbsentValue;
  const int direction = fromRight ? -1 : 1;
  int i = fromRight ? n_ : 0;
  // The start value decides whether the walk looks for a fall or a rise to y; it stops at the
  // first such point from that side.
  const bool falling = y <= values_[i];
  while (i >= 0 && i <= n_ && (falling ? values_[i] > y : values_[i] < y)) i += direction;
  // The parabola needs a neighbour on both sides. Value and x swap roles in it, so it gives x
  // directly for y.
  i = std::clamp(i, 1, n_ - 1);
  return InterpolateParabola(values_[i - 1], GetX(i - 1), values_[i], GetX(i), values_[i + 1],
                             GetX(i + 1), y);
}

// --- Peak position and widths -------------------------------------------------------

double distribution::PeakCentroid(int k) {
  k = std::min(std::max(k, 1) + 1, n_ / 4);
  const int m = IndexOfMax();
  const int lo = std::max(m - k, 0), hi = std::min(m + k, n_);
  distribution smoothed(*this);
  // Smoothing works on a copy because it zeroes the values outside the main peak.
  smoothed.SmoothSavitzkyGolay(lo, hi, false, true, 0, 2);
  distribution window(0.0, 1.0, n_);
  window.SetRange(GetX(lo), GetX(hi));
  for (int i = 0; i <= n_; ++i) window.values_[i] = smoothed.SplineValue(window.GetX(i), 0, false);
  // The 2 * k cells of the window are spread over n_ intervals, so k now counts much finer steps:
  // n_ = 100 and k = 4 make a step 0.08 old cells, and the centroid spans 0.32 cells on each side.
  return CentroidAroundMax(window, k);
}

double distribution::ValleyCentroid(int k) {
  k = std::min(std::max(k, 1) + 1, n_ / 4);
  const int m = IndexOfMin();
  const int lo = std::max(m - k, 0), hi = std::min(m + k, n_);
  distribution window(0.0, 1.0, n_);
  window.SetRange(GetX(lo), GetX(hi));
  // The sign is turned so that the minimum becomes the maximum that CentroidAroundMax looks for;
  // in the centroid the negative weights cancel out.
  for (int i = 0; i <= n_; ++i) window.values_[i] = -Interpolate(window.GetX(i), 3, false);
  return CentroidAroundMax(window, k);
}

double distribution::SigmaFromFWHM(double* record) {
  const int m = IndexOfMax();
  const double half = values_[m] / 2;
  const auto index = [](int i) { return static_cast<double>(i); };
  const double left = HalfCrossing(values_, n_, m, half, -1, index);
  const double right = HalfCrossing(values_, n_, m, half, +1, index);
  if (record != nullptr) {
    // The crossings are fractional indices: 3.5 and 7.5 on a step of 2 are 8 apart in x, and that
    // width times kSigmaPerFwhm is the result.
    record[0] = xmin_ + left * step_;
    record[1] = GetX(m);
    record[2] = xmin_ + right * step_;
  }
  return (right - left) * step_ * kSigmaPerFwhm;
}

double distribution::FWHM(double* record) { return SigmaFromFWHM(record) * kFwhmPerSigma; }

double distribution::LeftSigma(int mode, double* centre) { return SideSigma(-1, mode, centre); }

double distribution::RightSigma(int mode, double* centre) { return SideSigma(+1, mode, centre); }

double distribution::SideSigma(int side, int mode, double* centre) {
  return SideWidth(*this, values_, side, mode, centre, [this](int i) { return GetX(i); }, false);
}

double distribution::Median() {
  // The half is taken of the sum of the same interval integrals that are
  // accumulated, so that a narrow peak's median is its position.
  std::vector<double> parts(static_cast<size_t>(std::max(n_, 0)));
  double total = 0.0;
  for (int i = 0; i < n_; ++i) {
    parts[i] = IntegralBetween(GetX(i), GetX(i + 1), false);
    total += parts[i];
  }
  const double half = total / 2;
  if (half <= 0) return kAbsentValue;
  double running = 0.0;
  for (int i = 0; i < n_; ++i) {
    const double from = GetX(i), to = GetX(i + 1);
    const double part = parts[i];
    if (running + part < half) {
      running += part;
      continue;
    }
    if (running + part == half) return to;
    // Parts 1, 2, 1 have half 2; the second cell starts with 1 counted, so 1 is still wanted from
    // it.
    const double remaining = half - running;
    double lo = from, hi = to;
    // Seven bisections narrow the cell to 1/128 of its width, and the middle of that is returned.
    for (int round = 0; round < 7; ++round) {
      const double middle = (lo + hi) / 2;
      const double p = IntegralBetween(from, middle, false);
      if (p == remaining) return middle;
      if (p < remaining) lo = middle;
      else hi = middle;
    }
    return (lo + hi) / 2;
  }
  return GetX(n_);
}

void distribution::PeakBounds(double& left, double& centre, double& right) {
  centre = RecomputeMean();
  const int mechanism = gOptions != nullptr ? gOptions->MainMechanism : kProjectileFragmentation;
  // Relies on the fission mechanisms standing together in the enumeration, between these two.
  if (mechanism >= kCoulombFission && mechanism <= kAbrasionFissionHigh) {
    // The fission mechanisms: mean +- sigma.
    left = centre - Sigma();
    right = centre + Sigma();
    return;
  }
  const int m = IndexOfMax();
  const double half = values_[m] / 2;
  const auto x = [this](int i) { return GetX(i); };
  left = HalfCrossing(values_, n_, m, half, -1, x);
  right = HalfCrossing(values_, n_, m, half, +1, x);
  // On a descending grid the lower index has the higher x.
  if (Direction() < 0) std::swap(left, right);
}

void distribution::StatisticsOfPositivePart(double& fraction, double& mean, double& sigma,
                                            double& maximum, double& xOfMax) {
  // Forces the mean to be taken from the values instead of one set by a shape method; the same
  // pass renews sigma_.
  mean_ = kAbsentValue;
  if (LowX() < 0) {
    fraction = FractionBetween(0.0, HighX());
    distribution positive(*this);
    positive.Rebin(0.0, HighX(), 2, false);
    mean = positive.Mean();
    sigma = positive.Sigma();
    maximum = positive.CachedMax();
    xOfMax = positive.XOfMax();
    return;
  }
  fraction = 1.0;
  mean = Mean();
  sigma = Sigma();
  maximum = CachedMax();
  xOfMax = XOfMax();
}

double distribution::TopMean() {
  const auto countAbove = [&](double level) {
    return std::count_if(values_.begin(), values_.end(), [&](double v) { return v > level; });
  };
  if (countAbove(0.0) > 3) {
    const double peak = values_[IndexOfMax()];
    for (double f = 0.8; f > 0.05; f -= 0.1) {
      // The level is lowered until more than two points stand above it: 10, 7.5 and 6.5 qualify at
      // 0.6 of the peak, and everything below the level is set to 0 in this object.
      const double level = f * peak;
      if (countAbove(level) <= 2) continue;
      for (double& v : values_) {
        if (v < level) v = 0.0;
      }
      ResetStatistics();
      break;
    }
  }
  return Mean();
}

void distribution::HalfCentroids(double& left, double& right) {
  distribution copy(*this);
  for (int i = n_ / 2; i <= n_; ++i) copy.values_[i] = 0.0;
  copy.ResetStatistics();
  left = copy.TopMean();
  // TopMean has altered the copy, so it is restored first. The middle point n_ / 2 is left out of
  // both halves.
  copy.Assign(*this);
  for (int i = 0; i <= n_ / 2; ++i) copy.values_[i] = 0.0;
  copy.ResetStatistics();
  right = copy.TopMean();
}

}  // namespace zefa
