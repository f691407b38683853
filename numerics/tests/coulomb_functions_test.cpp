/*
 * Compares two ways of computing Coulomb wave functions and their derivatives, CoulombFunctionsCF
 * and CoulombFunctionsSeries, with tabulated values, with sin and cos at eta = 0, and with each
 * other. The two are easily confused at the call: the first takes rho, eta and a range of l with
 * outputs F, G, F', G', the second eta, rho and the highest l with outputs F, F', G, G'. The last
 * argument of the second chooses what the arrays receive: 1 gives the functions themselves, 2
 * gives penetrability, shift and phase in the first three.
 */
#include "numerics/coulomb_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zefa {
namespace {

struct CoulombCase {
  int l;
  double eta, rho, F, G, Fp, Gp;
};

// Multiprecision values.
constexpr CoulombCase kCoulombCases[] = {
    {0, 1, 5, 0.684937412006, -0.898414359092, -0.723642386256, -0.510804758519},
    {0, 10, 5, 1.72074540918e-6, 1.67637566095e5, 3.09759947064e-6, -2.79370766554e5},
    {3, 20, 15, 1.096090402e-8, 3.47820057e7, 1.46700340287e-8, -4.46812408811e7},
    {5, 0, 2, 5.27033954049e-3, 37.1828906224, 1.49829366746e-2, -84.0346435032},
};

// The ratio is tested because the values span from about 1e-8 to 1e5, where one absolute tolerance
// would not do; expected must not be 0.
void ExpectRelative(double actual, double expected, double tolerance, const char* what, const CoulombCase& c) {
  EXPECT_NEAR(actual / expected, 1.0, tolerance) << what << " l=" << c.l << " eta=" << c.eta << " rho=" << c.rho;
}

TEST(CoulombFunctionsCF, MeetsMultiprecisionValuesAndTheWronskian) {
  for (const CoulombCase& c : kCoulombCases) {
    std::array<double, 6> F{}, G{}, Fp{}, Gp{};
    ASSERT_EQ(CoulombFunctionsCF(c.rho, c.eta, 0, c.l, F, G, Fp, Gp), 0) << c.l;
    ExpectRelative(F[c.l], c.F, 1e-8, "F", c);
    ExpectRelative(G[c.l], c.G, 1e-8, "G", c);
    ExpectRelative(Fp[c.l], c.Fp, 1e-8, "F'", c);
    ExpectRelative(Gp[c.l], c.Gp, 1e-8, "G'", c);
    // F'G - FG' = 1 holds at each l, so this also checks the l below c.l that have no table entry.
    // For the first case it is 0.6501 + 0.3499 = 1.
    for (int l = 0; l <= c.l; ++l) EXPECT_NEAR(Fp[l] * G[l] - F[l] * Gp[l], 1.0, 1e-10) << l;
  }
}

TEST(CoulombFunctionsCF, StartsAtAnyLAndKeepsTheSignsOfTheFreeSolutions) {
  // eta = 0, l = 0: F = sin, G = cos; rho = 4 lies past the first zero of F.
  for (double rho : {0.5, 4.0, 7.0, 40.0}) {
    double F = 0, G = 0, Fp = 0, Gp = 0;
    ASSERT_EQ(CoulombFunctionsCF(rho, 0, 0, 0, {&F, 1}, {&G, 1}, {&Fp, 1}, {&Gp, 1}), 0);
    EXPECT_NEAR(F, std::sin(rho), 1e-12) << rho;
    EXPECT_NEAR(G, std::cos(rho), 1e-12) << rho;
  }
  // Output index 0 belongs to the lowest l asked for, here 3, and not to l = 0; the two elements
  // hold l = 3 and 4.
  const CoulombCase& c = kCoulombCases[2];
  std::array<double, 2> F{}, G{}, Fp{}, Gp{};
  ASSERT_EQ(CoulombFunctionsCF(c.rho, c.eta, c.l, c.l + 1, F, G, Fp, Gp), 0);
  ExpectRelative(F[0], c.F, 1e-8, "F", c);
  ExpectRelative(Gp[0], c.Gp, 1e-8, "G'", c);
}

TEST(CoulombFunctionsCF, RefusesItsDomain) {
  std::array<double, 4> F{}, G{}, Fp{}, Gp{};
  // -1 reports a rho that is too small, -2 an l range that is reversed, negative or longer than
  // the outputs.
  EXPECT_EQ(CoulombFunctionsCF(1e-7, 1, 0, 2, F, G, Fp, Gp), -1);
  EXPECT_EQ(CoulombFunctionsCF(1, 1, 2, 1, F, G, Fp, Gp), -2);
  EXPECT_EQ(CoulombFunctionsCF(1, 1, -1, 1, F, G, Fp, Gp), -2);
  EXPECT_EQ(CoulombFunctionsCF(1, 1, 0, 5, F, G, Fp, Gp), -2);  // the spans hold four values
}

TEST(CoulombFunctionsSeries, MeetsTheSameValues) {
  for (const CoulombCase& c : kCoulombCases) {
    std::array<double, 6> F{}, G{}, Fp{}, Gp{};
    CoulombFunctionsSeries(c.eta, c.rho, c.l, {F, Fp, G, Gp}, 1);
    ExpectRelative(F[c.l], c.F, 1e-6, "F", c);
    ExpectRelative(G[c.l], c.G, 1e-6, "G", c);
    ExpectRelative(Fp[c.l], c.Fp, 1e-6, "F'", c);
    ExpectRelative(Gp[c.l], c.Gp, 1e-6, "G'", c);
  }
}

TEST(CoulombFunctionsSeries, AgreesWithTheFractionsOverTheWidthRange) {
  // What the widths take: the modulus F^2 + G^2, and F near its nodes.
  for (double eta : {0.3, 3.0, 4.5, 17.0, 60.0, 100.0})
    for (double rho : {1.5, 8.0, 25.0, 60.0}) {
      std::array<double, 9> F{}, G{}, Fp{}, Gp{}, f{}, g{}, fp{}, gp{};
      ASSERT_EQ(CoulombFunctionsCF(rho, eta, 0, 8, F, G, Fp, Gp), 0) << eta << " " << rho;
      CoulombFunctionsSeries(eta, rho, 8, {f, fp, g, gp}, 1);
      for (int l = 0; l <= 8; ++l) {
        // F passes through 0 where it oscillates, and a relative error means nothing there, so its
        // error is measured against the amplitude sqrt(F^2 + G^2).
        const double modulus = F[l] * F[l] + G[l] * G[l];
        EXPECT_NEAR((f[l] * f[l] + g[l] * g[l]) / modulus, 1.0, 3e-6) << "eta=" << eta << " rho=" << rho << " l=" << l;
        EXPECT_NEAR(f[l], F[l], 3e-6 * std::sqrt(modulus)) << "eta=" << eta << " rho=" << rho << " l=" << l;
      }
    }
}

// rho / (F_l^2 + G_l^2) from mpmath 1.3 (coulombf, coulombg) at 50 digits;
// 0 where it lies below the range of doubles (2.29e-341 at eta 150, rho 5).
TEST(CoulombFunctionsSeries, PenetrabilityMeetsHighPrecisionValuesUpToEta150) {
  const struct {
    int l;
    double eta, rho, P;
  } cases[] = {
      {0, 100, 20, 8.11678395247e-164},  {0, 120, 60, 9.58079102684e-127}, {0, 150, 40, 4.72757601707e-222},
      {3, 150, 100, 1.00965266058e-124}, {8, 150, 250, 3.0312975877e-11},  {0, 150, 300, 28.2912592795},
      {0, 150, 5, 0},
  };
  for (const auto& c : cases) {
    std::array<double, 9> P{}, shift{}, phase{}, Gp{};
    CoulombFunctionsSeries(c.eta, c.rho, c.l, {P, shift, phase, Gp}, 2);
    // In the last case the tolerance is 0 as well, so P must be exactly 0: F^2 + G^2 would be
    // about 5 / 2.29e-341 = 2.2e341, beyond the largest double.
    EXPECT_NEAR(P[c.l], c.P, 1e-6 * c.P) << "l=" << c.l << " eta=" << c.eta << " rho=" << c.rho;
  }
}

TEST(CoulombFunctionsSeries, ConvertsToPenetrabilityShiftAndPhase) {
  std::array<double, 1> F{}, G{}, Fp{}, Gp{};
  CoulombFunctionsSeries(0, 2, 0, {F, Fp, G, Gp}, 2);  // F = sin, G = cos
  EXPECT_NEAR(F[0], 2.0, 1e-9);                          // rho / (sin^2 + cos^2)
  EXPECT_NEAR(Fp[0], 0.0, 1e-9);                         // sin cos - cos sin
  // 2 rad is 114.59 degrees; atan alone gives -65.41, in the wrong quadrant, which the added 180
  // corrects.
  EXPECT_NEAR(G[0], 2 * 57.2957795130823, 1e-6);        // atan(tan 2) + 180 degrees
}

}  // namespace
}  // namespace zefa
