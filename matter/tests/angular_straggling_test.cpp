#include "matter/angular_straggling.h"

#include <cmath>

#include <gtest/gtest.h>

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling_rate.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "foundation/numeric_helpers.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

TEST(AngularStraggling, EmpiricalFormulaValue) {
  // Sigmund and Winterbon's half width tau^0.55 in units of Z1 Z2 e^2 sqrt(a) / (E a0 0.8853),
  // the deflection energy E = p v / 2 of the 12C ion, divided by sqrt(2).
  const double a = 2 * std::cbrt(36.0);
  const double tau = 41500.0 * 100.0 / (12.011 * a);
  const double gamma = 1 + 100.0 / 931.49410242;
  const double pv = 12.0 * 931.49410242 * (gamma - 1 / gamma);
  const double width = 36 * std::sqrt(a) * std::pow(tau, 0.55) / (16.26 * pv / 2) / std::sqrt(2.0);
  EXPECT_NEAR(EmpiricalAngularStraggling(6, 12.0, 6, 12.011, 100.0, 100.0) / width, 1, 1e-9);
  EXPECT_EQ(EmpiricalAngularStraggling(6, 12.0, 6, 12.011, 0.0, 100.0), 0.0);
  EXPECT_EQ(EmpiricalAngularStraggling(6, 12.0, 6, 12.011, 100.0, 0.0), 0.0);
}

TEST(AngularStraggling, MethodsAgreeForFastLightIons) {
  // Empirical and PDG formula within 15 % for 12C in C; the library's Rossi-Greisen width has
  // no logarithmic term and lies above Highland's for layers thinner than a radiation length.
  const Celement carbonIon = Ion(6, 12);
  const Compound carbon = Element(6);
  const double empirical = AngularStraggling(carbonIon, 100.0, carbon, 100.0, 0);
  EXPECT_NEAR(empirical, EmpiricalAngularStraggling(6, carbonIon.GetNuclearMass(), 6,
                                                    carbon.GetComponentMass(0), 100.0, 100.0),
              1e-12);
  EXPECT_NEAR(AngularStraggling(carbonIon, 100.0, carbon, 100.0, 2) / empirical, 1.0, 0.15);
  EXPECT_GT(AngularStraggling(carbonIon, 100.0, carbon, 100.0, 1),
            AngularStraggling(carbonIon, 100.0, carbon, 100.0, 2));
  EXPECT_EQ(AngularStraggling(carbonIon, 100.0, carbon, 100.0, 7),
            AngularStraggling(carbonIon, 100.0, carbon, 100.0, 2));
  EXPECT_EQ(AngularStraggling(carbonIon, 100.0, carbon, 100.0, -1),
            AngularStraggling(carbonIon, 100.0, carbon, 100.0, 0));
}

// The default method in layers that take little energy against Highland's formula,
// 13.6 MeV z sqrt(x) (1 + 0.038 ln x) / (p v) with x = t / X0 (radiation lengths of the
// Particle Data Group), from 20 MeV/u to 2 GeV/u.
TEST(AngularStraggling, DefaultMethodAgreesWithHighland) {
  struct Case {
    int z, a, targetZ;
    double radiationLength;  // mg/cm2
    double energy;           // MeV/u
    double thickness;        // mg/cm2
  };
  const Case cases[] = {
      {20, 48, 4, 65190, 140, 100},  {20, 48, 4, 65190, 1000, 1000}, {92, 238, 6, 42700, 300, 100},
      {92, 238, 6, 42700, 2000, 500}, {1, 1, 13, 24010, 300, 1000},  {1, 1, 13, 24010, 2000, 100},
      {50, 132, 13, 24010, 20, 10},  {20, 48, 79, 6460, 1000, 200},
  };
  for (const Case& c : cases) {
    const Celement ion = Ion(c.z, c.a);
    const Compound target = Element(c.targetZ);
    const double rest = ion.GetNuclearMass() * 931.49410242;
    const double total = rest + ion.GetNuclearMass() * c.energy;
    const double pc = std::sqrt(total * total - rest * rest);
    const double x = c.thickness / c.radiationLength;
    const double highland = 13.6 * c.z * std::sqrt(x) * (1 + 0.038 * std::log(x)) / (pc * pc / total) * 1000;
    EXPECT_NEAR(AngularStraggling(ion, c.energy, target, c.thickness, -1) / highland, 1, 0.1)
        << c.z << " " << c.energy << " MeV/u, " << c.thickness << " mg/cm2";
  }
}

