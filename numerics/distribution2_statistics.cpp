// distribution2: integrals as sums of interval areas, moments, peak and widths
// over the explicit x values.
#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "numerics/distribution2.h"
#include "numerics/interpolation_support.h"
#include "numerics/peak_width.h"

namespace zefa {

// Reads the interval at nine points by linear interpolation, negative values as 0, and integrates
// them by Simpson's rule. Intervals shorter than 1e-10 and areas not above 0 return 0 with *meanX
// set to 0; for i >= n_ *meanX is left untouched.
double distribution2::IntervalArea(int i, double* meanX) {
  if (i >= n_) return 0.0;
  if (meanX != nullptr) *meanX = 0.0;
  if (std::fabs(x_[i + 1] - x_[i]) < 1e-10) return 0.0;
  distribution piece(x_[i], x_[i + 1], 8);
  for (int k = 0; k <= 8; ++k) piece.PutValue(k, Interpolate(piece.GetX(k), 2, false, true));
  const double area = piece.IntegralSimpson();
  if (area <= 0) return 0.0;
  if (meanX != nullptr) *meanX = piece.Mean();
  return area;
}

double distribution2::Integral() {
  double sum = 0.0;
  for (int i = 0; i < n_; ++i) sum += IntervalArea(i);
  return sum;
}

// Clips the limits to the list's range, spreads a copy's n_ intervals over that part and sums
// their areas. Reversed or equal limits give 0, not a negative integral.
double distribution2::IntegralBetween(double x1, double x2, bool logFlag) {
  if (x1 >= x2 || x2 < LowX() || x1 > HighX()) return 0.0;
  if (x1 < x_[0]) x1 = LowX();
  if (x2 > x_[n_]) x2 = HighX();
  distribution2 copy(*this);
  copy.RegridLike(distribution2(x1, x2, n_), 4, logFlag, true, false);
  ResetStatistics();
  return copy.Integral();
}

namespace {

// Simpson integral of the point list's order-3 interpolation on n intervals over [from, to].
double ResampledSimpson(distribution2& d, double from, double to, int n, bool logFlag) {
  distribution piece(0.0, 1.0, n);
  piece.SetRange(from, to);
  for (int k = 0; k <= n; ++k) piece.PutValue(k, d.Interpolate(piece.GetX(k), 3, logFlag, true));
  return piece.IntegralSimpson();
}

}  // namespace

double distribution2::IntegralResampled(bool logFlag) {
  return ResampledSimpson(*this, x_[0], x_[n_], 2 * n_, logFlag);
}

double distribution2::CellIntegral(int i, bool logFlag) {
  // Cells meet at the midpoints between neighbours, so together they cover the range without
  // overlap: x values 0, 1, 4 give the cells [0, 0.5], [0.5, 2.5] and [2.5, 4].
  const double lower = i == 0 ? x_[0] : (x_[i - 1] + x_[i]) / 2;
  const double upper = i == n_ ? x_[n_] : (x_[i] + x_[i + 1]) / 2;
  return ResampledSimpson(*this, lower, upper, 8, logFlag);
}

double distribution2::IntervalWidth(int i) const {
  if (n_ == 0) return 0.0;
  if (i >= n_) return std::fabs(x_[n_] - x_[n_ - 1]);
  return std::fabs(x_[i + 1] - x_[i]);
}

void distribution2::Normalize(double total, bool intervalFlag, bool logFlag) {
  const double integral = intervalFlag ? Integral() : IntegralResampled(logFlag);
  // A total of 5 and an integral of 2 give the factor 2.5. A total not above 0 counts as 1, and so
  // does an integral not above 0, which avoids a division by zero.
  const double factor = (total > 0 ? total : 1.0) / (integral > 0 ? integral : 1.0);
  for (double& v : values_) v *= factor;
  ScaleCachedExtrema(factor);
  splineValid_ = false;
}

double distribution2::Mean() {
  if (mean_ == kAbsentValue) ComputeMeanAndSigma();
  return mean_;
}

double distribution2::Sigma() {
  // A sigma of 0 also means "not yet computed", so a list whose width really is 0 is computed
  // again on each call.
  if (sigma_ == 0.0) ComputeMeanAndSigma();
  return sigma_;
}

double distribution2::ComputeMeanAndSigma() {
  for (int i = 0; i < n_; ++i) {
    // This changes the list itself, so asking for the mean or sigma can alter stored values.
    if (values_[i] < 0) SetValue(i, 0.0);
  }
  std::vector<double> weights(n_), centres(n_);
  double total = 0.0;
  for (int i = 0; i < n_; ++i) {
    weights[i] = IntervalArea(i, &centres[i]);
    total += weights[i];
  }
  ResetStatistics();
  if (total <= 1e-200) return 0.0;
  double weighted = 0.0;
  for (int i = 0; i < n_; ++i) weighted += weights[i] * centres[i];
  const double mean = weighted / total;
  double variance = 0.0;
  // Each interval counts as a mass at its own centre, without its internal spread. Areas 1 and 3
  // centred at 0 and 4 give mean 3 and variance (9 + 3) / 4 = 3.
  for (int i = 0; i < n_; ++i) variance += weights[i] * (centres[i] - mean) * (centres[i] - mean);
  mean_ = mean;
  sigma_ = variance > 1e-200 ? std::sqrt(variance / total) : 0.0;
  return sigma_;
}

double distribution2::ComputePointMeanAndSigma() {
  double total = 0.0, weighted = 0.0;
  for (int i = 0; i <= n_; ++i) {
    total += std::fabs(values_[i]);
    weighted += std::fabs(values_[i]) * x_[i];
  }
  if (total <= 1e-200) return 0.0;
  const double mean = weighted / total;
  double variance = 0.0;
  for (int i = 0; i <= n_; ++i) variance += std::fabs(values_[i]) * (x_[i] - mean) * (x_[i] - mean);
  // These point-weighted results replace the cached ones, so Mean() and Sigma() can return them
  // afterwards.
  mean_ = mean;
  sigma_ = variance > 1e-200 ? std::sqrt(variance / total) : 0.0;
  return sigma_;
}

double distribution2::MeanValue() {
  const double extent = std::fabs(HighX() - LowX());
  return extent >= 1e-10 ? Integral() / extent : values_[n_ / 2];
}

double distribution2::PeakCentroid(int k) {
  const int m = IndexOfMax();
  double sum = 0.0, weighted = 0.0;
  for (int i = std::max(m - k, 0); i <= std::min(m + k, n_); ++i) {
    sum += values_[i];
    weighted += values_[i] * x_[i];
  }
  return weighted / (sum == 0 ? 1.0 : sum);
}

double distribution2::SigmaFromFWHM(double* record) {
  // Rising order comes first, because a later reversal would make the peak index name another
  // point, and the directions -1 and +1 mean lower and higher x only in a rising list.
  MakeRising();
  const int m = IndexOfMax();
  const double half = values_[m] / 2;
  const auto abscissa = [this](int i) { return x_[i]; };
  const double left = HalfCrossing(values_, n_, m, half, -1, abscissa);
  const double right = HalfCrossing(values_, n_, m, half, +1, abscissa);
  if (record != nullptr) {
    record[0] = left;
    record[1] = x_[m];
    record[2] = right;
  }
  return std::fabs(right - left) * kSigmaPerFwhm;
}

double distribution2::FWHM(double* record) { return SigmaFromFWHM(record) * kFwhmPerSigma; }

double distribution2::LeftSigma(int mode, double* centre) { return SideSigma(-1, mode, centre); }

double distribution2::RightSigma(int mode, double* centre) { return SideSigma(+1, mode, centre); }

double distribution2::SideSigma(int side, int mode, double* centre) {
  MakeRising();
  return SideWidth(*this, values_, side, mode, centre, [this](int i) { return x_[i]; }, true);
}

double distribution2::Median() {
  const double half = Integral() / 2;
  if (half <= 0) return kAbsentValue;
  double running = 0.0;
  for (int i = 0; i < n_; ++i) {
    const double area = IntervalArea(i);
    // Whole intervals are passed over until the next one would reach half the total. Areas 1, 2
    // and 3 have half 3, which is met exactly at the end of the second interval, so x_[2] is
    // returned.
    if (running + area < half) {
      running += area;
      continue;
    }
    if (running + area == half) return x_[i + 1];
    const double remaining = half - running;
    const double from = x_[i];
    double lo = from, hi = x_[i + 1];
    // Ten halvings narrow the bracket to 1/1024 of the interval. The area is measured from the
    // interval's start each time, so it compares directly with the remaining part.
    for (int round = 0; round < 10; ++round) {
      const double middle = (lo + hi) / 2;
      const double part = IntegralBetween(from, middle);
      if (part == remaining) return middle;
      if (part > remaining) hi = middle;
      else lo = middle;
    }
    return (lo + hi) / 2;
  }
  return x_[n_];
}

}  // namespace zefa
