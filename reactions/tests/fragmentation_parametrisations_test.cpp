#include "reactions/fragmentation_parametrisations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace zefa {
namespace {

// Reference values from an independent transcription of the papers' formulas
// (parameter tables of each paper), with the program's deliberate differences:
// EPAX 2.15 and 3.1a add 0.002 A to the most probable charge (the released
// EPAX 2.15 code has it, the 2000 paper's equations do not), and EPAX 2.15 takes
// ln 10 as 2.30258509299 in its proton-rich tail.
struct Case {
  double Ap, Zp, At, Zt, A, Z;
  double epax100, epax215, epax31a, fracs300;
};

constexpr Case kCases[] = {
    {40, 20, 9, 4, 38, 18, 2.5743584148e+01, 2.0154506668e+01, 1.9912214153e+01, 2.3523554157e+01},
    {40, 20, 9, 4, 30, 14, 1.6206315950e+01, 1.2754049960e+01, 1.6914697004e+01, 2.0615841919e+01},
    {48, 20, 9, 4, 44, 16, 4.3297706514e-03, 2.5715005717e-03, 1.0563421958e-03, 2.2603836504e-03},
    {36, 18, 12, 6, 31, 18, 2.5503479027e-05, 8.8507622551e-05, 6.6352989975e-05, 5.6278276215e-05},
    {58, 28, 9, 4, 48, 26, 1.3986117583e-05, 2.1560951180e-05, 8.0504948425e-06, 5.4594361265e-06},
    {86, 36, 9, 4, 78, 28, 2.1017088394e-08, 4.2776253599e-09, 5.3180473347e-10, 7.2295786121e-10},
    {124, 54, 9, 4, 100, 50, 1.5973014947e-09, 7.4333038335e-09, 5.7645855993e-09, 1.1757181604e-08},
    {136, 54, 9, 4, 132, 50, 8.9777382657e-03, 5.8763165146e-04, 2.5946026482e-04, 1.0166380297e-04},
    {136, 54, 208, 82, 120, 50, 9.9641228942e+00, 6.9932940945e+00, 8.8849903557e+00, 5.4868288394e+00},
    {238, 92, 9, 4, 200, 80, 1.0615111272e-01, 6.4040193493e-02, 8.8738165658e-03, 1.6755272938e-02},
    {238, 92, 9, 4, 132, 50, 7.7591754312e-09, 6.3284196059e-10, 1.4663486919e-10, 1.1073945638e-07},
    {208, 82, 9, 4, 180, 75, 3.7129805145e+00, 1.9167905986e+00, 1.7189246469e+00, 1.6350957938e+00},
    {20, 10, 9, 4, 12, 6, 3.2667167644e+01, 1.9999105744e+01, 3.1996008889e+01, 3.2471933629e+01},
    {238, 92, 9, 4, 238, 92, 1.4503420088e+01, 2.6242517477e+01, 2.1451979307e+01, 1.6472601827e+02},
};

TEST(FragmentationParametrisations, AgreeWithThePublishedFormulas) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.A << "," << c.Z << " from " << c.Ap << "," << c.Zp << " on " << c.At);
    EXPECT_NEAR(Epax100CrossSection(c.Ap, c.Zp, c.At, c.Zt, c.A, c.Z) / c.epax100, 1.0, 1e-9);
    EXPECT_NEAR(Epax215CrossSection(c.Ap, c.Zp, c.At, c.Zt, c.A, c.Z, 0) / c.epax215, 1.0, 1e-9);
    EXPECT_NEAR(Epax31aCrossSection(c.Ap, c.Zp, c.At, c.Zt, c.A, c.Z) / c.epax31a, 1.0, 1e-9);
    EXPECT_NEAR(FracsCrossSection(c.Ap, c.Zp, c.At, c.Zt, c.A, c.Z, 300.0) / c.fracs300, 1.0, 1e-9);
  }
}

