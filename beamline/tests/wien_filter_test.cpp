/*
 * Checks a block that selects one velocity with crossed fields, the selected beta being E / (B c).
 * The tests add a Wien block through the fixture, set its fields or keep mode, and mostly call
 * Tune with the momentum that setting_ has at a wanted beta. They then read back the fields, the
 * rigidity and the dispersion element of the block's own matrix. Where that element matters,
 * UpdateDispersion or RecomputeMatrices runs before it is read.
 */
#include "beamline/wien_filter_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/tests/block_kind_fixture.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::PlaneDeterminant;
using WienFilterTest = BlockKindTest;

TEST_F(WienFilterTest, DefaultsSelectTheirVelocity) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  EXPECT_DOUBLE_EQ(wien->SelectedBeta(), 0.0333564095198152);
  EXPECT_DOUBLE_EQ(wien->GetLength(), 10.0);
  EXPECT_DOUBLE_EQ(wien->EffectiveLengthFactor(), 0.6);
  EXPECT_NEAR(wien->Momentum(setting_, -1, 0), NucleusMomentumFromBeta(setting_, 0.0333564095198152, 0), 1e-9);
  wien->SetLengthMode(kElementMethod);
  EXPECT_DOUBLE_EQ(wien->EffectiveLengthFactor(), 1.0);
}

// E in kV/m, B in gauss.
TEST_F(WienFilterTest, TuneKeepsTheChosenField) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  wien->SetElectricField(100);
  wien->Tune(NucleusMomentumFromBeta(setting_, 0.1, 0));
  // With E held at 100 kV/m, B is E / (beta c): 1e5 V/m / (0.1 * 2.998e8 m/s) = 3.33564e-3 T, or
  // 33.3564 gauss.
  EXPECT_NEAR(wien->MagneticField(), 33.3564, 1e-4);
  EXPECT_NEAR(wien->SelectedBeta(), 0.1, 1e-9);
  EXPECT_NEAR(wien->MainField(), BrhoFromBeta(0.1, setting_.GetMassWithCharge(6), 6), 1e-12);

  wien->SetKeepMode(kKeepMagnetic);
  wien->Tune(NucleusMomentumFromBeta(setting_, 0.05, 0));
  // B stays at 33.3564 gauss, so E follows beta: going from 0.1 to 0.05 halves 100 kV/m to 50.
  EXPECT_NEAR(wien->ElectricField(), 50, 1e-9);
  EXPECT_NEAR(wien->SelectedBeta(), 0.05, 1e-12);

  wien->SetKeepMode(kKeepDispersion);  // the dispersion stays as it was
  const double before = wien->UpdateDispersion();
  // Dispersion goes as E / (Brho * beta), so holding it from beta 0.05 to 0.08 takes an E about
  // 1.6 squared times larger, with B moving too.
  wien->Tune(NucleusMomentumFromBeta(setting_, 0.08, 0));
  EXPECT_NEAR(wien->SelectedBeta(), 0.08, 1e-12);
  EXPECT_NEAR(wien->UpdateDispersion(), before, 1e-9 * before);
}

// A setting fragment stopped before the filter (momentum 0) leaves both fields, whichever it keeps.
TEST_F(WienFilterTest, TuneForAStoppedFragmentLeavesTheFields) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  wien->SetElectricField(100);
  wien->SetMagneticField(40);
  for (const int keep : {kKeepElectric, kKeepMagnetic, kKeepDispersion}) {
    wien->SetKeepMode(keep);
    wien->Tune(0);
    EXPECT_EQ(wien->ElectricField(), 100) << keep;
    EXPECT_EQ(wien->MagneticField(), 40) << keep;
  }
}

TEST_F(WienFilterTest, NoFieldOrTooFastSelectsNothing) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  // A field this weak counts as none: beta and rigidity read 0, and Momentum gives the previous
  // enabled block's value.
  wien->SetMagneticField(1e-6);
  EXPECT_EQ(wien->SelectedBeta(), 0);
  EXPECT_EQ(wien->MainField(), 0);
  EXPECT_DOUBLE_EQ(wien->Momentum(setting_, 400, 0), wien->PrevEnabled()->Momentum(setting_, 400, 0));
  wien->SetMagneticField(1);
  // 1000 kV/m over 1 gauss is 1e10 m/s, about 33 times the speed of light, so beta is held at 1
  // and MainField gives -777 instead of a rigidity.
  wien->SetElectricField(1000);
  EXPECT_EQ(wien->SelectedBeta(), 1);
  EXPECT_EQ(wien->MainField(), -777);
}

