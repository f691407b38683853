/*
 * Checks the energy kick, timing, settings and transit time factor of the buncher. EnergyKick
 * takes an ion through the drift before the gap, the gap and the drift after it, and leaves the
 * exit time and, on request, profiles in the block for later reading. Negative return values are
 * codes for ions that cannot be followed, so a caller has to test for them before using the result
 * as an energy.
 */
#include "beamline/rf_buncher_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/tests/block_kind_fixture.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using RfBuncherTest = BlockKindTest;

// Energies MeV/u, voltage kV, times ns.
TEST_F(RfBuncherTest, ThinGapGainsTheFullVoltageAtTheCrest) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  // In so short a gap the phase hardly moves during the crossing, so the ion gains charge times
  // voltage: 6 x 500 kV = 3 MeV, divided by the ion mass for MeV/u.
  buncher->SetGap(1e-6);
  Creglage carbon = setting_;
  const double after = buncher->EnergyKick(carbon, 50, 0);  // phase 90 deg at the gap
  EXPECT_NEAR(after - 50, 6 * 500 * 1e-3 / carbon.GetIonMass(), 1e-9);
  // The opposite phase decelerates by as much.
  buncher->phaseShift = -90;
  EXPECT_NEAR(buncher->EnergyKick(carbon, 50, 0) - 50, -6 * 500 * 1e-3 / carbon.GetIonMass(), 1e-9);
  EXPECT_EQ(buncher->EnergyKick(carbon, 0.5e-4, 0), -776);
}

TEST_F(RfBuncherTest, ProfilesAndExitTime) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  buncher->SetDistanceBefore(1.0);
  buncher->SetDistanceAfter(0.5);
  buncher->frequencyMode = 1;
  Creglage carbon = setting_;
  const double plain = buncher->EnergyKick(carbon, 20, 10);
  EXPECT_EQ(buncher->TimeProfile(), nullptr);  // profiles only when asked for
  const double plainExit = buncher->ExitTime();
  // Recording the profiles must not change the result or the exit time.
  const double energy = buncher->EnergyKick(carbon, 20, 10, true);
  EXPECT_DOUBLE_EQ(energy, plain);
  EXPECT_DOUBLE_EQ(buncher->ExitTime(), plainExit);
  ASSERT_NE(buncher->TimeProfile(), nullptr);
  // n is the last valid index, not the number of points. Point 0 lies at the gap entrance, 1 m
  // after the start, and point n at its exit, from where 0.5 m remain at the new energy.
  const int n = buncher->TimeProfile()->GetN();
  EXPECT_DOUBLE_EQ(buncher->EnergyProfile()->GetValue(n), energy);
  const double beta = BetaFromEnergy(20);
  EXPECT_NEAR(buncher->TimeProfile()->GetValue(0), 10 + 1.0 / beta * kInverseSpeedOfLightNsPerM, 1e-9);
  EXPECT_NEAR(buncher->ExitTime(),
              buncher->TimeProfile()->GetValue(n) + 0.5 / BetaFromEnergy(energy) * kInverseSpeedOfLightNsPerM,
              1e-9);
  // A gap far too strong for the ion stops it inside.
  buncher->phaseShift = -90;
  buncher->SetVoltage(1e6);
  EXPECT_EQ(buncher->EnergyKick(carbon, 0.01, 0), -777);
}

TEST_F(RfBuncherTest, SettingsAndLength) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  EXPECT_DOUBLE_EQ(buncher->GetLength(), 0.2);
  EXPECT_DOUBLE_EQ(buncher->EffectiveLengthFactor(), 1.0);
  // 500 kV over the 0.2 m gap. In field mode the field is held instead, so a gap of 0.1 m gives
  // 2500 x 0.1 = 250 kV below.
  EXPECT_DOUBLE_EQ(buncher->Field(), 2500);  // kV/m
  buncher->SetElectricField(1);  // no effect in voltage mode
  EXPECT_DOUBLE_EQ(buncher->Field(), 2500);
  buncher->SetVoltageMode(0);
  buncher->SetVoltage(1);  // no effect in field mode
  EXPECT_DOUBLE_EQ(buncher->Voltage(), 500);
  buncher->SetDistanceBefore(0.3);
  buncher->SetGap(0.1);
  EXPECT_DOUBLE_EQ(buncher->GetLength(), 0.4);
  EXPECT_DOUBLE_EQ(buncher->OwnMatrix()(kX, kA), 0.4);  // mm/mrad per m
  EXPECT_DOUBLE_EQ(buncher->Voltage(), 250);

  Cproj beam(6, 6, 6, 100, 1, 0);
  Cproj* saved = gProjectile;
  gProjectile = &beam;
  EXPECT_DOUBLE_EQ(buncher->Frequency(), 20);
  buncher->frequencyMode = 1;
  EXPECT_DOUBLE_EQ(buncher->Frequency(), 97);
  // The global points to a local object, so it must be put back before the test ends.
  gProjectile = saved;

  buncher->ttfMode = 0;
  // A speed of 1.5 cm/ns lies just below the range of the fit, where the factor is 1.
  EXPECT_DOUBLE_EQ(buncher->TransitTimeFactor(EnergyFromBeta(1.5 / 29.9792458)), 1.0);
}

// The calculated factor: the gap's fit in the speed u (cm/ns) from 1.517 to 28.49, 1 outside, and never above 1.
TEST_F(RfBuncherTest, CalculatedTransitTimeFactorStaysAtMostOne) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  buncher->ttfMode = 0;
  const struct {
    double u, factor;
  } pinned[] = {{1.52, -0.359751959}, {2, 0.405176336}, {3, 0.989942501}, {5, 0.692223125}, {7, 0.418867101},
                {3.2, 1}, {10, 1}, {28.4, 1}};
  // The factor may be negative, as at 1.52; only the upper side is bounded. The speeds 3.2, 10 and
  // 28.4 lie inside the range and show the limit at 1.
  for (const auto& p : pinned)
    EXPECT_NEAR(buncher->TransitTimeFactor(EnergyFromBeta(p.u / 29.9792458)), p.factor, 1e-8) << p.u;
  for (double e = 1; e <= 1000; e *= 1.01) EXPECT_LE(buncher->TransitTimeFactor(e), 1.0) << e << " MeV/u";
}

}  // namespace
}  // namespace zefa
