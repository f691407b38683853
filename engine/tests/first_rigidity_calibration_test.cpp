/*
 * Checks two inverse calculations, the beam energy and the target thickness that leave a wanted
 * energy behind the target, by sending each answer forward through ResidualEnergy. The fixture
 * sets the dipole for 80 MeV/u at charge 6 and points the global projectile at its own beam, which
 * the calculations then use. The edge cases change the target, beam and dipole in turn, each on
 * top of the last.
 */
#include "engine/first_rigidity_calibration.h"

#include <gtest/gtest.h>

#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"

namespace zefa {
namespace {

using testing::LineTest;

// 12C at 100 MeV/u on 500 mg/cm2 of beryllium; the first dipole selects 80 MeV/u
// for the fully stripped beam.
class FirstRigidityCalibrationTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gTargetBlock->Material().SetThickness(500, kMgPerCm2);
    dipole_ = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole_->SetField(BrhoFromEnergy(kSelected, beam_.GetMassWithCharge(6), 6));
    saved_ = gProjectile;
    gProjectile = &beam_;
  }
  void TearDown() override {
    // The global must stop pointing at beam_ before the fixture that owns it is destroyed.
    gProjectile = saved_;
    LineTest::TearDown();
  }
  static constexpr double kSelected = 80;
  Cproj beam_{6, 6, 6, 100, 1, 0};
  Cproj* saved_ = nullptr;
  BLOCK_D* dipole_ = nullptr;
};

TEST_F(FirstRigidityCalibrationTest, BothAnswersLeaveTheSelectedEnergyBehindTheTarget) {
  ASSERT_NEAR(EnergyAtFirstRigidity(6), kSelected, 1e-9);
  const Compound& target = gTargetBlock->Material();
  const double energy = BeamEnergyFromFirstRigidity(6);
  EXPECT_GT(energy, kSelected);
  EXPECT_NEAR(ResidualEnergy(beam_, energy, target, gTargetBlock->MaterialThickness()), kSelected, 1e-4);
  const double thickness = TargetThicknessFromFirstRigidity(6);
  EXPECT_GT(thickness, 0);
  EXPECT_NEAR(ResidualEnergy(beam_, beam_.GetEnergy(), target, thickness), kSelected, 1e-4);
  EXPECT_LT(EnergyAtFirstRigidity(5), kSelected) << "a lower charge state at the same rigidity is slower";
}

TEST_F(FirstRigidityCalibrationTest, EdgeCasesOfTargetAndLine) {
  gTargetBlock->Material().SetThickness(0, kMgPerCm2);
  EXPECT_NEAR(BeamEnergyFromFirstRigidity(6), kSelected, 1e-6 * kSelected);
  beam_.SetEnergy(70);
  EXPECT_EQ(TargetThicknessFromFirstRigidity(6), -1) << "no target speeds the beam up";
  // With the dipole off there is no rigidity to calibrate against, and 0 reports that. This step
  // comes last because the checks above need the dipole.
  dipole_->SetEnabled(false);
  EXPECT_EQ(EnergyAtFirstRigidity(6), 0);
  EXPECT_EQ(BeamEnergyFromFirstRigidity(6), 0);
}

}  // namespace
}  // namespace zefa
