/*
 * Checks the data behind the foil plots: radiation-damage curves over beam intensity, sublimation
 * lifetimes over emissivity and beam density, and the text notes. Selected points are recomputed
 * with the functions of foil_physics, so a scan has to agree with the single-value formulas. The x
 * axes are logarithmic in puA/cm2, and the sublimation values are logarithms too, with -30 marking
 * a point without a lifetime.
 */
#include "tools/setup/foil_scans.h"

#include <gtest/gtest.h>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_pulse_plan.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

class FoilScansTest : public ::testing::Test {
 protected:
  FoilSettings settings_;
  Compound foil_{6, 100, kMgPerCm2};
  Celement carbon_{6, 6, 6};
};

TEST_F(FoilScansTest, RadiationDamageDrawsTheReferenceBeamsAndAnotherBeam) {
  const FoilDamageScan reference = ScanRadiationDamage(settings_, Cproj(18, 22, 18, 50, 1000, kPnA), foil_, carbon_);
  // Argon is already one of the five reference beams and adds no curve; uranium is not and becomes
  // the sixth, at index 5.
  ASSERT_EQ(reference.curves.size(), 5u);
  EXPECT_EQ(reference.curves[2].name, "40Ar");
  const FoilDamageScan other = ScanRadiationDamage(settings_, Cproj(92, 146, 92, 50, 1000, kPnA), foil_, carbon_);
  ASSERT_EQ(other.curves.size(), 6u);
  EXPECT_EQ(other.curves[5].name, "238U");
  const distribution& lifetime = *other.curves[5].lifetime;
  EXPECT_EQ(lifetime.GetN(), 60);
  EXPECT_DOUBLE_EQ(lifetime.GetXmin(), -1);
  EXPECT_DOUBLE_EQ(lifetime.GetXmax(), 6);
  // Point 30 is 10^2.5 puA/cm2: its temperature and lifetime by the formulas.
  Cproj uranium(92, 146, 92, 50, std::pow(10.0, 2.5) * 1000, kPnA);
  const double lost = PowerLostInFoil(uranium, 50, foil_, uranium.GetIntensity(kKilowatt) * 1000);
  const double T = StationaryTemperature(lost, 0.8, 293);
  EXPECT_NEAR(other.curves[5].temperature->GetValue(30), T, 1e-9 * T);
  // The intensity stands for one square centimetre, so particles per second serve directly as the
  // flux.
  const double kd = uranium.GetIntensity(kPps) * DisplacementCrossSection(uranium, 50, carbon_, 25);
  const double tau = RadiationDamageK1(settings_, 92) * std::pow(kd, -1.25) * std::exp(-870 / T);
  EXPECT_NEAR(lifetime.GetValue(30), tau, 1e-9 * tau);
}

TEST_F(FoilScansTest, HotPointsDoNotWidenTheTemperatureAxis) {
  const FoilDamageScan scan = ScanRadiationDamage(settings_, Cproj(18, 22, 18, 50, 1000, kPnA), foil_, carbon_);
  double hottest = 0;
  for (const FoilDamageCurve& curve : scan.curves) hottest = std::max(hottest, curve.temperature->MaxValue());
  // Some points do reach 7000 K, which gives the bound on temperatureHigh below its meaning: such
  // points are left out of the axis range.
  EXPECT_GE(hottest, 7000);
  EXPECT_LT(scan.temperatureHigh, 7000);
  EXPECT_GE(scan.temperatureLow, 293);
  EXPECT_GT(scan.lifetimeHigh, scan.lifetimeLow);
}

TEST_F(FoilScansTest, SublimationScansHoldLogarithmsAndMarkTheEnds) {
  const double flux = 10;  // puA/cm2
  const double lost = 20;  // W/cm2
  settings_.epsilon = 0.37;
  const FoilSublimationScans scans = ScanStationarySublimation(settings_, foil_, lost, flux);
  // The emissivity scan runs through other emissivities, yet the caller's setting has to survive
  // it.
  EXPECT_DOUBLE_EQ(settings_.epsilon, 0.37);
  EXPECT_EQ(scans.emissivity->GetN(), 50);
  EXPECT_EQ(scans.density->GetN(), 256);
  const distribution& density = *scans.density;
  EXPECT_EQ(density.GetValue(0), -30);  // 0.01 puA/cm2 sublimates nothing
  distribution history(0.0, 1.0, 256);
  // The power lost grows with the flux: 20 / 10 = 2 W per puA, hence 2e6 W/cm2 at the last point,
  // 10^6 puA/cm2.
  const double atTop = StationarySublimationLifetime(settings_, foil_, history, 1e6 * lost / flux);
  ASSERT_GT(atTop, 1e-30);
  EXPECT_NEAR(density.GetValue(256), std::log10(atTop), 1e-12);
  EXPECT_LE(scans.xHigh, 6);
  EXPECT_GT(scans.xLow, -2);
  // More current, shorter life.
  for (int i = 1; i <= 256; ++i)
    if (density.GetValue(i - 1) != -30) {
      EXPECT_LE(density.GetValue(i), density.GetValue(i - 1) + 1e-9) << i;
    }
  // No flux: nothing sublimates, nothing is divided by zero.
  const FoilSublimationScans none = ScanStationarySublimation(settings_, foil_, 0, 0);
  EXPECT_EQ(none.density->GetValue(256), -30);
}

TEST_F(FoilScansTest, Notes) {
  FoilPulse pulse;
  pulse.ratio = 0.05;
  pulse.length = 0.01;
  pulse.rate = 5;
  // Length and rate are set in the pulse, but the note leaves them out for a stationary beam.
  EXPECT_EQ(FoilStructureNote(settings_, pulse), "Left plot:   Stationary beam;   On-off Ratio=5.00%    ");
  settings_.FluxStructure = kFoilPulsedBeam;
  EXPECT_EQ(FoilStructureNote(settings_, pulse),
            "Left plot:   Pulsed beam;   On-off Ratio=5.00%    Red.PulseLength=0.01sec;   Reduc.Rate=5sec$-1$");
  EXPECT_EQ(FoilDamageConstantsNote(settings_, 14.18),
            "epsilon=0.80      Displacement Energy=25.0      k1_reduced=14.2    k2=870.0");
  // rfind from position 0 tests for a prefix; the foil's own description follows it and is not
  // compared.
  EXPECT_EQ(FoilEnergyNote(50, foil_).rfind("Projectile Energy: 50.00 MeV/u       Foil: ", 0), 0u);
}

}  // namespace
}  // namespace zefa
