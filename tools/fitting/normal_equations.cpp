/*
 * Solves the small dense systems of a least-squares step. The Cholesky solve is the direct way and
 * reports failure; the pseudo-inverse goes through the eigenvalues and also copes with a singular
 * matrix.
 */
#include "tools/fitting/normal_equations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zefa {

bool CholeskySolve(double* a, double* b, int k) {
  // a = L L^T, L in the lower triangle.
  for (int j = 0; j < k; ++j) {
    // Only the lower triangle is read. For a = {4, 2, 2, 3} and b = {8, 7}, L is 2, 1, sqrt(2) and
    // the solution is {1.25, 1.5}.
    double d = a[j * k + j];
    for (int l = 0; l < j; ++l) d -= a[j * k + l] * a[j * k + l];
    // Written as !(d > 0) so that NaN fails too. By then a is partly overwritten, so a retry needs
    // a fresh matrix.
    if (!(d > 0) || !std::isfinite(d)) return false;
    const double diag = std::sqrt(d);
    a[j * k + j] = diag;
    for (int i = j + 1; i < k; ++i) {
      double s = a[i * k + j];
      for (int l = 0; l < j; ++l) s -= a[i * k + l] * a[j * k + l];
      a[i * k + j] = s / diag;
    }
  }
  for (int i = 0; i < k; ++i) {
    double s = b[i];
    for (int l = 0; l < i; ++l) s -= a[i * k + l] * b[l];
    b[i] = s / a[i * k + i];
  }
  for (int i = k - 1; i >= 0; --i) {
    double s = b[i];
    // L^T is read from the lower triangle by swapping the indexes.
    for (int l = i + 1; l < k; ++l) s -= a[l * k + i] * b[l];
    b[i] = s / a[i * k + i];
  }
  // Tiny pivots pass the test above but can still overflow the divisions.
  for (int i = 0; i < k; ++i)
    if (!std::isfinite(b[i])) return false;
  return true;
}

namespace {

// Cyclic Jacobi rotations: a becomes diagonal (its eigenvalues), v the eigenvectors by columns.
void JacobiEigen(double* a, double* v, int k) {
  for (int i = 0; i < k * k; ++i) v[i] = 0;
  for (int i = 0; i < k; ++i) v[i * k + i] = 1;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, total = 0;
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) (i == j ? total : off) += a[i * k + j] * a[i * k + j];
    // Both sums are of squares, so this is about 1e-15 in magnitude.
    if (off <= 1e-30 * total || off == 0) return;
    for (int p = 0; p < k; ++p) {
      for (int q = p + 1; q < k; ++q) {
        const double apq = a[p * k + q];
        if (apq == 0) continue;
        const double theta = (a[q * k + q] - a[p * k + p]) / (2 * apq);
        // The smaller root keeps the rotation within 45 degrees. copysign gives t = 1 for theta =
        // 0: {2, 1, 1, 2} becomes diag(1, 3).
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int r = 0; r < k; ++r) {  // columns p and q
          const double arp = a[r * k + p], arq = a[r * k + q];
          a[r * k + p] = c * arp - s * arq;
          a[r * k + q] = s * arp + c * arq;
        }
        for (int r = 0; r < k; ++r) {  // rows p and q
          const double apr = a[p * k + r], aqr = a[q * k + r];
          a[p * k + r] = c * apr - s * aqr;
          a[q * k + r] = s * apr + c * aqr;
        }
        for (int r = 0; r < k; ++r) {
          const double vrp = v[r * k + p], vrq = v[r * k + q];
          v[r * k + p] = c * vrp - s * vrq;
          v[r * k + q] = s * vrp + c * vrq;
        }
      }
    }
  }
}

}  // namespace

void SymmetricPseudoInverse(double* a, double* inverse, int k) {
  std::vector<double> v(static_cast<std::size_t>(k) * k);
  JacobiEigen(a, v.data(), k);
  double largest = 0;
  for (int i = 0; i < k; ++i) largest = std::max(largest, std::fabs(a[i * k + i]));
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      double s = 0;
      for (int l = 0; l < k; ++l) {
        const double lambda = a[l * k + l];
        // The strict comparison drops every eigenvalue of a zero matrix, giving a zero inverse.
        // {1, 1, 1, 1} has eigenvalues 0 and 2, and each entry becomes 0.25.
        if (std::fabs(lambda) > 1e-12 * largest) s += v[i * k + l] * v[j * k + l] / lambda;
      }
      inverse[i * k + j] = s;
    }
  }
}

}  // namespace zefa
