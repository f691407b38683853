/*
 * Checks a table of three rows that follows the beam to the entrance, middle and exit of the
 * target, and the averages drawn from it. FillFusionTargetTable reads the global projectile and
 * target block and writes energies and fusion cross sections, leaving the de-excitation columns
 * alone. Under fusion-residue production it also gives the energy and charge of the residue behind
 * the target and stripper. FusionTargetAverage then reduces a column to one number; its tests
 * write the rows by hand. All of this works through globals, which the fixtures set up and clear.
 */
#include "deexcitation/fusion_target_table.h"

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "matter/charge_state_distribution.h"
#include "matter/residual_energy.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// 48Ca at 5 MeV/u on a lead target; the table is zeroed around each test.
class FusionTargetTable : public ::testing::Test {
 protected:
  void SetUp() override {
    gFusionTargetTable = {};
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    // Needs the target block created just above, as it writes into that block's material.
    SetTarget(1.0);
  }
  void TearDown() override {
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    gFusionTargetTable = {};
  }
  static void SetTarget(double thickness) {
    gTargetBlock->Material() = Compound(82, thickness, kMgPerCm2);
    // Must follow the assignment, which replaces the whole material and with it any mass set
    // earlier.
    gTargetBlock->Material().SetComponentMass(0, 208);
  }
  // Rows of (excitation energy, value) in the fusion column.
  static void SetRows(const double (&x)[3], const double (&value)[3]) {
    // Touches two columns only; the others keep the zeros from SetUp.
    for (int i = 0; i < 3; ++i) {
      gFusionTargetTable[i].ExcitationEnergy = x[i];
      gFusionTargetTable[i].FusionCS = value[i];
    }
  }

  Cproj beam_{20, 28, 20, 5.0, 1.0, kPnA};
};

TEST_F(FusionTargetTable, RowsFollowTheBeamThroughTheTarget) {
  // A marker in a column that the filling must not overwrite, read back at the end.
  gFusionTargetTable[1].FirstChanceFissionCS = 7;
  FillFusionTargetTable();
  const Compound& lead = gTargetBlock->Material();
  const double thickness = gTargetBlock->MaterialThickness();
  const double depths[] = {0, thickness / 2, thickness};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FusionTargetPoint& row = gFusionTargetTable[i];
    EXPECT_DOUBLE_EQ(row.BeamEnergy, ResidualEnergy(beam_, 5.0, lead, depths[i]));
    EXPECT_GT(row.CmEnergy, 0);
    EXPECT_DOUBLE_EQ(row.FusionCS, row.CaptureCS * row.FormationProbability);
    EXPECT_EQ(row.FormationProbability, 1.0);  // the option "P_CN" is off
  }
  EXPECT_LT(gFusionTargetTable[2].BeamEnergy, gFusionTargetTable[0].BeamEnergy);
  EXPECT_LT(gFusionTargetTable[2].ExcitationEnergy, gFusionTargetTable[1].ExcitationEnergy);
  EXPECT_LT(gFusionTargetTable[1].ExcitationEnergy, gFusionTargetTable[0].ExcitationEnergy);
  // Excitation is the centre-of-mass energy plus a Q value common to all rows, so Q cancels in the
  // difference.
  EXPECT_DOUBLE_EQ(gFusionTargetTable[0].ExcitationEnergy - gFusionTargetTable[2].ExcitationEnergy,
                   gFusionTargetTable[0].CmEnergy - gFusionTargetTable[2].CmEnergy);
  EXPECT_EQ(gFusionTargetTable[1].FirstChanceFissionCS, 7);  // the de-excitation columns are kept
}

TEST_F(FusionTargetTable, ZeroThicknessGivesEqualRows) {
  SetTarget(0);
  FillFusionTargetTable();
  const double fusion = gFusionTargetTable[0].FusionCS;
  // The tolerance below is relative; with no fusion at all it would shrink to zero and the test
  // would say nothing.
  ASSERT_GT(fusion, 0);
  EXPECT_NEAR(FusionTargetAverage(0), fusion, 1e-6 * fusion);
  // With equal energies in all rows there is no range to average over, and the middle row's energy
  // is returned.
  EXPECT_DOUBLE_EQ(FusionTargetAverage(10), gFusionTargetTable[1].ExcitationEnergy);
}

