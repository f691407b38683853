/*
 * Draws random numbers by inverting a cumulative sum: Build tabulates the running integral of a
 * source against its abscissa, and Sample reads that table at a uniform random number. Build must
 * run before Sample can follow a source.
 */
#include "numerics/distribution2p.h"

#include <algorithm>

#include "foundation/random.h"

namespace zefa {

distribution2P::distribution2P(int n) : distribution2(0.0, 1.0, n, "prob", "unit") {}

distribution2P::distribution2P(int n, double a, double b, int order, bool logFlag,
                               distribution& source)
    : distribution2P(n) {
  Build(a, b, order, logFlag, source);
}

void distribution2P::Build(double a, double b, int order, bool logFlag, distribution& source) {
  low_ = std::min(a, b);
  high_ = std::max(a, b);
  if (low_ == high_) high_ = low_ + 1.0;
  order_ = order;
  logFlag_ = logFlag;

  distribution sums(low_, high_, n_);
  double previous = source.InterpolateOrEdge(sums.GetX(0), order, logFlag, true);
  sums.PutValue(0, 0.0);
  for (int i = 1; i <= n_; ++i) {
    const double current = source.InterpolateOrEdge(sums.GetX(i), order, logFlag, true);
    // The step is left out of these trapezoid sums because the scaling below cancels it: source
    // values 1, 3, 5 give 0, 2, 6.
    sums.PutValue(i, sums.GetValue(i - 1) + 0.5 * (previous + current));
    previous = current;
  }
  sums.NormalizeToMax(true);
  for (int i = 0; i <= n_; ++i) PutPoint(i, sums.GetValue(i), sums.GetX(i));
  UpdateRange();
  ResetStatistics();
}

double distribution2P::Sample() { return Interpolate(Random(), order_, logFlag_, false); }

}  // namespace zefa
