/*
 * Weighs abrasion outcomes by counting combinations, built from inverse binomials multiplied up
 * term by term in long double.
 */
#include "deexcitation/abrasion_probability.h"

#include <algorithm>

namespace zefa {

long double InverseBinomial(int k, int n) {
  if (n < k || k < 0) return 1.0L;
  // 1 / C(n, k) = prod over i = 1..m of i / (n - m + i), m = min(k, n - k): no factorial overflows.
  const int m = std::min(k, n - k);
  long double result = 1.0L;
  for (int i = 1; i <= m; ++i) result *= static_cast<long double>(i) / (n - m + i);
  return result;
}

long double Factorial(int n) {
  long double result = 1.0L;
  for (int i = 2; i <= n; ++i) result *= i;
  return result;
}

double AbrasionCombinatorialProbability(double A, double Z, double Ap, double Zp, double At, double Zt) {
  int N = static_cast<int>(A - Z);
  int z = static_cast<int>(Z);
  const int Np = static_cast<int>(Ap - Zp);
  const int Nt = static_cast<int>(At - Zt);
  // Nucleons beyond the projectile's own count as picked up: N 10 from Np 8 gives dN 2 and leaves
  // N 8 for the survival factor.
  const int dN = std::max(0, N - Np);
  const int dZ = static_cast<int>(std::max(0.0, Z - Zp));
  const int k = dN + dZ;
  N -= dN;
  z -= dZ;
  const int abraded = N + z;

  // Equals C(Np, N) C(Zp, z) / C(Ap, N + z): keeping one proton and one neutron of Zp 2, Ap 4
  // gives 2 x 2 / 6 = 0.67.
  const long double P = InverseBinomial(abraded, static_cast<int>(Ap)) / InverseBinomial(N, Np) /
                        InverseBinomial(z, static_cast<int>(Zp));
  const long double T = k > 0 ? InverseBinomial(k, static_cast<int>(At)) / InverseBinomial(dZ, static_cast<int>(Zt)) /
                                    InverseBinomial(dN, Nt)
                              : 1.0L;
  return static_cast<double>(P * T);
}

}  // namespace zefa
