#pragma once
// distribution2P: a random-number source made from a distribution. It holds the inverse of
// the source's cumulative integral as a point list: point i has x = the normalized
// cumulative integral of the source up to the i-th point of [low, high] and value = that
// point, so that a uniform number read through the point-list interpolation is a value
// drawn from the source.

#include "numerics/distribution2.h"

namespace zefa {

class distribution2P : public distribution2 {
 public:
  // A point list on [0, 1] with n intervals; nothing to draw from until a build.
  explicit distribution2P(int n);
  distribution2P(int n, double a, double b, int order, bool logFlag, distribution& source);

  // Integrates the source over [min(a, b), max(a, b)] (one unit above a when they are
  // equal), read at this sampler's grid points (the nearest end's value outside the source,
  // negative values as 0). order (2 linear, 3 parabolic, 4 spline; others as 2) and the log
  // flag are those of the draws.
  void Build(double a, double b, int order, bool logFlag, distribution& source);

  // One draw (one uniform number); 0 when the source was 0 everywhere.
  double Sample();

  double GetLow() const { return low_; }
  double GetHigh() const { return high_; }

 private:
  double low_ = 0;
  double high_ = 0;
  int order_ = 2;
  bool logFlag_ = false;
};

}  // namespace zefa
