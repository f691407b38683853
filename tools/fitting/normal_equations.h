#pragma once
// The symmetric positive systems of least squares, on dense row-major k x k
// matrices: a Cholesky solve and the pseudo-inverse of J^T J.

namespace zefa {

// Solves a s = b for symmetric positive definite a. a is overwritten by its
// Cholesky factor and b by s. False (s unusable) when a is not positive definite.
bool CholeskySolve(double* a, double* b, int k);

// inverse = the Moore-Penrose inverse of the symmetric matrix a (eigenvalues
// below 1e-12 of the largest count as zero); a is overwritten.
void SymmetricPseudoInverse(double* a, double* inverse, int k);

}  // namespace zefa
