#pragma once
// distribution2P: a random-number source made from a distribution. It holds the
// inverse of the source's cumulative integral: point i has x = the normalized
// cumulative integral of the source from low up to the i-th grid point of
// [low, high] (rising from 0 to 1) and value = that grid point, so that one
// uniform number read through the point-list interpolation is one value drawn
// from the source.

#include "numerics/distribution2.h"

namespace zefa {

class distribution2P : public distribution2 {
 public:
  // [0, 1] with n intervals, unit "prob", name "unit"; not yet built.
  explicit distribution2P(int n);
  // The same, then Build.
  distribution2P(int n, double a, double b, int order, bool logFlag, distribution& source);

  // Integrates the plain source over [min(a, b), max(a, b)] (one unit wide when
  // a equals b), read with the value at the nearer end outside its range and
  // negative values as 0. order (2, 3 or 4; others act as 2) and the log flag
  // are kept for sampling.
  void Build(double a, double b, int order, bool logFlag, distribution& source);
  // The same for a point-list source, extrapolated linearly outside its points.
  void BuildFromPoints(double a, double b, int order, bool logFlag, distribution2& source);
  // Samples a bin index of a source whose values i = 1..N are bin contents: a
  // drawn value v in [0, N] falls in bin ceil(v); the source's value 0 does not count.
  void BuildFromBins(int order, bool logFlag, const distribution& source);
  // One value drawn from the source (one uniform number); 0 when the source was empty.
  // It only reads a built sampler: threads may share one.
  double Sample();
  // The value Sample draws for the uniform number u in [0, 1]: the source's value at which
  // its cumulative share reaches u.
  double Inverse(double u);

  double Low() const { return low_; }
  double High() const { return high_; }

 private:
  // low, high (one unit apart at least), order and log flag.
  void SetLimits(double a, double b, int order, bool logFlag);
  // Stores the cumulative sums, normalized to their maximum, against their grid.
  void StoreCumulative(distribution& sums);

  double low_ = 0;
  double high_ = 0;
  int order_ = 2;
  bool logFlag_ = false;
};

}  // namespace zefa