// Against the current Particle Data Group form of Highland's formula, whose logarithm also
// holds the charge and velocity, 13.6 MeV z sqrt(x) (1 + 0.038 ln(x z^2 / beta^2)) / (p v), the
// default method is 27-31 % lower for heavy ions at 140 MeV/u in 100 mg/cm2: the charge in the
// logarithm widens the formula.
TEST(AngularStraggling, DefaultMethodAgainstTheCurrentHighlandForm) {
  struct Case {
    int z, a, targetZ;
    double radiationLength;  // mg/cm2
    double energy;           // MeV/u
  };
  const Case cases[] = {{20, 48, 4, 65190, 140}, {54, 132, 13, 24010, 140}, {92, 238, 13, 24010, 140}};
  for (const Case& c : cases) {
    const double thickness = 100;  // mg/cm2
    const Celement ion = Ion(c.z, c.a);
    const double rest = ion.GetNuclearMass() * 931.49410242;
    const double total = rest + ion.GetNuclearMass() * c.energy;
    const double pc = std::sqrt(total * total - rest * rest);
    const double beta = pc / total;
    const double x = thickness / c.radiationLength;
    const double highland =
        13.6 * c.z * std::sqrt(x) * (1 + 0.038 * std::log(x * c.z * c.z / (beta * beta))) / (pc * beta) * 1000;
    const double ratio = AngularStraggling(ion, c.energy, Element(c.targetZ), thickness, -1) / highland;
    EXPECT_GT(ratio, 0.685) << c.z;
    EXPECT_LT(ratio, 0.735) << c.z;
  }
}

TEST(AngularStraggling, CappedAndSwitchedOff) {
  const Celement uranium = Ion(92, 238);
  const Compound gold = Element(79);
  for (const Celement& ion : {Ion(6, 12), uranium}) {
    for (int method : {0, 1, 2}) {
      for (double e : {0.001, 0.1, 5.0, 1000.0}) {
        for (double t : {1.0, 1e3, 1e6}) {
          const double theta = AngularStraggling(ion, e, gold, t, method);
          EXPECT_LE(theta, kMaxAngularStraggling) << method << " " << e << " " << t;
        }
      }
      // Slow light ions stopping in a heavy element reach the cap.
      EXPECT_EQ(AngularStraggling(Ion(6, 12), 0.1, gold, 1e3, method), kMaxAngularStraggling);
    }
  }
  EXPECT_EQ(AngularStraggling(uranium, 100.0, gold, 100.0, 3), 0.0);
  EXPECT_EQ(LateralStraggling(uranium, 100.0, gold, 100.0, 3), 0.0);
  EXPECT_EQ(AngularStraggling(uranium, 100.0, gold, 0.0, 0), 0.0);
  EXPECT_EQ(AngularStraggling(uranium, 100.0, gold, -5.0, 0), 0.0);
  EXPECT_EQ(AngularStraggling(Celement(0, 1, 0), 100.0, gold, 5.0, 0), 0.0);
}

TEST(AngularStraggling, ThicknessIsLimitedToTheRange) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  const double range = Range(ion, 10.0, aluminium);
  EXPECT_EQ(AngularStraggling(ion, 10.0, aluminium, 3.0 * range, 0),
            AngularStraggling(ion, 10.0, aluminium, range, 0));
}

// Only ranges are read: without the energy-straggling rate the range tables build quickly.
class ThickLayerAngularStraggling : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    gOptions->EnergyStraggling = kStragglingNone;
  }
  void TearDown() override { *gOptions = saved_; }

 private:
  ProgramOptions saved_;
};

