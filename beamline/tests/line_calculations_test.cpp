/*
 * Follows an ion along the line and checks its momentum, flight time, momentum acceptance and
 * charge stage at given blocks. A field element fixes the momentum, and matter behind it lowers
 * the energy step by step; with no field element the calculation starts from the energy given
 * behind the stripper. Blocks join one shared line in the order they are created, so that order is
 * part of each test. Some results also depend on global projectile, plot and option objects, which
 * the tests set and clear themselves.
 */
#include "beamline/line_calculations.h"

#include <gtest/gtest.h>

#include "beamline/optics_recalculation.h"
#include "beamline/tests/line_fixture.h"
#include "matter/residual_energy.h"
#include "beamline/transport_services.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::FixedMomentumDipole;
using testing::LineTest;

class LineCalculationsTest : public LineTest {
 protected:
  // The kind must create a class derived from BLOCK_Compound, because the cast is not checked.
  static BLOCK_Compound* AddMatter(int kind, double mgPerCm2) {
    auto* matter = static_cast<BLOCK_Compound*>(Add(kind));
    matter->SetThickness(mgPerCm2, kMgPerCm2);
    return matter;
  }

  const Creglage carbon_{6, 6, 6};
};

TEST_F(LineCalculationsTest, MomentumIsCarriedThroughMatter) {
  auto* dipole = new FixedMomentumDipole(3000);
  BLOCK* drift = AddDrift(1);
  BLOCK_Compound* wedge = AddMatter(kWedgeBlock, 100);
  BLOCK* material = Add(kMaterialBlock);
  EXPECT_DOUBLE_EQ(drift->Momentum(carbon_, -1, 0), 3000);
  // Momentum is the value on entering a block, so the wedge still sees 3000 and its loss first
  // shows at the material behind it.
  EXPECT_DOUBLE_EQ(wedge->Momentum(carbon_, -1, 0), 3000);
  const double atDipole = NucleusEnergyFromMomentum(carbon_, 3000, 0);
  const double behind = ResidualEnergyInCompound(carbon_, atDipole, *wedge);
  EXPECT_LT(behind, atDipole - 1);
  EXPECT_NEAR(material->Momentum(carbon_, -1, 0), NucleusMomentumFromEnergy(carbon_, behind, 0),
              1e-9);
  EXPECT_NEAR(wedge->EnergyAfter(carbon_, -1, 0), behind, 1e-9);

  // Upstream of the first field element: the downstream flag carries the dipole's
  // momentum back through the material itself.
  BLOCK_Compound* front =
      static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, nullptr, gStripperBlock));
  front->SetThickness(50, kMgPerCm2);
  // A negative thickness runs the energy loss backwards and gives the higher energy the ion had
  // before the layer.
  const double before = ResidualEnergy(carbon_, atDipole, *front, -front->MaterialThickness());
  EXPECT_GT(before, atDipole);
  EXPECT_NEAR(front->Momentum(carbon_, -1, 1), NucleusMomentumFromEnergy(carbon_, before, 0), 1e-9);
  // Without the flag: the given energy behind the stripper.
  EXPECT_NEAR(front->Momentum(carbon_, 200, 0), NucleusMomentumFromEnergy(carbon_, 200, 0), 1e-9);
  // Without the dipole nothing fixes the momentum any more, so the 200 given behind the stripper
  // is carried through the front layer and then the wedge.
  delete dipole;
  const double through =
      ResidualEnergyInCompound(carbon_, ResidualEnergyInCompound(carbon_, 200, *front), *wedge);
  EXPECT_NEAR(material->Momentum(carbon_, 200, 0), NucleusMomentumFromEnergy(carbon_, through, 0),
              1e-9);
  EXPECT_NEAR(EnergyAtBlock(carbon_, material, 200), through, 1e-9);
}