TEST_F(FusionTargetTable, Averages) {
  struct Case {
    const char* what;
    double x[3];
    double value[3];
    int selector;
    double expected;
  };
  // Selectors 0 to 2 average a column; adding 10 asks for the excitation energy weighted by that
  // column. Selectors 3 and 20 lie outside both groups and give -1. When the energies span only
  // 0.01 the largest value is taken: {1, 3, 2} gives 3, not the mean of 2. Without fusion both
  // kinds return 0 rather than dividing by a zero weight.
  const Case cases[] = {
      {"falling excitation, linear values", {30, 20, 10}, {30, 20, 10}, 0, 20.0},
      {"weighted by a flat cross section", {30, 20, 10}, {5, 5, 5}, 10, 20.0},
      {"nothing fuses", {30, 20, 10}, {0, 0, 0}, 0, 0},
      {"nothing fuses, weighted", {30, 20, 10}, {0, 0, 0}, 10, 0},
      {"flat excitation: the largest value", {20, 20.005, 20.01}, {1, 3, 2}, 0, 3},
      {"flat excitation: the middle energy", {20.01, 20.005, 20}, {1, 3, 2}, 10, 20.005},
      {"no Q value: the largest value", {kAbsentValue, kAbsentValue, kAbsentValue}, {4, 6, 5}, 0, 6},
      {"no Q value, weighted", {kAbsentValue, kAbsentValue, kAbsentValue}, {4, 6, 5}, 10, kAbsentValue},
      {"unknown column", {30, 20, 10}, {30, 20, 10}, 3, -1},
      {"unknown kind", {30, 20, 10}, {30, 20, 10}, 20, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRows(c.x, c.value);
    EXPECT_NEAR(FusionTargetAverage(c.selector), c.expected, 1e-6);
  }
}

TEST_F(FusionTargetTable, OnlyTheEntranceFuses) {
  // One row of three carries cross section, so the average must lie strictly between 0 and 12, and
  // the weighted energy above the middle row's 20.
  SetRows({30, 20, 10}, {12, 0, 0});
  const double average = FusionTargetAverage(0);
  EXPECT_GT(average, 0);
  EXPECT_LT(average, 12);
  EXPECT_GT(FusionTargetAverage(10), 20);  // weighted towards the entrance
}

TEST_F(FusionTargetTable, SelectorPicksTheColumn) {
  // The fusion column is zeroed so that a selector reading it by mistake would give 0 instead of 4
  // or 2.
  SetRows({30, 20, 10}, {0, 0, 0});
  for (FusionTargetPoint& row : gFusionTargetTable) {
    row.FirstChanceFissionCS = 4;
    row.BreakupCS = 2;
  }
  EXPECT_NEAR(FusionTargetAverage(1), 4, 1e-9);
  EXPECT_NEAR(FusionTargetAverage(2), 2, 1e-9);
  EXPECT_NEAR(FusionTargetAverage(11), 20, 1e-9);
}

// The setting fragment 254No from 48Ca + 208Pb under fusion-residue production.
class FusionResidueColumns : public FusionTargetTable {
 protected:
  void SetUp() override {
    // The base fixture comes first here and last in TearDown, so the beam and target exist for as
    // long as the residue settings do.
    FusionTargetTable::SetUp();
    savedMechanism_ = gOptions->MainMechanism;
    gOptions->MainMechanism = kFusionResidue;
    gSettingNucleus = &nobelium_;
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    // A stripper of zero thickness, so the residue sees only the target unless a test sets
    // another.
    SetStripper(0);
  }
  void TearDown() override {
    delete gStripperBlock;
    gStripperBlock = nullptr;
    gSettingNucleus = nullptr;
    gOptions->MainMechanism = savedMechanism_;
    FusionTargetTable::TearDown();
  }
  static void SetStripper(double thickness) { gStripperBlock->Material() = Compound(6, thickness, kMgPerCm2); }
  // Velocity of the fused system as a fraction of the beam's, from momentum conservation. With
  // masses near 48 and 208 it is about 0.19; energy per nucleon goes with its square, so 5 MeV/u
  // becomes roughly 0.18.
  double FullFusionShare() const {
    const double Mp = beam_.GetNuclearMass();
    return Mp / (Mp + gTargetBlock->Material().GetComponent(0).GetAtomicMass());
  }

  // 48Ca and 208Pb fuse to Z 102 and N 154; this is that nucleus after losing two neutrons.
  Creglage nobelium_{102, 152};
  int savedMechanism_ = 0;
};

TEST_F(FusionResidueColumns, ResidueLeavesThroughTheRestOfTheTarget) {
  gFusionTargetTable[2].EvaporationCS = 3;
  FillFusionTargetTable();
  const Compound& lead = gTargetBlock->Material();
  const double v2 = FullFusionShare() * FullFusionShare();
  // Lead still ahead of a residue formed at the entrance, middle and exit of the 1 mg/cm2 target.
  const double rest[] = {1.0, 0.5, 0.0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FusionTargetPoint& row = gFusionTargetTable[i];
    const double energy = ResidualEnergy(nobelium_, row.BeamEnergy * v2, lead, rest[i]);
    EXPECT_NEAR(row.ResidueEnergy, energy, 1e-9 * energy);
    EXPECT_NEAR(row.ResidueCharge, ChargeStateDistribution(nobelium_, energy, lead, false), 1e-9);
  }
  // Formed at the exit with no stripper in place, this residue loses nothing, so its energy is
  // exactly the fusion value.
  EXPECT_DOUBLE_EQ(gFusionTargetTable[2].ResidueEnergy, gFusionTargetTable[2].BeamEnergy * v2);
  EXPECT_EQ(gFusionTargetTable[2].EvaporationCS, 3);
}

TEST_F(FusionResidueColumns, StripperSlowsTheResidueAndSetsItsCharge) {
  SetStripper(0.02);
  FillFusionTargetTable();
  const Compound& carbon = gStripperBlock->Material();
  const double v2 = FullFusionShare() * FullFusionShare();
  // The exit row has no lead left to cross, which leaves the carbon as the only cause of energy
  // loss.
  const FusionTargetPoint& exit = gFusionTargetTable[2];
  const double energy = ResidualEnergy(nobelium_, exit.BeamEnergy * v2, carbon, 0.02);
  EXPECT_NEAR(exit.ResidueEnergy, energy, 1e-9 * energy);
  EXPECT_LT(exit.ResidueEnergy, exit.BeamEnergy * v2);
  // The charge is that of the last material crossed, carbon here, at the energy left after it.
  EXPECT_NEAR(exit.ResidueCharge, ChargeStateDistribution(nobelium_, energy, carbon, false), 1e-9);
}

TEST_F(FusionResidueColumns, ThinTargetNeverRaisesTheResidueEnergy) {
  SetTarget(1e-5);
  // Recognisable values in a shared array, set before the filling so that any overwriting shows.
  gChargeStateFractions.fill(0.25);
  FillFusionTargetTable();
  const double v2 = FullFusionShare() * FullFusionShare();
  for (const FusionTargetPoint& row : gFusionTargetTable) {
    // Equality is allowed, since the loss in so thin a layer may vanish in rounding.
    EXPECT_LE(row.ResidueEnergy, row.BeamEnergy * v2);
    EXPECT_NEAR(row.ResidueEnergy / gFusionTargetTable[0].ResidueEnergy, 1.0, 1e-4);
  }
  EXPECT_EQ(gChargeStateFractions[5], 0.25);  // the caller's charge fractions are kept
}

}  // namespace
}  // namespace zefa
