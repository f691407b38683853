#pragma once
// Dense linear systems: LU decomposition with partial pivoting and implicit
// row scaling (Crout's method), then forward and back substitution for each
// right-hand side. The one-based forms use indices 1..n (row pointer 0 and
// element 0 left free); the zero-based forms use 0..n-1.
//
// The decomposition replaces a: the strictly lower part holds L (unit
// diagonal not stored), the rest U, both for the row-permuted matrix. At step
// j row j was exchanged with row indx[j]; d is +1 or -1 for an even or odd
// number of exchanges (the determinant is d times the product of the
// diagonal). A zero pivot is replaced by kPivotFloor, so the decomposition
// never divides by zero; the status tells the caller that the matrix was
// singular. LUDecompose0 also reports a row of zeros through NumericalError.

#include "numerics/numerical_error.h"

namespace zefa {

inline constexpr double kPivotFloor = 1e-20;

NumericalStatus LUDecompose(double** a, int n, int* indx, double* d);
NumericalStatus LUDecompose0(double** a, int n, int* indx, double* d);

// b holds the right-hand side on entry and the solution on return; a and indx
// stay unchanged, so the call can be repeated.
void LUBackSubstitute(double* const* a, int n, const int* indx, double* b);
void LUBackSubstitute0(double* const* a, int n, const int* indx, double* b);

}  // namespace zefa