TEST_F(WienFilterTest, DispersionGoesIntoTheSelectionPlane) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  wien->SetElectricField(100);
  wien->Tune(NucleusMomentumFromBeta(setting_, 0.1, 0));
  // This leftover in the x row shows that UpdateDispersion clears the other plane as well as
  // writing the y row.
  wien->OwnMatrix()(kX, kDelta) = 3;
  const double d = wien->UpdateDispersion();  // mm/%
  EXPECT_NEAR(d, 0.00048139 * 100 / (wien->MainField() * 0.1), 1e-12);
  EXPECT_DOUBLE_EQ(wien->OwnMatrix()(kY, kDelta), d);
  EXPECT_EQ(wien->OwnMatrix()(kX, kDelta), 0);
  EXPECT_NEAR(wien->PositionForBeta(0.101), d * 1.0, 1e-9);  // 1 % faster
  wien->OwnMatrix()(kY, kDelta) = 0;
  wien->RestoreDispersion();
  EXPECT_DOUBLE_EQ(wien->OwnMatrix()(kY, kDelta), d);
  EXPECT_NEAR(wien->DispersionFor(setting_.GetMassWithCharge(6), 6, false), d, 1e-12);
}

TEST_F(WienFilterTest, ARestoreAfterATunePutsBothFieldsAndTheDispersionBack) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  for (const int keep : {kKeepElectric, kKeepMagnetic, kKeepDispersion}) {
    wien->SetKeepMode(keep);
    wien->SetElectricField(100);
    wien->Tune(NucleusMomentumFromBeta(setting_, 0.1, 0));
    wien->UpdateDispersion();
    // Read after Tune, because a mode that does not keep E may have moved it off the 100 set
    // above.
    const double electric = wien->ElectricField();
    const double magnetic = wien->MagneticField();
    // This must be a copy, since the second tune and update change the block's own matrix.
    const OPTICAL_MATRIX own = wien->OwnMatrix();
    // The cache call has to precede the second Tune, as RestoreField returns to the state held
    // here.
    wien->CacheMainField();
    wien->Tune(NucleusMomentumFromBeta(setting_, 0.06, 0));
    wien->UpdateDispersion();
    wien->RestoreField();
    EXPECT_EQ(wien->ElectricField(), electric) << keep;
    EXPECT_EQ(wien->MagneticField(), magnetic) << keep;
    EXPECT_NEAR(wien->SelectedBeta(), 0.1, 1e-12) << keep;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_EQ(wien->OwnMatrix()(i, j), own(i, j)) << keep << " " << i << j;
  }
}

TEST_F(WienFilterTest, MatrixAndCalibratedCoefficient) {
  auto* wien = static_cast<BLOCK_Wien*>(Add(kWienBlock));
  wien->SetElectricField(3000);
  wien->Tune(NucleusMomentumFromBeta(setting_, 0.1, 0));
  // The 5 is a marker: it survives only if the refused call leaves the matrix untouched.
  wien->OwnMatrix()(kX, kX) = 5;
  EXPECT_FALSE(wien->RecomputeMatrices(0));  // never without the check flag
  EXPECT_EQ(wien->OwnMatrix()(kX, kX), 5);
  ASSERT_TRUE(wien->RecomputeMatrices(1));
  const OPTICAL_MATRIX& m = wien->OwnMatrix();
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
  EXPECT_NEAR(PlaneDeterminant(m, 1), 1, 1e-9);
  // The effective length is 10 m * 0.6 = 6 m, over which 1 mrad shifts a ray by 6 mm, or 0.6 cm.
  EXPECT_DOUBLE_EQ(m(kX, kA), 0.1 * 10.0 * 0.6);  // cm/mrad
  EXPECT_LT(m(kY, kDelta), 0);
  // The recalibrated coefficient reproduces the matrix's dispersion in mm/%.
  EXPECT_NEAR(wien->UpdateDispersion(), 10 * m(kY, kDelta), 1e-9);
  EXPECT_LT(wien->EstimateDispersionCoefficient(), 0);
  wien->SetBending(1);
  EXPECT_GT(wien->EstimateDispersionCoefficient(), 0);
}

}  // namespace
}  // namespace zefa
