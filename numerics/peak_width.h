#pragma once
// The width of one side of the peak, shared by distribution and distribution2.

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "numerics/distribution.h"
#include "numerics/interpolation_support.h"

namespace zefa {

// Width of the part left (side -1) or right (side +1) of a centre: mode 0 the
// half-maximum width, 1 the rms width about the peak centroid, 2 about the
// median, 3 about the given centre (mode 3 without a centre is mode 0). With
// negative values the half-maximum width is taken. The centre, when given
// and the mode is not 3, receives the centre used (-777 without a peak).
// The half-maximum width is signed (crossing on the wrong side of the centre
// gives a negative width) unless absolute is set.
template <class D, class Abscissa>
double SideWidth(D& d, const std::vector<double>& values, int side, int mode, double* centre,
                 Abscissa x, bool absolute) {
  const int n = d.GetN();
  const int m = d.IndexOfMax();
  const double half = values[m] / 2;
  if (half <= 0) {
    if (centre != nullptr && mode != 3) *centre = kAbsentValue;
    return 0.0;
  }
  if (mode == 3 && centre == nullptr) mode = 0;
  double c;
  if (mode == 3) c = *centre;
  else if (mode == 2) c = d.Median();
  else c = d.PeakCentroid(gCentroidHalfWidth);
  if (centre != nullptr && mode != 3) *centre = c;

  if (d.MinValue() < 0 || mode == 0) {
    const double crossing = HalfCrossing(values, n, d.IndexOfMax(), half, side, x);
    const double width = side * (crossing - c);
    return (absolute ? std::fabs(width) : width) * kSigmaPerFwhm * 2;
  }
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double xi = x(i);
    if (side < 0 ? xi > c : xi < c) continue;
    sum += values[i];
    squares += values[i] * (xi - c) * (xi - c);
  }
  return sum > 1e-50 ? std::sqrt(squares / sum) : 0.0;
}

}  // namespace zefa
