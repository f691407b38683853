/*
 * Solves for the second derivatives of a natural cubic spline by one forward elimination and one
 * back substitution.
 */
#include "numerics/interpolation_support.h"

namespace zefa {

std::vector<double> NaturalSplineSecondDerivatives(const std::vector<double>& widths,
                                                   const double* values) {
  const size_t n = widths.size();
  std::vector<double> m(n + 1, 0.0);
  // With fewer than two intervals there is no interior point to solve for.
  if (n < 2) return m;
  // Forward elimination of the tridiagonal system (Thomas algorithm).
  std::vector<double> diagonal(n), rhs(n);
  for (size_t i = 1; i < n; ++i) {
    const double slopeChange = (values[i + 1] - values[i]) / widths[i] -
                               (values[i] - values[i - 1]) / widths[i - 1];
    diagonal[i] = 2 * (widths[i - 1] + widths[i]);
    rhs[i] = 6 * slopeChange;
    // At i = 1 the neighbour M[0] is zero, so nothing needs eliminating.
    if (i > 1) {
      const double factor = widths[i - 1] / diagonal[i - 1];
      diagonal[i] -= factor * widths[i - 1];
      rhs[i] -= factor * rhs[i - 1];
    }
  }
  // Widths {1, 1} and values {0, 1, 0} give diagonal 4, rhs -12 and m[1] = -3.
  for (size_t i = n - 1; i >= 1; --i) m[i] = (rhs[i] - widths[i] * m[i + 1]) / diagonal[i];
  return m;
}

}  // namespace zefa
