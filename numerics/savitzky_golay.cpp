/*
 * Computes filter weights from a polynomial fit: the moment matrix of the point offsets is
 * factored by LU, one unit right-hand side is solved, and the resulting polynomial is evaluated at
 * each offset.
 */
#include "numerics/savitzky_golay.h"

#include <algorithm>
#include <vector>

#include "numerics/int_power.h"
#include "numerics/lu_decomposition.h"

namespace zefa {

NumericalStatus SavitzkyGolayCoefficients(double* c, int np, int nl, int nr, int ld, int m) {
  if (np < nl + nr + 1 || nl < 0 || nr < 0 || ld > m || nl + nr < m) {
    return NumericalStatus::kInvalidArguments;
  }
  // Normal equations of the fit: A[i][j] = sum over the offsets k of k^(i+j).
  const int size = m + 1;
  std::vector<std::vector<double>> storage(size + 1, std::vector<double>(size + 1, 0.0));
  std::vector<double*> a(size + 1);
  for (int i = 0; i <= size; ++i) a[i] = storage[i].data();
  for (int s = 0; s <= 2 * m; ++s) {
    // The centre point k = 0 adds 0^s, which is 1 for s = 0 alone.
    double sum = s == 0 ? 1.0 : 0.0;
    for (int k = 1; k <= nr; ++k) sum += IntPowerInt(k, s);
    for (int k = 1; k <= nl; ++k) sum += IntPowerInt(-k, s);
    const int mm = std::min(s, 2 * m - s);
    for (int t = -mm; t <= mm; t += 2) a[1 + (s + t) / 2][1 + (s - t) / 2] = sum;
  }
  std::vector<int> indx(size + 1);
  double d = 0.0;
  const NumericalStatus status = LUDecompose(a.data(), size, indx.data(), &d);
  std::vector<double> b(size + 1, 0.0);
  // The matrix is symmetric, so the solution is row ld of its inverse; nl = nr = 1 with m = ld = 0
  // gives 1/3 for each weight.
  b[ld + 1] = 1.0;
  LUBackSubstitute(a.data(), size, indx.data(), b.data());
  std::fill(c + 1, c + np + 1, 0.0);
  for (int k = -nl; k <= nr; ++k) {
    double sum = b[1];
    double factor = 1.0;
    for (int q = 1; q <= m; ++q) {
      factor *= k;
      sum += b[q + 1] * factor;
    }
    c[nl + k] = sum;
  }
  return status;
}

}  // namespace zefa
