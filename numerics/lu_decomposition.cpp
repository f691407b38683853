/*
 * Factors a square matrix in place and solves systems with the factors. Decompose works column by
 * column and records each row exchange in indx; Substitute replays these exchanges on the
 * right-hand side, so it needs a and indx from a decomposition with the same base. The base
 * template parameter lets the one-based and zero-based entry points share one body.
 */
#include "numerics/lu_decomposition.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zefa {
namespace {

// Rows and columns run from base to base + n - 1.
template <int base>
NumericalStatus Decompose(double** a, int n, int* indx, double* d, bool reportZeroRow) {
  const int first = base;
  const int last = base + n - 1;
  NumericalStatus status = NumericalStatus::kOk;
  std::vector<double> scale(static_cast<size_t>(n + base));
  for (int i = first; i <= last; ++i) {
    double big = 0.0;
    for (int j = first; j <= last; ++j) big = std::max(big, std::fabs(a[i][j]));
    if (big == 0.0) {
      if (reportZeroRow) NumericalError("Singular matrix in routine ludcmp");
      status = NumericalStatus::kSingularMatrix;
      big = 1.0;
    }
    scale[i] = 1.0 / big;
  }
  *d = 1.0;
  // Example: rows (1, 2) and (3, 4) have scales 1/2 and 1/4, so the first column has weights 0.5
  // and 0.75 and the rows are exchanged. This leaves (3, 4) over (1/3, 2/3) with d = -1, hence the
  // determinant -(3 * 2/3) = -2.
  for (int j = first; j <= last; ++j) {
    for (int i = first; i < j; ++i) {
      double sum = a[i][j];
      for (int k = first; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i <= last; ++i) {
      double sum = a[i][j];
      for (int k = first; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const double weight = scale[i] * std::fabs(sum);
      // On equal weights the later row wins.
      if (weight >= big) {
        big = weight;
        imax = i;
      }
    }
    if (imax != j) {
      for (int k = first; k <= last; ++k) std::swap(a[imax][k], a[j][k]);
      *d = -*d;
      // Row j is finished, so only the scale of the row moved to imax is still needed.
      scale[imax] = scale[j];
    }
    indx[j] = imax;
    if (a[j][j] == 0.0) {
      a[j][j] = kPivotFloor;
      status = NumericalStatus::kSingularMatrix;
    }
    if (j < last) {
      const double inverse = 1.0 / a[j][j];
      for (int i = j + 1; i <= last; ++i) a[i][j] *= inverse;
    }
  }
  return status;
}

template <int base>
void Substitute(double* const* a, int n, const int* indx, double* b) {
  const int first = base;
  const int last = base + n - 1;
  int firstNonzero = -1;  // none met yet
  for (int i = first; i <= last; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (firstNonzero >= 0) {
      // Elements of b before firstNonzero are zero, so their products are left out; this saves
      // work for unit vectors, as when inverting a matrix.
      for (int j = firstNonzero; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != 0.0) {
      firstNonzero = i;
    }
    b[i] = sum;
  }
  for (int i = last; i >= first; --i) {
    double sum = b[i];
    for (int j = i + 1; j <= last; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

}  // namespace

NumericalStatus LUDecompose(double** a, int n, int* indx, double* d) {
  return Decompose<1>(a, n, indx, d, false);
}

NumericalStatus LUDecompose0(double** a, int n, int* indx, double* d) {
  return Decompose<0>(a, n, indx, d, true);
}

void LUBackSubstitute(double* const* a, int n, const int* indx, double* b) {
  Substitute<1>(a, n, indx, b);
}

void LUBackSubstitute0(double* const* a, int n, const int* indx, double* b) {
  Substitute<0>(a, n, indx, b);
}

}  // namespace zefa
