/*
 * Fits a weighted straight line and evaluates it with an error. The constructor fixes weights and
 * their common scale, Fit derives the line from weighted means and centred sums, and Evaluate
 * reuses the stored mean, variance and scale, so Fit must succeed first.
 */
#include "numerics/extrapolation.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

Extrapolation::Extrapolation(int n, const double x[], const double y[], const double errors[])
    : x_(x, x + std::max(n, 0)), y_(y, y + std::max(n, 0)), w_(std::max(n, 0), 1.0), count_(std::max(n, 0)) {
  bool useErrors = errors != nullptr;
  for (int i = 0; useErrors && i < count_; ++i) {
    // One unusable error drops the weighting for all points; weights already set are overwritten
    // with 1 below.
    if (errors[i] == 0 || errors[i] == kAbsentValue) useErrors = false;
    else w_[i] = 1 / (errors[i] * errors[i]);
  }
  if (useErrors) {
    for (double w : w_) weightSum_ += w;
  } else {
    std::fill(w_.begin(), w_.end(), 1.0);
    weightSum_ = count_;
  }
  // Typical error of a point: equal errors of 0.5 give weights of 4 and a scale of 0.5.
  scale_ = weightSum_ > 0 ? std::sqrt(count_ / weightSum_) : 1;
}

int Extrapolation::Fit() {
  fitted_ = false;
  chiSquare_ = 0;
  fitError_ = 0;
  if (count_ < 1 || weightSum_ <= 0) return -1;
  const double W = weightSum_;

  double sumWX = 0, sumWY = 0, sumWXX = 0;
  for (int i = 0; i < count_; ++i) {
    sumWX += w_[i] * x_[i];
    sumWY += w_[i] * y_[i];
    sumWXX += w_[i] * x_[i] * x_[i];
  }
  meanX_ = sumWX / W;
  const double meanY = sumWY / W;
  meanXX_ = sumWXX / W;

  double sumWDX2 = 0, sumWDXDY = 0, sumWDY2 = 0;
  for (int i = 0; i < count_; ++i) {
    const double dx = x_[i] - meanX_;
    const double dy = y_[i] - meanY;
    sumWDX2 += w_[i] * dx * dx;
    sumWDXDY += w_[i] * dx * dy;
    sumWDY2 += w_[i] * dy * dy;
  }
  varX_ = sumWDX2 / W;
  // Guards the division by varX_; a return here leaves fitted_ false, so Evaluate refuses the
  // partly updated state.
  if (std::abs(varX_) < 1e-40) return -1;
  const double covXY = sumWDXDY / W;
  const double varY = sumWDY2 / W;
  if (std::abs(varY) < 1e-40) return -1;

  slope_ = covXY / varX_;
  intercept_ = meanY - slope_ * meanX_;
  slopeError_ = scale_ / std::sqrt(count_ * varX_);
  interceptError_ = std::sqrt(meanXX_) * slopeError_;
  slopeInterceptCorrelation_ = -meanX_ / std::sqrt(meanXX_);
  correlation_ = covXY / std::sqrt(varX_ * varY);

  for (int i = 0; i < count_; ++i) {
    const double d = y_[i] - (slope_ * x_[i] + intercept_);
    chiSquare_ += w_[i] * d * d;
  }
  // Two points leave no degrees of freedom, so the divisor is held at 1.
  fitError_ = std::sqrt(chiSquare_ / std::max(1, count_ - 2));
  fitted_ = true;
  return 1;
}

double Extrapolation::Evaluate(double x, double& error) const {
  if (!fitted_) return kAbsentValue;
  // The error is smallest at meanX_, where it is scale_ / sqrt(count_), and grows with distance
  // from it.
  const double d = (x - meanX_) * scale_;
  error = std::sqrt(d * d / (count_ * varX_) + scale_ * scale_ / count_);
  return slope_ * x + intercept_;
}

}  // namespace zefa