TEST_F(ThickLayerAngularStraggling, IsIntegratedAlongThePath) {
  // 238U at 30 MeV/u in a gold layer that takes 30 % of its energy.
  const Celement uranium = Ion(92, 238);
  const Compound gold = Element(79);
  constexpr double kEntrance = 30.0;
  constexpr double kExit = 0.7 * kEntrance;
  const double t = Range(uranium, kEntrance, gold) - Range(uranium, kExit, gold);

  // The library's variance is linear in the thickness: the layer's equals the sum over 20
  // sub-layers, each at its own entrance energy.
  constexpr int kSubLayers = 20;
  const double sub = t / kSubLayers;
  double variance = 0.0;
  for (int i = 0; i < kSubLayers; ++i) {
    const double e = ResidualEnergy(uranium, kEntrance, gold, i * sub);
    variance += Square(AngularStraggling(uranium, e, gold, sub, kAngularMoliere));
  }
  EXPECT_NEAR(AngularStraggling(uranium, kEntrance, gold, t, kAngularMoliere) / std::sqrt(variance),
              1.0, 0.05);

  // The other methods lie well above their formula at the entrance energy and below it at the
  // exit energy; held at the entrance energy they give the formula.
  const double m = uranium.GetNuclearMass();
  const double mGold = gold.GetComponentMass(0);
  struct Case {
    int method;
    double atEntrance;
    double atExit;
  };
  const Case cases[] = {
      {kAngularEmpirical, EmpiricalAngularStraggling(92, m, 79, mGold, t, kEntrance),
       EmpiricalAngularStraggling(92, m, 79, mGold, t, kExit)},
      {kAngularPdg, PdgAngularStraggling(uranium, kEntrance, gold, t),
       PdgAngularStraggling(uranium, kExit, gold, t)},
  };
  for (const Case& c : cases) {
    const double theta = AngularStraggling(uranium, kEntrance, gold, t, c.method);
    EXPECT_GT(theta, 1.05 * c.atEntrance) << c.method;
    EXPECT_LT(theta, c.atExit) << c.method;
    EXPECT_DOUBLE_EQ(AngularStragglingAtEnergy(uranium, kEntrance, gold, t, c.method),
                     c.atEntrance)
        << c.method;
  }
}

TEST(AngularStraggling, SlowIonsUseTheLowestEnergy) {
  const Celement ion = Ion(36, 86);
  const Compound gold = Element(79);
  const double lowest = AngularStragglingMinEnergy(36, ion.GetNuclearMass(), 79,
                                                   gold.GetComponentMass(0));
  EXPECT_NEAR(lowest,
              0.05 * 36 * 79 / ion.GetNuclearMass() * std::pow(gold.GetComponentMass(0), -0.55),
              1e-12);
  EXPECT_EQ(AngularStraggling(ion, lowest / 10, gold, 1e-4, 0),
            AngularStraggling(ion, lowest / 2, gold, 1e-4, 0));
}

TEST(LateralStraggling, GrowsWithThicknessAndEndsAtTheStoppingPoint) {
  const Celement ion = Ion(8, 16);
  const Compound silicon = Element(14);
  const double range = Range(ion, 50.0, silicon);
  double previous = 0.0;
  for (double fraction : {0.1, 0.5, 0.9}) {
    const double x = LateralStraggling(ion, 50.0, silicon, fraction * range, 0);
    EXPECT_GT(x, previous) << fraction;
    previous = x;
  }
  const double atStop = LateralStraggling(ion, 50.0, silicon, range * 1.5, 0);
  EXPECT_GT(atStop, previous);
  EXPECT_EQ(atStop, LateralStraggling(ion, 50.0, silicon, range * 3.0, 0));
  EXPECT_EQ(LateralStraggling(ion, 50.0, silicon, 0.0, 0), 0.0);
  EXPECT_EQ(LateralStraggling(ion, 0.0, silicon, 10.0, 0), 0.0);
}

TEST(LateralStraggling, MinimumEnergy) {
  EXPECT_NEAR(LateralMinimumEnergy(92, 79, 0), LateralMinimumEnergy(92, 79, 500), 0.0);
  EXPECT_GT(LateralMinimumEnergy(92, 79, 500), 0.0);
  EXPECT_EQ(LateralMinimumEnergy(92, 79, 1), 0.0);  // beta above 1
}

}  // namespace
}  // namespace zefa