TEST(FragmentationParametrisations, FragmentAtTheMostProbableChargeHasFullDispersion) {
  // EPAX 1.00: sigma = Y sqrt(R / pi) exactly at Z = Zprob (|0|^U = 0).
  const double Ap = 86, Zp = 36, At = 9, A = 70;
  const double Zprob = Epax100MostProbableZ(Ap, Zp, A);
  const double R = Epax100WidthParameter(Ap, A);
  EXPECT_DOUBLE_EQ(Epax100CrossSection(Ap, Zp, At, 4, A, Zprob),
                   Epax100MassYield(Ap, At, A) * std::sqrt(R * 0.318309886183791));
}

TEST(FragmentationParametrisations, ProjectileItselfGetsThreeTimesTheMassYield) {
  // References: EPAX 2.15 of the projectile with the yield factor 1 + 200 (r - 0.9)^2
  // left out; at r = 1 the factor is exactly 3.
  struct Projectile { double Ap, Zp, withoutYieldFactor; };
  const Projectile projectiles[] = {{238, 92, 8.7475058257e+00}, {40, 20, 4.3562956517e+01}};
  for (const Projectile& p : projectiles) {
    EXPECT_NEAR(Epax215CrossSection(p.Ap, p.Zp, 9, 4, p.Ap, p.Zp, 0) / p.withoutYieldFactor, 3.0, 3e-9);
    // The user coefficients at their defaults are the standard constants.
    EXPECT_EQ(Epax215CrossSection(p.Ap, p.Zp, 9, 4, p.Ap, p.Zp, 1),
              Epax215CrossSection(p.Ap, p.Zp, 9, 4, p.Ap, p.Zp, 0));
  }
}

TEST(FragmentationParametrisations, FracsAtOneHundredMeVHasNoLogarithmicTerms) {
  // References with L = log10(E / 100) = 0 written out: of the energy terms only
  // 15 / (100 At) remains.
  EXPECT_NEAR(FracsCrossSection(40, 20, 9, 4, 36, 18, 100.0) / 3.4534906966e+01, 1.0, 1e-9);
  EXPECT_NEAR(FracsCrossSection(238, 92, 208, 82, 200, 80, 100.0) / 1.3282205940e-02, 1.0, 1e-9);
}

TEST(FragmentationParametrisations, PlausibilityOfEpax31aAwayFromStability) {
  struct Beam { double A, Z; const char* name; };
  struct Fragment { double A, Z; const char* name; };
  const Beam beams[] = {{86, 36, "86Kr"}, {124, 54, "124Xe"}, {136, 54, "136Xe"}, {238, 92, "238U"}};
  const Fragment fragments[] = {{58, 28, "58Ni"}, {78, 28, "78Ni"}, {100, 50, "100Sn"}, {132, 50, "132Sn"}};
  std::printf("EPAX 3.1a on 9Be (mb; energy independent, valid at 500-1000 MeV/u)\n%-8s", "");
  for (const Fragment& f : fragments) std::printf("%12s", f.name);
  std::printf("\n");
  for (const Beam& b : beams) {
    std::printf("%-8s", b.name);
    for (const Fragment& f : fragments) {
      if (f.A > b.A) { std::printf("%12s", "-"); continue; }
      const double sigma = Epax31aCrossSection(b.A, b.Z, 9, 4, f.A, f.Z);
      std::printf("%12.3e", sigma);
      EXPECT_TRUE(std::isfinite(sigma));
      EXPECT_GT(sigma, 0.0);
    }
    std::printf("\n");
  }
  // Steep fall away from stability along the nickel chain of 86Kr and the tin chain of 124Xe.
  EXPECT_GT(Epax31aCrossSection(86, 36, 9, 4, 58, 28), 1e4 * Epax31aCrossSection(86, 36, 9, 4, 78, 28));
  EXPECT_GT(Epax31aCrossSection(124, 54, 9, 4, 110, 50), 1e4 * Epax31aCrossSection(124, 54, 9, 4, 100, 50));
  // 100Sn from 124Xe on Be was measured at 5.8 pb (Hinke et al., Nature 486 (2012) 341).
  EXPECT_NEAR(std::log10(Epax31aCrossSection(124, 54, 9, 4, 100, 50)), std::log10(5.8e-9), 0.5);
}

}  // namespace
}  // namespace zefa
