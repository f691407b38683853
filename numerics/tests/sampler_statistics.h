#pragma once
// Running mean and standard deviation of drawn values, for comparing samplers
// with the distributions they reproduce.

#include <algorithm>
#include <cmath>

namespace zefa::testing_fixtures {

class DrawStatistics {
 public:
  void Add(double v) {
    ++n_;
    sum_ += v;
    sumSquares_ += v * v;
  }
  int Count() const { return n_; }
  double Mean() const { return sum_ / n_; }
  double Sigma() const { return std::sqrt(std::max(sumSquares_ / n_ - Mean() * Mean(), 0.0)); }
  // Four standard errors of the mean.
  double MeanTolerance() const { return 4 * Sigma() / std::sqrt(n_); }

 private:
  int n_ = 0;
  double sum_ = 0;
  double sumSquares_ = 0;
};

}  // namespace zefa::testing_fixtures
