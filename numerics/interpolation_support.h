#pragma once
// Pieces shared by the interpolations of distribution and distribution2:
// logarithms with the zero convention, the natural cubic spline, and the
// half-maximum crossing.

#include <cmath>
#include <vector>

#include "foundation/interpolation.h"

namespace zefa {

inline constexpr double kLogFloor = 1e-43;       // values at or below count as zero
inline constexpr double kLogOfZero = -99.0;      // the logarithm taken for them
inline constexpr double kLogUnderflow = -98.0;   // interpolated logarithms below give 0
inline constexpr double kNoNeighbour = 1e50;

inline double LogOrFloor(double v) { return v <= kLogFloor ? kLogOfZero : std::log(v); }

// Second derivatives M of the natural cubic spline through values at points
// spaced by widths (widths[i] between points i and i + 1): for i = 1..n-1,
// w[i-1] M[i-1] + 2 (w[i-1] + w[i]) M[i] + w[i] M[i+1] = 6 (s[i] - s[i-1]) with
// the slopes s, and M[0] = M[n] = 0.
std::vector<double> NaturalSplineSecondDerivatives(const std::vector<double>& widths,
                                                   const double* values);

// Abscissa where the values, walking from the maximum m in direction (+1 or
// -1), first fall below half: linear between the last point at or above half
// and the first below it (abscissa as a function of the value); the abscissa
// of the edge point when they never fall below.
template <typename Abscissa>
double HalfCrossing(const std::vector<double>& v, int n, int m, double half, int direction,
                    Abscissa abscissa) {
  int i = m + direction;
  while (i >= 0 && i <= n && v[i] >= half) i += direction;
  if (i < 0) return abscissa(0);
  if (i > n) return abscissa(n);
  return InterpolateLinear(v[i], abscissa(i), v[i - direction], abscissa(i - direction), half);
}

}  // namespace zefa
