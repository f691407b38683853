#include "matter/straggling.h"

#include <cmath>

#include <gtest/gtest.h>

#include "matter/energy_loss_options.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/stopping_power.h"
#include "matter/straggling_rate.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

TEST(EnergyStraggling, RelativisticUraniumInLead) {
  // ATIMA 1.2: 0.085 MeV/u after 100 mg/cm2 (about 1.7 times the relativistic Bohr width).
  const Celement uranium = Ion(92, 238);
  const Compound lead = Element(82);
  const double integrated = EnergyStraggling(uranium, 1000.0, lead, 100.0, -1, -1);
  EXPECT_NEAR(integrated / 0.085, 1.0, 0.15);
  // The range-table mode gives the same for a thin layer.
  EXPECT_NEAR(EnergyStraggling(uranium, 1000.0, lead, 100.0, -1, 0) / integrated, 1.0, 0.02);
}

TEST(RangeStraggling, ProtonsInWaterAreAboutOnePercentOfTheRange) {
  const Celement proton = Ion(1, 1);
  const Compound water = Water();
  const double e = 100.0 / kProtonMass;
  const double ratio = RangeStraggling(proton, e, water) / Range(proton, e, water);
  EXPECT_GT(ratio, 0.011);
  EXPECT_LT(ratio, 0.013);
}

// sqrt(M x integral of g / S^3 dE) from the lowest table energy to E: the trapezoid rule on
// a fine logarithmic grid, with the rate and stopping power the library returns.
double RangeStragglingByQuadrature(const Celement& ion, double energy, const Compound& material) {
  constexpr int kPoints = 2000;
  const double lowest = RangeEnergyGrid.front();
  const int method = gOptions->EnergyLoss;
  auto integrand = [&](double e) {
    const double s = StoppingPower(ion, material, e, method);
    return EnergyStragglingRate(ion, e, material, kMethodFromOptions) / (s * s * s);
  };
  double sum = 0.0;
  double previousE = lowest;
  double previousF = integrand(lowest);
  for (int i = 1; i <= kPoints; ++i) {
    const double e = lowest * std::pow(energy / lowest, static_cast<double>(i) / kPoints);
    const double f = integrand(e);
    sum += 0.5 * (f + previousF) * (e - previousE);
    previousE = e;
    previousF = f;
  }
  return std::sqrt(sum * ion.GetNuclearMass());
}

// The empirical rate keeps the tables quick to build; the integration does not depend on it.
TEST(RangeStraggling, AgreesWithQuadratureOfTheRate) {
  const ProgramOptions saved = *gOptions;
  gOptions->EnergyStraggling = kStragglingEmpirical;
  for (const Celement& ion : {Ion(18, 40), Ion(54, 132), Ion(92, 238)}) {
    for (int zTarget : {6, 13, 29, 79}) {
      for (double energy : {20.0, 50.0}) {
        const Compound material = Element(zTarget);
        EXPECT_NEAR(RangeStraggling(ion, energy, material) /
                        RangeStragglingByQuadrature(ion, energy, material),
                    1.0, 0.05)
            << ion.GetText() << " in Z " << zTarget << " at " << energy << " MeV/u";
      }
    }
  }
  *gOptions = saved;
}

// With the library's own rate (the default), for ions whose rate tables fill quickly.
TEST(RangeStraggling, AgreesWithQuadratureOfTheLibraryRate) {
  struct Case {
    Celement ion;
    int zTarget;
    double energy;  // MeV/u
  };
  const Case cases[] = {{Ion(18, 40), 79, 20.0}, {Ion(54, 132), 13, 50.0}};
  for (const Case& c : cases) {
    const Compound material = Element(c.zTarget);
    EXPECT_NEAR(RangeStraggling(c.ion, c.energy, material) /
                    RangeStragglingByQuadrature(c.ion, c.energy, material),
                1.0, 0.05)
        << c.ion.GetText();
  }
}

TEST(RangeStraggling, OutsideTheGrid) {
  const Celement ion = Ion(6, 12);
  const Compound carbon = Element(6);
  const double first = RangeEnergyGrid.front();
  const double last = RangeEnergyGrid.back();
  EXPECT_NEAR(RangeStraggling(ion, first / 2, carbon) * 2, RangeStraggling(ion, first, carbon),
              1e-12);
  const double atLast = RangeStraggling(ion, last, carbon);
  EXPECT_NEAR(RangeStraggling(ion, last * 1.001, carbon) / atLast, 1.0, 0.01);
  EXPECT_GT(RangeStraggling(ion, 2 * last, carbon), atLast);
  EXPECT_EQ(RangeStraggling(ion, 0.0, carbon), 0.0);
  EXPECT_EQ(RangeStraggling(Celement(0, 1, 0), 10.0, carbon), 0.0);
}

TEST(EnergyStraggling, LayersAndMethods) {
  const Celement ion = Ion(18, 40);
  const Compound silicon = Element(14);
  const double range = Range(ion, 20.0, silicon);
  EXPECT_EQ(EnergyStraggling(ion, 20.0, silicon, 0.0, -1, -1), 0.0);
  EXPECT_EQ(EnergyStraggling(Celement(0, 1, 0), 20.0, silicon, 10.0, -1, -1), 0.0);
  EXPECT_EQ(EnergyStraggling(ion, 20.0, silicon, 10.0, 2, 1), 0.0);
  // The spread grows with the thickness; both modes agree, also for thick layers where the
  // exit stopping power is several times the entrance one.
  double previous = 0.0;
  for (double fraction : {0.05, 0.3, 0.6, 0.9}) {
    const double t = fraction * range;
    const double integrated = EnergyStraggling(ion, 20.0, silicon, t, -1, 1);
    EXPECT_GT(integrated, previous) << fraction;
    EXPECT_NEAR(EnergyStraggling(ion, 20.0, silicon, t, -1, 0) / integrated, 1.0, 0.01)
        << fraction;
    previous = integrated;
  }
  // A layer beyond the range integrates the slices before the stop.
  const double beyond = IntegratedEnergyStraggling(ion, 20.0, silicon, 2.0 * range, -1);
  EXPECT_TRUE(std::isfinite(beyond));
  EXPECT_GT(beyond, 0.0);
  EXPECT_EQ(EnergyStragglingFromRangeTable(ion, 20.0, silicon, 0.0), 0.0);
}

TEST(EnergyStraggling, EmpiricalRateIsWiderThanBohrForFastLightIons) {
  // The empirical rate is several times Bohr's variance for fast light ions.
  const Celement proton = Ion(1, 1);
  const Compound carbon = Element(6);
  EXPECT_GT(EnergyStraggling(proton, 100.0, carbon, 500.0, 0, 1),
            1.5 * EnergyStraggling(proton, 100.0, carbon, 500.0, 1, 1));
}

}  // namespace
}  // namespace zefa
