/*
 * Checks the single formulas behind the foil lifetime: displacement cross section, radiative
 * temperature balance, heat capacity, heating rate, radiation damage and sublimation. The expected
 * values are either worked numbers or the formula written out again, and most tests add the zero
 * input at which a division or a power would fail. The heating-rate test ties two functions
 * together, since the stationary temperature must be the point where the rate vanishes.
 */
#include "tools/setup/foil_physics.h"

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

TEST(FoilPhysics, DisplacementCrossSectionOfArgonOnCarbon) {
  const Cproj argon(18, 22, 18, 50, 1000, kPnA);
  const Celement carbon(6, 6, 6);
  // a = 1.343e-9 cm, reduced energy about 4e4 (high-energy branch of Sn, where the
  // result hardly depends on the beam mass).
  EXPECT_NEAR(DisplacementCrossSection(argon, 50, carbon, 25), 5.37e-19, 0.01e-19);
  EXPECT_EQ(DisplacementCrossSection(argon, 50, carbon, 0), 0);
  EXPECT_EQ(DisplacementCrossSection(argon, 0, carbon, 25), 0);
}

// Both faces radiate, hence the factor 2. For 1 W/cm2: T^4 = 293^4 + 1 / (2 * 0.8 * 5.67e-12) =
// 1.176e11, so T = 585.6 K.
TEST(FoilPhysics, StationaryTemperatureBalancesRadiation) {
  struct Case {
    double power, expected;
  };
  for (const Case c : {Case{1, 585.6}, Case{100, 1822.4}, Case{1000, 3240.3}, Case{0, 293}}) {
    const double T = StationaryTemperature(c.power, 0.8, 293);
    EXPECT_NEAR(T, c.expected, 0.1) << c.power;
    EXPECT_NEAR(2 * 0.8 * 5.67e-12 * (std::pow(T, 4) - std::pow(293.0, 4)), c.power, 1e-9 + 1e-9 * c.power);
  }
  // Without emissivity there is no balance to solve; the initial temperature comes back instead of
  // a division by zero.
  EXPECT_EQ(StationaryTemperature(1000, 0, 293), 293);
}

TEST(FoilPhysics, HeatCapacityOfCarbonIsBoundedByItsRange) {
  FoilSettings settings;
  EXPECT_NEAR(HeatCapacity(settings, 293), 0.7374, 1e-4);
  // Outside 293 to 3973 K the capacity is held at the value of the nearer bound, so the fit is not
  // extrapolated.
  EXPECT_EQ(HeatCapacity(settings, 5000), HeatCapacity(settings, 3973));
  EXPECT_EQ(HeatCapacity(settings, 100), HeatCapacity(settings, 293));
  settings.HeatCapacityMode = 1;
  EXPECT_EQ(HeatCapacity(settings, 2000), settings.CapacityConstant);
}

TEST(FoilPhysics, HeatingRateVanishesAtRestAndCoolsAbove) {
  const FoilSettings settings;
  EXPECT_EQ(HeatingRate(settings, 293, 1e-3, 0), 0);
  EXPECT_LT(HeatingRate(settings, 1500, 1e-3, 0), 0);
  // The rate divides by the mass thickness, so a foil without mass reports 0.
  EXPECT_EQ(HeatingRate(settings, 1500, 0, 100), 0);
  const double T = StationaryTemperature(100, settings.epsilon, settings.InitialTemperature);
  EXPECT_NEAR(HeatingRate(settings, T, 1e-3, 100), 0, 1e-6);
}

TEST(FoilPhysics, RadiationDamageConstants) {
  FoilSettings settings;
  EXPECT_NEAR(RadiationDamageK1(settings, 18), 14.18, 0.01);
  settings.UseK1Function = 0;
  EXPECT_EQ(RadiationDamageK1(settings, 18), 50);
  // The arguments are k1, displacement rate, temperature and k2: k1 * rate^-1.25 * exp(-k2 / T),
  // here with 870 / 1000 = 0.87. A rate of 0 would make the power infinite and returns 0.
  EXPECT_NEAR(RadiationDamageLifetime(50, 1e-6, 1000, 870), 50 * std::pow(1e-6, -1.25) * std::exp(-0.87), 1e-3);
  EXPECT_EQ(RadiationDamageLifetime(50, 0, 1000, 870), 0);
}

TEST(FoilPhysics, StationarySublimationHalvesTheFoil) {
  const FoilSettings settings;
  const Compound carbon(6, 10, kMicron);
  distribution history(0, 1, 128);
  // Negative results are codes, not times: -2 for no power here, -1 for zero emissivity below.
  EXPECT_EQ(StationarySublimationLifetime(settings, carbon, history, 0), -2);
  const double lifetime = StationarySublimationLifetime(settings, carbon, history, 2000);
  ASSERT_GT(lifetime, 0);
  EXPECT_NEAR(history.GetValue(0), carbon.GetThickness(kMillimetreEffective) * 1e3, 1e-9);
  EXPECT_GE(history.GetValue(history.GetN()), 0);
  for (int i = 1; i <= history.GetN(); ++i) EXPECT_LE(history.GetValue(i), history.GetValue(i - 1));
  EXPECT_EQ(StationarySublimationLifetime(FoilSettings{.epsilon = 0}, carbon, history, 2000), -1);
  // The mass rate is negative because the foil loses mass, so the hotter foil has the smaller
  // value.
  EXPECT_LT(SublimationMassRate(settings, 3000), SublimationMassRate(settings, 2000));
  EXPECT_EQ(SublimationSpeed(0, 1, 1), 0);
}

}  // namespace
}  // namespace zefa
