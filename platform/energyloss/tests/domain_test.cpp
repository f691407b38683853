// Behaviour over the whole domain: finite non-negative values, continuity at the joins
// between descriptions, invalid arguments.

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "platform/energyloss/bethe_stopping.h"
#include "platform/energyloss/helium_based_stopping.h"
#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/lindhard_sorensen.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/straggling_rates.h"
#include "platform/energyloss/target_element.h"

namespace zefa {
namespace {

// Ion mass close to the stability line.
double IonMass(int z) { return 2.0 * z + 0.006 * z * z + 1.0; }
double TargetMass(int z) { return 2.0 * z + 0.006 * z * z + (z == 1 ? 0.0 : 1.0); }

using Quantity = std::function<double(int zIon, int zTarget, double energy)>;

struct NamedQuantity {
  const char* name;
  Quantity f;
};

const NamedQuantity kQuantities[] = {
    {"dedx ls 1",
     [](int z, int zt, double e) {
       return dedx(z, zt, IonMass(z), TargetMass(zt), nullptr, 0.0, 1.0, e, false, 1);
     }},
    {"dedx ls 0 gas",
     [](int z, int zt, double e) {
       return dedx(z, zt, IonMass(z), TargetMass(zt), nullptr, 0.0, 1.0, e, true, 0);
     }},
    {"HubertStopping",
     [](int z, int zt, double e) {
       return HubertStopping(z, IonMass(z), zt, TargetMass(zt), e, false);
     }},
    {"ZieglerStopping", [](int z, int zt, double e) { return ZieglerStopping(z, e, zt, false); }},
    {"NuclearStopping",
     [](int z, int zt, double e) { return NuclearStopping(z, IonMass(z), zt, TargetMass(zt), e); }},
    {"enlost", [](int z, int zt, double e) { return enlost(z, IonMass(z), zt, TargetMass(zt), e); }},
    {"omth", [](int z, int zt, double e) { return omth(z, IonMass(z), zt, TargetMass(zt), e); }},
};

TEST(Domain, FiniteAndNonNegativeEverywhere) {
  const int ions[] = {1, 2, 3, 7, 19, 37, 60, 92, 118, 150, 200};
  const int targets[] = {1, 2, 4, 6, 13, 29, 54, 79, 92, 98, 103};
  for (const NamedQuantity& q : kQuantities) {
    for (int z : ions) {
      for (int zt : targets) {
        for (double lg = -6.0; lg <= std::log10(5e4) + 1e-9; lg += 0.5) {
          const double e = std::pow(10.0, lg);
          const double v = q.f(z, zt, e);
          ASSERT_TRUE(std::isfinite(v) && v >= 0.0)
              << q.name << " Z " << z << " in Z " << zt << " at " << e << ": " << v;
        }
      }
    }
  }
}

TEST(Domain, StoppingPowersArePositive) {
  for (int z : {1, 10, 92, 200}) {
    for (int zt : {1, 50, 103}) {
      for (double e : {1e-6, 1e-3, 1.0, 30.0, 5e4}) {
        EXPECT_GT(kQuantities[0].f(z, zt, e), 0.0) << z << " " << zt << " " << e;
        EXPECT_GT(kQuantities[2].f(z, zt, e), 0.0) << z << " " << zt << " " << e;
      }
    }
  }
}

TEST(Domain, InvalidArgumentsGiveZero) {
  for (const NamedQuantity& q : kQuantities) {
    EXPECT_EQ(q.f(6, 6, 0.0), 0.0) << q.name;
    EXPECT_EQ(q.f(6, 6, -1.0), 0.0) << q.name;
    EXPECT_EQ(q.f(0, 6, 10.0), 0.0) << q.name;
    EXPECT_EQ(q.f(6, 0, 10.0), 0.0) << q.name;
  }
}

// Relative step across an energy where one description hands over to another.
TEST(Domain, ContinuousAtTheJoins) {
  const double joins[] = {0.025, 1.0, 2.5, 10.0, 30.0, 40.0, 500.0, 1000.0};
  for (const NamedQuantity& q : kQuantities) {
    for (int z : {1, 2, 6, 36, 92}) {
      for (int zt : {1, 6, 29, 79, 100}) {
        for (double join : joins) {
          const double below = q.f(z, zt, join * (1.0 - 1e-7));
          const double above = q.f(z, zt, join * (1.0 + 1e-7));
          EXPECT_NEAR(above / below, 1.0, 1e-4)
              << q.name << " Z " << z << " in Z " << zt << " at " << join;
        }
      }
    }
  }
}

TEST(Domain, RangeBinMassesAndRanges) {
  for (int z = 1; z <= 200; ++z) EXPECT_GE(GetRangeBinMass(z), z) << z;
  EXPECT_EQ(GetRangeBinMass(0), 0);
  EXPECT_EQ(GetRangeBinMass(201), 0);
  EXPECT_EQ(GetRangeBinMass(6), 12);
  EXPECT_EQ(GetRangeBinMass(92), 238);
  // Range of 2.5 MeV protons in aluminium: 15.9 mg/cm2 (ICRU Report 49).
  EXPECT_NEAR(GetRangeBinR(1, 13) / 15.9, 1.0, 0.05);
  // A mass M ion of the same velocity reaches M / Z^2 times as far, apart from the charge.
  EXPECT_GT(GetRangeBinR(2, 13), GetRangeBinR(6, 13));
  EXPECT_GT(GetRangeBinR(6, 79), GetRangeBinR(6, 13));
}

TEST(LindhardSorensen, ReducesToBlochAndMottForWeakFields) {
  // Z = 1 at beta gamma 1: Bloch -1.3e-4, Mott (pi/2) alpha beta = 8.1e-3.
  EXPECT_NEAR(LindhardSorensenSum(1.0, 1.0, 0.0), 0.0080, 0.0002);
  // Slow ions approach the Bloch term -y^2 sum 1/(n (n^2 + y^2)).
  const double y = 6.0 * 0.007297352521 / (0.1 / std::sqrt(1.01));
  double bloch = 0.0;
  for (int n = 1; n < 100000; ++n) bloch -= y * y / (n * (static_cast<double>(n) * n + y * y));
  EXPECT_NEAR(LindhardSorensenSum(6.0, 0.1, 0.0), bloch, 0.01);
}

TEST(LindhardSorensen, TableFollowsTheDirectSum) {
  for (int z : {1, 18, 92}) {
    for (double bg : {0.11, 0.5, 1.83, 7.0, 40.0, 110.0}) {
      EXPECT_NEAR(LindhardSorensenCorrection(z, IonMass(z), bg),
                  LindhardSorensenSum(z, bg, IonMass(z)), 2e-3)
          << z << " " << bg;
    }
  }
}

TEST(LindhardSorensen, StragglingOfWeakFieldsFollowsTheSecondBornCrossSection) {
  // The McKinley-Feshbach cross section adds pi alpha z beta sin(t/2) (1 - sin(t/2)) to the
  // Mott factor 1 - beta^2 sin^2(t/2); weighted with (1 - cos t)^2 it raises the straggling
  // by pi alpha z beta / 6 / (1 - beta^2 / 2). Higher orders add a part of relative size
  // about 3 eta (eta = alpha z / beta).
  constexpr double kAlpha = 0.007297352521;
  for (double z : {1.0, 2.0, 6.0}) {
    for (double bg : {0.1, 0.3, 1.0, 10.0}) {
      const double beta = bg / std::sqrt(1.0 + bg * bg);
      const double eta = kAlpha * z / beta;
      if (eta > 0.1) continue;
      const double secondBorn =
          std::numbers::pi * kAlpha * z * beta / 6.0 / (1.0 - 0.5 * beta * beta);
      EXPECT_NEAR((LindhardSorensenStragglingSum(z, bg, 0.0) - 1.0) / secondBorn, 1.0,
                  0.01 + 3.5 * eta)
          << z << " " << bg;
    }
  }
  // Heavy ions: the exact cross section exceeds the Born one at large angles, the more
  // the faster the ion.
  EXPECT_GT(LindhardSorensenStragglingSum(92.0, 5.0, 0.0),
            LindhardSorensenStragglingSum(92.0, 0.5, 0.0));
}

TEST(LindhardSorensen, StragglingTableFollowsTheDirectSum) {
  for (int z : {1, 36, 92}) {
    for (double bg : {0.11, 0.5, 1.83, 7.0, 40.0, 110.0}) {
      EXPECT_NEAR(LindhardSorensenStragglingFactor(z, IonMass(z), bg) /
                      LindhardSorensenStragglingSum(z, bg, IonMass(z)),
                  1.0, 0.003)
          << z << " " << bg;
    }
  }
}

// Change made by the nuclear size to a Lindhard-Sorensen quantity at energy E (MeV/u).
using LindhardSorensenTable = double (*)(int z, double massNumber, double betaGamma);
double SizeEffect(LindhardSorensenTable f, int z, double mass, double energy) {
  const double betaGamma = VelocityFromEnergy(energy).betaGamma;
  return f(z, mass, betaGamma) - f(z, 0.0, betaGamma);
}

// Table entries are summed when first needed: any order of lookups gives the same values.
TEST(LindhardSorensen, TablesGiveTheSameValuesInAnyLookupOrder) {
  struct Lookup {
    int z;
    double mass;
    double betaGamma;
  };
  std::vector<Lookup> lookups;
  for (int z : {1, 6, 50, 92, 130}) {
    for (double mass : {0.0, 2.0 * z, 2.6 * z}) {
      for (double bg : {0.01, 0.09, 0.5, 3.0, 40.0, 150.0, 1e4}) lookups.push_back({z, mass, bg});
    }
  }
  auto values = [&lookups] {  // from the last lookup to the first
    std::vector<std::pair<double, double>> result(lookups.size());
    for (std::size_t i = lookups.size(); i-- > 0;) {
      const Lookup& l = lookups[i];
      result[i] = {LindhardSorensenCorrection(l.z, l.mass, l.betaGamma),
                   LindhardSorensenStragglingFactor(l.z, l.mass, l.betaGamma)};
    }
    return result;
  };
  ClearLindhardSorensenTables();
  const auto lastFirst = values();
  ClearLindhardSorensenTables();
  for (const Lookup& l : lookups) {
    LindhardSorensenCorrection(l.z, l.mass, l.betaGamma);
    LindhardSorensenStragglingFactor(l.z, l.mass, l.betaGamma);
  }
  EXPECT_EQ(values(), lastFirst);
}

TEST(LindhardSorensen, NuclearSizeMattersForFastHeavyIonsOnly) {
  // 238U: the nucleus cuts the close collisions once the electron's wavelength in the ion
  // frame nears its radius, first those that make the straggling.
  const double stopping1 = SizeEffect(LindhardSorensenCorrection, 92, 238.0, 1e3);
  const double stopping10 = SizeEffect(LindhardSorensenCorrection, 92, 238.0, 1e4);
  const double stopping100 = SizeEffect(LindhardSorensenCorrection, 92, 238.0, 1e5);
  EXPECT_LT(stopping1, 0.0);
  EXPECT_GT(stopping1, -0.03);  // of Delta L_LS = 1.12
  EXPECT_LT(stopping10, 5.0 * stopping1);
  EXPECT_LT(stopping100, -1.0);
  const double straggling1 = SizeEffect(LindhardSorensenStragglingFactor, 92, 238.0, 1e3);
  const double straggling100 = SizeEffect(LindhardSorensenStragglingFactor, 92, 238.0, 1e5);
  EXPECT_LT(straggling1, 0.0);
  EXPECT_GT(straggling1, -0.1);  // of a factor 3
  EXPECT_LT(straggling100, -2.0);
  // Light ions up to 1 GeV/u.
  for (int z : {1, 2, 6, 8}) {
    for (double e : {100.0, 1000.0}) {
      EXPECT_LT(std::abs(SizeEffect(LindhardSorensenCorrection, z, 2.0 * z, e)), 1e-3) << z;
      EXPECT_LT(std::abs(SizeEffect(LindhardSorensenStragglingFactor, z, 2.0 * z, e)), 1e-3) << z;
    }
  }
  // Masses far from the stability line read the tables at beta gamma x R / R_line.
  for (double mass : {200.0, 260.0}) {
    for (double bg : {12.0, 100.0}) {
      EXPECT_NEAR(LindhardSorensenCorrection(92, mass, bg), LindhardSorensenSum(92, bg, mass),
                  5e-3)
          << mass << " " << bg;
      EXPECT_NEAR(LindhardSorensenStragglingFactor(92, mass, bg) /
                      LindhardSorensenStragglingSum(92, bg, mass),
                  1.0, 0.003)
          << mass << " " << bg;
    }
  }
}

TEST(LindhardSorensen, StragglingFactorFromProtonsToUranium) {
  for (double e : {100.0, 1000.0, 10000.0}) {
    const double betaGamma = VelocityFromEnergy(e).betaGamma;
    EXPECT_NEAR(LindhardSorensenStragglingFactor(1, 1.0, betaGamma), 1.0, 0.01) << e;
  }
  // Uranium at 1 GeV/u: the second-Born term alone gives 1.5, the higher orders of alpha z
  // raise the backward scattering further.
  const double uranium =
      LindhardSorensenStragglingFactor(92, 238.0, VelocityFromEnergy(1e3).betaGamma);
  EXPECT_GT(uranium, 2.0);
  EXPECT_LT(uranium, 4.0);
}

// The z^3 factor grows in proportion to the ion charge and with the target's charge, falls
// with the ion's speed, and changes smoothly over the energies of Bethe theory.
TEST(Barkas, GrowsWithBothChargesAndFallsWithSpeed) {
  for (int zt : {4, 13, 29, 79, 82}) {
    double previous = 0.0;
    for (double e = 10.0; e <= 1000.0; e *= 1.01) {
      const IonVelocity v = VelocityFromEnergy(e);
      const double term = BarkasFactor(1.0, v, zt) - 1.0;
      ASSERT_GT(term, 0.0) << zt << " at " << e;
      EXPECT_NEAR((BarkasFactor(92.0, v, zt) - 1.0) / term, 92.0, 1e-6);
      EXPECT_GT(term, BarkasFactor(1.0, v, zt - 1) - 1.0) << zt << " at " << e;
      if (previous > 0.0) {
        EXPECT_LT(term, previous) << zt << " at " << e;
        EXPECT_GT(term / previous, 0.97) << zt << " at " << e;
      }
      previous = term;
    }
    EXPECT_LT(previous, 2e-4) << zt;
  }
}

}  // namespace
}  // namespace zefa
