#pragma once
// Regular and irregular Coulomb wave functions F_l(eta, rho), G_l(eta, rho)
// and their derivatives with respect to rho.

#include <span>

namespace zefa {

// What CoulombFunctionsCF fills: F, G, F', G' (1); F and G (2); F only (3).
enum CoulombOutput : int { kCoulombAll = 1, kCoulombValues = 2, kCoulombRegular = 3 };

// The status of a function whose series or Taylor stepping of the Coulomb
// equation would run beyond its bound (100000 steps, 20000 terms).
inline constexpr int kCoulombBeyondBound = 4;

// F_l .. G'_l for l = lmin .. lmax (index l - lmin) by Steed's continued
// fractions, the regular function recurred downward and the irregular one
// upward. Status 0 success; -1 rho <= 1e-7 or not finite, or eta not finite;
// -2 lmin <= -1 or lmax < lmin (or a span too short); 1, 2 the first or second
// fraction did not converge; 3 the second fraction's imaginary part vanished;
// kCoulombBeyondBound. Inside the turning point, where
// that part loses its digits, the irregular function comes from the turning
// point by Taylor steps of the Coulomb equation; where it leaves the range of
// doubles, G is infinite and F 0.
int CoulombFunctionsCF(double rho, double eta, int lmin, int lmax, std::span<double> F, std::span<double> G,
                       std::span<double> Fp, std::span<double> Gp, CoulombOutput output = kCoulombAll);

// The four columns of CoulombFunctionsSeries, index l = 0 .. lmax. With
// conversion other than 1, F holds the penetrability, Fp the shift factor
// and G the hard-sphere phase in degrees.
struct CoulombTable {
  std::span<double> F, Fp, G, Gp;
};

// F_l .. G'_l for l = 0 .. lmax (lmax <= 23, rho below 89) from the power
// series of F_0, the turning-point expansion of G_0 (or Steed's fractions for
// eta <= 4), Taylor steps of the Coulomb equation and the recurrences in l.
// Status 0 success; -1 rho not positive or not finite, eta not finite or lmax
// < 0; kCoulombBeyondBound, the table left partly written.
int CoulombFunctionsSeries(double eta, double rho, int lmax, const CoulombTable& table, int conversion);

}  // namespace zefa
