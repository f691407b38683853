/*
 * Checks a chain of solenoid coils that share one axis: their offsets, the matrix up to a given
 * position and a ray stepped through the field. UpdateOffsets places the coils one after another
 * and must run after a coil has changed, because matrices and rays work from the positions it
 * derives. The ray tests write each quantity into its own distribution, where the point index
 * stands for the distance travelled.
 */
#include "beamline/twin_solenoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "beamline/tests/matrix_expectations.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

using testing::ExpectMatrixNear;

class TwinSolenoidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second coil is 1.0 long with its field reversed, so the chain measures 0.5944 + 1.0 =
    // 1.5944. The third coil adds no length.
    system_.coils[1].enabled = true;
    system_.coils[1].polarity = -1;
    system_.coils[1].firstHalf = system_.coils[1].secondHalf = 0.5;
    system_.UpdateOffsets();
  }
  G_twinsol system_;
};

TEST_F(TwinSolenoidTest, OffsetsFollowTheEnabledCoils) {
  EXPECT_DOUBLE_EQ(system_.coils[0].offset, 0);
  EXPECT_DOUBLE_EQ(system_.coils[1].offset, 0.5944);
  EXPECT_DOUBLE_EQ(system_.coils[2].offset, 1.5944);
  EXPECT_DOUBLE_EQ(system_.TotalLength(), 1.5944);
  EXPECT_DOUBLE_EQ(system_.coils[1].CoilStart(true), 0.5944 + 0.5 - 0.2972);
  EXPECT_DOUBLE_EQ(system_.absorberPosition, 0.5944);
  EXPECT_EQ(system_.chargeDifference, 0);
  G_twinsol copy;
  copy.coils[1].firstHalf = 0.5;
  copy.Assign(system_);
  EXPECT_EQ(copy.coils[1].polarity, -1);
  EXPECT_DOUBLE_EQ(copy.coils[2].offset, 1.5944);
}

TEST_F(TwinSolenoidTest, MatrixUpToChainsTheCoils) {
  const OPTICAL_MATRIX first = system_.CoilMatrix(0);
  const OPTICAL_MATRIX second = system_.CoilMatrix(1);
  // The coil met first stands on the right.
  const MATRIX whole = MATRIX::Multiply(second, first);
  ExpectMatrixNear(system_.MatrixUpTo(-1), whole, 1e-12);
  // At position 0 nothing has been passed, so the result is exactly the identity, with no
  // tolerance.
  ExpectMatrixNear(system_.MatrixUpTo(0), OPTICAL_MATRIX(), 0);
  ExpectMatrixNear(system_.MatrixUpTo(0.5944), first, 1e-12);
  // Past the last coil the rest is a drift: 2.0944 - 1.5944 = 0.5.
  ExpectMatrixNear(system_.MatrixUpTo(2.0944), MATRIX::Multiply(DriftMatrix(0.5), whole), 1e-12);
  // Inside the second coil's leading drift.
  ExpectMatrixNear(system_.MatrixUpTo(0.5944 + 0.1), MATRIX::Multiply(DriftMatrix(0.1), first), 1e-12);
}

class TwinSolenoidRayTest : public TwinSolenoidTest {
 protected:
  static constexpr int kPoints = 20;
  void SetUp() override {
    TwinSolenoidTest::SetUp();
    // Twenty intervals hold 21 points, index 0 being the start. The storage owns the
    // distributions; the tracer gets bare pointers that are valid as long as the fixture.
    for (auto& d : storage_) d = std::make_unique<distribution>(0.0, 1.0, kPoints);
    for (int i = 0; i < 8; ++i) outputs_[i] = storage_[i].get();
    system_.step = 0.004;  // 20 x 20 steps of 4 mm: 1.6 m
    system_.rayStart[kX] = 5;
    system_.rayStart[kA] = 10;
  }
  double At(int output, int i) { return storage_[output]->GetValue(i); }

  std::array<std::unique_ptr<distribution>, 8> storage_;
  std::array<distribution*, 8> outputs_{};
};

TEST_F(TwinSolenoidRayTest, WithoutFieldTheRayIsStraight) {
  for (o_solenoid& coil : system_.coils) coil.peakField = 0;
  system_.UpdateOffsets();
  ASSERT_EQ(system_.TraceRay(outputs_), 1);
  const double beta = BetaFromEnergy(10);
  for (int i = 0; i <= kPoints; ++i) {
    const double z = i * 20 * 0.004;
    // Positions are in mm and z in m, hence the 1000; 10 mrad is tan(0.01). At the last point, z =
    // 1.6, x is about 21 mm.
    EXPECT_NEAR(At(0, i), 5 + std::tan(0.01) * z * 1000, 1e-9) << i;
    EXPECT_NEAR(At(1, i), 10, 1e-9);
    EXPECT_NEAR(At(2, i), 0, 1e-12);
    EXPECT_NEAR(At(4, i), beta, 1e-12);
    EXPECT_DOUBLE_EQ(At(7, i), 0);
  }
}

TEST_F(TwinSolenoidRayTest, MagneticFieldKeepsTheSpeedAndTurnsTheRay) {
  ASSERT_EQ(system_.TraceRay(outputs_), 1);
  const double beta = BetaFromEnergy(10);
  for (int i = 0; i <= kPoints; ++i) EXPECT_NEAR(At(4, i) / beta, 1.0, 1e-6) << i;
  // The field rotates the ray out of the horizontal plane.
  EXPECT_GT(std::fabs(At(2, kPoints)), 0.1);
  // Point 5 lies at 5 * 20 * 0.004 = 0.4 m, before the first coil ends at 0.5944.
  EXPECT_GT(At(7, 5), 1.0);  // inside the first coil
}

TEST_F(TwinSolenoidRayTest, LeavingTheElectrodeGapEndsTheTrace) {
  system_.coils[1].electrode.on = true;
  system_.rayStart[kX] = 0;
  system_.rayStart[kA] = 0;
  // A ray on the axis runs inside the inner electrode radius. The gap code -777 is multiplied by
  // the coil's number counted from 1, so the second coil returns -1554.
  EXPECT_EQ(system_.TraceRay(outputs_), -777 * 2);
}

}  // namespace
}  // namespace zefa
