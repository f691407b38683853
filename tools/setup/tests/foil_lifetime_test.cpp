/*
 * Runs the whole foil-lifetime calculation for an argon beam on a thin carbon foil and checks the
 * record it returns. Each test builds its own bench, varies the settings, energy, intensity or
 * spot size, and compares the record with the formulas of foil_physics or with a second run. Zero
 * input has to end in zeros or in codes such as -2, not in NaN or infinity.
 */
#include "tools/setup/foil_lifetime.h"

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/absorbed_dose.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

struct FoilLifetimeBench {
  GaussianEnclosingRadius radius;
  distribution history{0, 1, 128};
  Compound carbon{6, 0.2, kMgPerCm2};
  Celement carbonNucleus{6, 6, 6};

  // `half` serves as both half sizes of the spot, so 0 means a spot without extent. `intensity` is
  // in pnA: 1000 is 1 puA.
  FoilLifetime Run(const FoilSettings& settings, double energy, double intensity, double half = 1) {
    const Cproj argon(18, 22, 18, energy, intensity, kPnA);
    return RecalculateFoilLifetime(settings, argon, carbon, carbonNucleus, half, half, radius, history);
  }
};

// The code -2 of the sublimation lifetime is finite and passes; a NaN or infinity left by a
// division by zero does not.
bool AllFinite(const FoilLifetime& r) {
  for (const double v : {r.beamPower, r.powerLost, r.particleFlux, r.displacementRate, r.temperature,
                         r.radiationLifetime, r.sublimationLifetime, r.times.rise, r.times.fall,
                         r.times.plateau, r.plan.range})
    if (!std::isfinite(v)) return false;
  return true;
}

TEST(FoilLifetime, ArgonBeamHeatsAndDamagesTheFoil) {
  FoilLifetimeBench bench;
  const FoilSettings settings;
  const FoilLifetime r = bench.Run(settings, 50, 1000);
  // 1 puA with sigma = 1 mm gives 1 / (2 pi * 0.01 cm2) = 15.9 puA/cm2 at the centre.
  EXPECT_NEAR(r.spot.flux, 15.9, 0.05);
  EXPECT_GT(r.powerLost, 0);
  EXPECT_LT(r.powerLost, r.beamPower);
  EXPECT_NEAR(r.temperature, StationaryTemperature(r.powerLost, 0.8, 293), 1e-9);
  EXPECT_NEAR(r.displacementRate, r.particleFlux * r.crossSection, 1e-12 * r.displacementRate);
  EXPECT_GT(r.radiationLifetime, 0);
  EXPECT_NEAR(r.massThickness, 2e-4, 1e-9);
  EXPECT_EQ(r.plan.cycles, 1);
  EXPECT_TRUE(AllFinite(r));
}

TEST(FoilLifetime, PulsedBeamAveragesTheHeating) {
  FoilLifetimeBench bench;
  const FoilLifetime stationary = bench.Run(FoilSettings{}, 50, 1000);
  const FoilLifetime pulsed = bench.Run(FoilSettings{.FluxStructure = kFoilPulsedBeam}, 50, 1000);
  EXPECT_NEAR(pulsed.pulse.ratio, 0.05, 1e-12);
  // The power lost stays the value during a pulse. The ratio 0.05 enters afterwards, in the
  // temperature and in the displacement rate.
  EXPECT_DOUBLE_EQ(pulsed.powerLost, stationary.powerLost);
  EXPECT_NEAR(pulsed.temperature, StationaryTemperature(0.05 * pulsed.powerLost, 0.8, 293), 1e-9);
  EXPECT_NEAR(pulsed.displacementRate, 0.05 * stationary.displacementRate, 1e-9 * stationary.displacementRate);
}

TEST(FoilLifetime, NoEnergyOrNoIntensityGivesZeros) {
  FoilLifetimeBench bench;
  const FoilLifetime still = bench.Run(FoilSettings{}, 0, 1000);
  EXPECT_EQ(still.powerLost, 0);
  EXPECT_DOUBLE_EQ(still.temperature, 293);
  EXPECT_EQ(still.crossSection, 0);
  EXPECT_EQ(still.radiationLifetime, 0);
  EXPECT_EQ(still.sublimationLifetime, -2);  // shown as "INF"
  EXPECT_TRUE(AllFinite(still));

  for (const int structure : {0, 1, 2, 3}) {
    const FoilLifetime dark = bench.Run(FoilSettings{.FluxStructure = structure}, 50, 0);
    EXPECT_EQ(dark.beamPower, 0);
    EXPECT_EQ(dark.powerLost, 0);
    EXPECT_EQ(dark.particleFlux, 0);
    EXPECT_EQ(dark.displacementRate, 0);
    EXPECT_EQ(dark.radiationLifetime, 0);
    EXPECT_TRUE(AllFinite(dark)) << structure;
  }
}

TEST(FoilLifetime, GaussianWithoutSizeStopsAfterTheSpot) {
  FoilLifetimeBench bench;
  // A Gaussian spot with half sizes 0 has no sigma and hence no central flux, so the heating is
  // not computed and powerLost stays 0.
  const FoilLifetime r = bench.Run(FoilSettings{}, 50, 1000, 0);
  EXPECT_FALSE(r.spot.complete);
  EXPECT_EQ(r.spot.sigma, 0);
  EXPECT_EQ(r.powerLost, 0);
}

}  // namespace
}  // namespace zefa