TEST_F(LineCalculationsTest, TimeOfFlightOfTenMetresAtHalfTheSpeedOfLight) {
  BLOCK* drift = AddDrift(10);
  double time = 0;
  const double energy = EnergyFromBeta(0.5);
  // 1000 cm / (0.5 x 29.979 cm/ns) = 66.7128 ns.
  EXPECT_NEAR(TimeOfFlight(carbon_, 0, time, energy, drift, nullptr, true), 66.7128, 1e-4);
  EXPECT_NEAR(time, 66.7128, 1e-4);

  Cproj beam(6, 6, 6, 100, 1, kPnA);  // 20 MHz: period 50 ns
  gProjectile = &beam;
  PlotOptions options;
  options.TimeAxisMode = 1;
  gPlotOptions = &options;
  // The time is folded into the 50 ns period, 66.7128 - 50 = 16.7128, and two periods are added
  // for the second argument, 2.
  EXPECT_NEAR(TimeOfFlight(carbon_, 2, time, energy, drift, nullptr, true), 16.7128 + 100, 1e-4);
  // The globals point to local objects and must be cleared before those go out of scope.
  gPlotOptions = nullptr;
  gProjectile = nullptr;

  std::array<double, 3> times{};
  BLOCK* second = AddDrift(10);
  TimeOfFlightSplit(carbon_, carbon_, 0, times, energy, EnergyFromBeta(0.25), drift, drift, nullptr, true);
  EXPECT_NEAR(times[0], 66.7128, 1e-4);
  // 10 m at a quarter of the speed of light takes twice as long as at half; the third entry is the
  // sum of the first two.
  EXPECT_NEAR(times[1], 133.4256, 1e-4);
  EXPECT_NEAR(times[2], 200.1385, 1e-4);
  // Zero energy means no velocity, so the absent marker is returned in place of an infinite time.
  EXPECT_EQ(TimeOfFlight(carbon_, 0, time, 0, drift, nullptr, true), kAbsentValue);
  double length = 0;
  const double between = TimeOfFlightBetween(carbon_, second, drift, length);
  // Going from the later block back to the earlier one makes both length and time negative; the 20
  // m span both drifts.
  EXPECT_DOUBLE_EQ(length, -20);
  EXPECT_LT(between, 0);
}

TEST_F(LineCalculationsTest, MomentumAcceptanceOfSlitsAtADispersion) {
  auto* dipole = new FixedMomentumDipole(3000);
  dipole->OwnMatrix()(kX, kDelta) = 20;  // mm/%
  dipole->X().slits.SetSymmetric(true, kSwapInverted);
  dipole->X().slits.SetHalfWidth(5, kSwapInverted);  // 10 mm wide
  dipole->Y().slits.Disable();
  // Brings the line's optics up to date after the matrix was written by hand.
  RecalculateOptics();
  // The full opening counts: 10 mm / 20 mm/% = 0.5 %.
  EXPECT_DOUBLE_EQ(MomentumAcceptance(), 0.5);  // %
  dipole->X().slits.Disable();
  // With no slit left to limit the beam, the default acceptance applies.
  EXPECT_DOUBLE_EQ(MomentumAcceptance(), DefaultAcceptance());
}

TEST_F(LineCalculationsTest, ProductionTargetsAndChargeSteps) {
  for (int i = 0; i < 5; ++i) {
    auto* layer = static_cast<BLOCK_Compound_CS*>(AddMatter(kMaterialBlock, 10));
    layer->SetProductionTarget(true);
  }
  // The index is one higher than the position passed to MatterBlockAt.
  EXPECT_EQ(MatterIndexOf(MatterBlockAt(4)), 5);
  EXPECT_EQ(LimitProductionTargets(), 4);
  // After the limit to four, position 3 no longer finds a block.
  EXPECT_EQ(MatterBlockAt(3), nullptr);
  AssignChargeStateSteps();
  // Matter alone, with no field element behind it, still counts as one stage.
  EXPECT_EQ(gOptions->ChargeStateStageCount(), 1);
  new FixedMomentumDipole(1000);
  AddDrift(1);
  new FixedMomentumDipole(1000);
  AssignChargeStateSteps();
  EXPECT_EQ(gOptions->ChargeStateStageCount(), 2);
  // The drift between the dipoles keeps the first dipole's stage 0; the second dipole opens stage
  // 1.
  EXPECT_EQ(static_cast<BLOCK_Optic*>(FindBlockOfKind(kDriftBlock, 1))->ChargeIndex(), 0);
  EXPECT_EQ(static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 2))->ChargeIndex(), 1);
  EXPECT_EQ(FieldElementIndex(FindBlockOfKind(kDipoleBlock, 2)), 1);
  // The options object is shared, so the stages must not carry over into other tests.
  gOptions->ChargeStateElectrons.clear();
}

}  // namespace
}  // namespace zefa
