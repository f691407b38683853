/*
 * Turns a curve into a table of its inverse cumulative sum and draws values by reading that table
 * at a uniform number. Each builder runs SetLimits, sums the source on an even grid and hands the
 * sums to StoreCumulative; they differ in how the source is read. One of them must run before
 * Sample, which reuses the stored order and log flag.
 */
#include "numerics/random_sampler.h"

#include <algorithm>

#include "foundation/random.h"

namespace zefa {

distribution2P::distribution2P(int n) : distribution2(0.0, 1.0, n, "prob", "unit") {}

distribution2P::distribution2P(int n, double a, double b, int order, bool logFlag, distribution& source)
    : distribution2P(n) {
  Build(a, b, order, logFlag, source);
}

namespace {

// Trapezoid sums without the step over the values f at the grid points.
template <typename ValueAt>
void FillCumulative(distribution& sums, ValueAt f) {
  // The grid step can be left out because the later normalization cancels it: values 2, 4, 6 give
  // sums 0, 3, 8 and then fractions 0, 0.375, 1.
  sums.PutValue(0, 0.0);
  double previous = f(sums.GetX(0));
  for (int i = 1; i <= sums.GetN(); ++i) {
    const double current = f(sums.GetX(i));
    sums.PutValue(i, sums.GetValue(i - 1) + 0.5 * (previous + current));
    previous = current;
  }
}

}  // namespace

void distribution2P::SetLimits(double a, double b, int order, bool logFlag) {
  low_ = std::min(a, b);
  high_ = std::max(a, b);
  // Equal limits would give a grid without width.
  if (high_ == low_) high_ = low_ + 1;
  order_ = order;
  logFlag_ = logFlag;
}

void distribution2P::StoreCumulative(distribution& sums) {
  sums.NormalizeToMax(true);
  // The axes trade places here: the fraction becomes x and the grid position the value.
  for (int i = 0; i <= n_; ++i) PutPoint(i, sums.GetValue(i), sums.GetX(i));
  UpdateRange();
  Direction();  // finds the x order now: sampling then only reads, and threads may share a built sampler
}

void distribution2P::Build(double a, double b, int order, bool logFlag, distribution& source) {
  SetLimits(a, b, order, logFlag);
  distribution sums(low_, high_, n_);
  // The qualified call forces the base class reading, even when a derived object is passed in.
  FillCumulative(sums, [&](double t) { return source.distribution::InterpolateOrEdge(t, order, logFlag, true); });
  StoreCumulative(sums);
}

void distribution2P::BuildFromPoints(double a, double b, int order, bool logFlag, distribution2& source) {
  SetLimits(a, b, order, logFlag);
  distribution sums(low_, high_, n_);
  FillCumulative(sums, [&](double t) { return source.InterpolateOrEdge(t, order, logFlag, true); });
  StoreCumulative(sums);
}

void distribution2P::BuildFromBins(int order, bool logFlag, const distribution& source) {
  // Limits 0 to n_ make the grid step one bin. Contents 2 and 6 give fractions 0, 0.25, 1, so with
  // linear reading a u below 0.25 lands in bin 1.
  SetLimits(0, n_, order, logFlag);
  distribution sums(low_, high_, n_);
  sums.PutValue(0, 0.0);
  for (int i = 1; i <= n_; ++i)
    sums.PutValue(i, sums.GetValue(i - 1) + (i <= source.GetN() ? source.GetValue(i) : 0.0));
  StoreCumulative(sums);
}

double distribution2P::Sample() { return Inverse(Random()); }

double distribution2P::Inverse(double u) { return Interpolate(u, order_, logFlag_, false); }

}  // namespace zefa
