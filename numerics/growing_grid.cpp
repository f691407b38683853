#include "numerics/growing_grid.h"

#include <algorithm>
#include <cmath>

namespace zefa {
namespace {

void FillGrid(double* x, int n, double lo, double c, double t) {
  x[0] = lo;
  for (int j = 0; j + 1 < n; ++j) x[j + 1] = x[j] * (1.0 + t / (x[j] + c));
}

}  // namespace

void MakeGrowingGrid(double* x, int n, double hi, double lo, bool shift) {
  if (n <= 0) return;
  lo = std::max(lo, 0.001);
  if (hi <= lo) hi = lo + 1.0;
  double top = 0.999999 * hi;
  const double offset = lo - 0.001;
  if (shift) {
    lo = 0.001;
    top -= offset;
  }
  // Below c the steps grow geometrically, above it they approach t. A c of
  // (n - 1)/16 MeV alone makes the geometric part jump by factors of ten and
  // more once the span is much wider than n^2/16 MeV (0.34, 5.4, 31 MeV for
  // 33 points up to 1 GeV, where the thresholds of the cascade lie), so c
  // grows with the span.
  const double c = std::max((n - 1) / 16.0, (top - lo) / 16.0);
  double low = 0.00001;
  double high = top - lo + 0.001;
  for (int round = 0; round < 20; ++round) {
    const double t = 0.5 * (low + high);
    FillGrid(x, n, lo, c, t);
    const double last = x[n - 1];
    if (std::fabs(top - last) <= 0.0001) break;
    if (last <= top) {
      low = t;
    } else {
      high = t;
    }
  }
  if (shift) {
    for (int j = 0; j < n; ++j) x[j] += offset;
  }
}

}  // namespace zefa
