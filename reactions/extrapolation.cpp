/*
 * Fits a straight line to weighted points and evaluates it with its error. The constructor turns
 * the errors into weights and derives one scale from their sum; Fit computes weighted means and
 * then the spreads around them. Evaluate gives a line only after a successful Fit, so Fit has to
 * be called first.
 */
#include "reactions/extrapolation.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

Extrapolation::Extrapolation(int n, const double x[], const double y[], const double errors[])
    : x_(x, x + n), y_(y, y + n), w_(n, 1.0), count_(n) {
  bool useErrors = errors != nullptr;
  for (int i = 0; useErrors && i < n; ++i) {
    if (errors[i] == 0 || errors[i] == kAbsentValue) useErrors = false;
    else w_[i] = 1 / (errors[i] * errors[i]);
  }
  // One unusable error discards the weights already set for earlier points, so weighted and
  // unweighted points never mix.
  if (!useErrors) std::fill(w_.begin(), w_.end(), 1.0);
  weightSum_ = 0;
  for (double w : w_) weightSum_ += w;
  // For two points with error 0.5 the weights are 4 each, their sum 8 and the scale sqrt(2 / 8) =
  // 0.5; with unit weights it is 1.
  scale_ = weightSum_ > 0 ? std::sqrt(n / weightSum_) : 1;
}

int Extrapolation::Fit() {
  fitted_ = false;
  chiSquare_ = fitError_ = 0;
  if (weightSum_ <= 0) return -1;
  double sumWX = 0, sumWY = 0, sumWXY = 0, sumWXX = 0, sumWYY = 0;
  for (int i = 0; i < count_; ++i) {
    sumWX += w_[i] * x_[i];
    sumWY += w_[i] * y_[i];
    sumWXY += w_[i] * x_[i] * y_[i];
    sumWXX += w_[i] * x_[i] * x_[i];
    sumWYY += w_[i] * y_[i] * y_[i];
  }
  meanX_ = sumWX / weightSum_;
  meanY_ = sumWY / weightSum_;
  meanXY_ = sumWXY / weightSum_;
  meanXX_ = sumWXX / weightSum_;
  meanYY_ = sumWYY / weightSum_;

  double sumDX2 = 0, sumDXDY = 0, sumDY2 = 0;
  for (int i = 0; i < count_; ++i) {
    const double dx = x_[i] - meanX_, dy = y_[i] - meanY_;
    sumDX2 += w_[i] * dx * dx;
    sumDXDY += w_[i] * dx * dy;
    sumDY2 += w_[i] * dy * dy;
  }
  varX_ = sumDX2 / weightSum_;
  if (std::abs(varX_) < 1e-40) return -1;
  covXY_ = sumDXDY / weightSum_;
  varY_ = sumDY2 / weightSum_;
  // Equal y values end here, because the correlation below divides by the spread of y.
  if (std::abs(varY_) < 1e-40) return -1;

  slope_ = covXY_ / varX_;
  intercept_ = meanY_ - slope_ * meanX_;
  slopeError_ = scale_ / std::sqrt(count_ * varX_);
  interceptError_ = std::sqrt(meanXX_) * slopeError_;
  slopeInterceptCorrelation_ = -meanX_ / std::sqrt(meanXX_);
  correlation_ = covXY_ / std::sqrt(varX_ * varY_);
  for (int i = 0; i < count_; ++i) {
    const double residual = y_[i] - (slope_ * x_[i] + intercept_);
    chiSquare_ += w_[i] * residual * residual;
  }
  // The max keeps the divisor at 1 for two points, where no degrees of freedom remain.
  fitError_ = std::sqrt(chiSquare_ / std::max(1, count_ - 2));
  fitted_ = true;
  return 1;
}

double Extrapolation::Evaluate(double x, double& error) const {
  if (!fitted_) return kAbsentValue;
  const double d = (x - meanX_) * scale_;
  // The error is smallest at meanX_, where only the second term remains, and grows with the
  // distance from it.
  error = std::sqrt(d * d / (count_ * varX_) + scale_ * scale_ / count_);
  return slope_ * x + intercept_;
}

}  // namespace zefa
