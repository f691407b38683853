/*
 * Sends a line with distinct centres per plane through a rotation and through a shift of the axes,
 * then reads back which plane went where and with which sign. The upstream drift supplies
 * positions, angles and momentum; the target holds its per-plane records and the phase space, both
 * changed in place by the steps. That makes the outcome depend on what ran before, so the fixture
 * has to be rebuilt before another angle is tried. The last test turns plain ray vectors with the
 * same sign convention.
 */
#include "engine/beam_rotation.h"

#include <array>

#include <gtest/gtest.h>

#include "beamline/axis_blocks.h"
#include "beamline/matrix.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

// Centres (mm, mrad) of the upstream block's distributions and of the target's
// records, per plane; record values are base + bin index.
constexpr std::array<double, 2> kPositionCentre = {2, -3};
constexpr std::array<double, 2> kAngleCentre = {4, -5};
constexpr std::array<double, 2> kTargetCentre = {6, 7};
constexpr std::array<double, 2> kRecordPosition = {10, 20};
constexpr std::array<double, 2> kRecordAngle = {30, 40};

class BeamRotationTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    upstream_ = AddDrift(1.0);
    SetGaussian(*upstream_->ExitMomentum(), 40, kMomentum);
    upstream_->MomentumSpread().Set(5, 6);
    for (int p = 0; p < 2; ++p) {
      BLOCK_Component& plane = upstream_->Plane(p);
      SetGaussian(*plane.centredPositions, 1, kPositionCentre[p]);
      SetGaussian(*plane.angles, 1, kAngleCentre[p]);
      plane.beamSize = 1.5 + p;
      // Set takes the upper spread first and the lower second, so plane p holds 1 + 2p and 2 + 2p.
      plane.spread.Set(1 + 2 * p, 2 + 2 * p);
      SetGaussian(gTargetBlock->TargetPlane(p).currS(), 1, kTargetCentre[p]);
      SetGaussian(gTargetBlock->TargetPlane(p).gateA(), 1, kTargetCentre[p]);
    }
    distrFour& record = gTargetBlock->PhaseSpace();
    for (int i = 0; i <= record.PointCount(); ++i) {
      for (int p = 0; p < 2; ++p) {
        // Adding the plane index requires that the Y coordinate directly follows the X one, for
        // positions and for angles.
        record.Coordinate(kXCoordinate + p).PutValue(i, kRecordPosition[p] + i);
        record.Coordinate(kAngleXCoordinate + p).PutValue(i, kRecordAngle[p] + i);
      }
    }
  }
  double RecordValue(int coordinate, int i) {
    return gTargetBlock->PhaseSpace().Coordinate(coordinate).GetValue(i);
  }

  BLOCK* upstream_ = nullptr;
};

TEST_F(BeamRotationTest, RotationCopiesExchangesAndMirrorsThePlanes) {
  struct Case {
    double angle;
    std::array<int, 2> source;   // upstream plane feeding X and Y
    std::array<double, 2> sign;  // -1 for a mirrored plane
  };
  // For 90 degrees X takes the upstream Y unchanged and Y the upstream X mirrored: the position
  // centres 2 and -3 become -3 and -2.
  const Case cases[] = {
      {0, {0, 1}, {1, 1}},
      {180, {0, 1}, {-1, -1}},
      {90, {1, 0}, {1, -1}},
      {-90, {1, 0}, {-1, 1}},
  };
  for (const Case& c : cases) {
    if (&c != cases) {  // a fresh line for every angle
      // The step mirrors the target's records in place, so without a rebuild the next angle would
      // start from turned values.
      TearDown();
      SetUp();
    }
    auto* rotate = static_cast<BLOCK_Rotate*>(CreateBlock(kRotateBlock, nullptr, nullptr));
    rotate->SetAngle(c.angle);
    RotationBlockStep(*rotate);
    EXPECT_NEAR(rotate->EntranceMomentum()->Mean(), kMomentum, 1e-6);
    EXPECT_NEAR(rotate->ExitMomentum()->Mean(), kMomentum, 1e-6);
    EXPECT_EQ(rotate->MomentumSpread().upper, 5);
    for (int p = 0; p < 2; ++p) {
      const int s = c.source[p];
      BLOCK_Component& plane = rotate->Plane(p);
      SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " plane " << p);
      EXPECT_NEAR(plane.positions->Mean(), c.sign[p] * kPositionCentre[s], 1e-6);
      EXPECT_NEAR(plane.centredPositions->Mean(), c.sign[p] * kPositionCentre[s], 1e-6);
      EXPECT_NEAR(plane.angles->Mean(), c.sign[p] * kAngleCentre[s], 1e-6);
      EXPECT_EQ(plane.beamSize, 1.5 + s);
      EXPECT_EQ(plane.spread.lower, 2 + 2 * s);
      // The target's records stay in their plane and are only mirrored.
      EXPECT_NEAR(gTargetBlock->TargetPlane(p).currS().Mean(), c.sign[p] * kTargetCentre[p], 1e-6);
      EXPECT_NEAR(gTargetBlock->TargetPlane(p).gateA().Mean(), c.sign[p] * kTargetCentre[p], 1e-6);
      for (int i : {0, 7}) {
        // The phase space does exchange planes, unlike the records above: at 90 degrees point 7
        // holds X = 20 + 7 = 27 and Y = -(10 + 7) = -17.
        EXPECT_EQ(RecordValue(kXCoordinate + p, i), c.sign[p] * (kRecordPosition[s] + i));
        EXPECT_EQ(RecordValue(kAngleXCoordinate + p, i), c.sign[p] * (kRecordAngle[s] + i));
      }
    }
  }
}

TEST_F(BeamRotationTest, AxisShiftMovesThePlaneItOffsets) {
  auto* shift = static_cast<BLOCK_Shift*>(CreateBlock(kShiftBlock, nullptr, nullptr));
  // Coordinates are measured from the new axis, so the offset is subtracted: X goes from 2 to 1
  // and the angle from 4 to 2. The target's angle gate moves by the angle offset, from 6 to 4.
  shift->Offset()[kX] = 1;
  shift->Offset()[kA] = 2;
  AxisShiftBlockStep(*shift, Ccalc(20, 28));
  BLOCK_Component& x = shift->Plane(0);
  BLOCK_Component& y = shift->Plane(1);
  EXPECT_NEAR(x.positions->Mean(), kPositionCentre[0] - 1, 1e-6);
  EXPECT_NEAR(x.centredPositions->Mean(), kPositionCentre[0] - 1, 1e-6);
  EXPECT_NEAR(x.angles->Mean(), kAngleCentre[0] - 2, 1e-6);
  EXPECT_NEAR(gTargetBlock->TargetPlane(0).gateA().Mean(), kTargetCentre[0] - 2, 1e-6);
  EXPECT_EQ(RecordValue(kXCoordinate, 3), kRecordPosition[0] + 3 - 1);
  EXPECT_EQ(RecordValue(kAngleXCoordinate, 3), kRecordAngle[0] + 3 - 2);
  // No offset in Y: copied as it was upstream.
  EXPECT_NEAR(y.positions->Mean(), kPositionCentre[1], 1e-6);
  EXPECT_NEAR(y.angles->Mean(), kAngleCentre[1], 1e-6);
  EXPECT_NEAR(gTargetBlock->TargetPlane(1).gateA().Mean(), kTargetCentre[1], 1e-6);
  EXPECT_EQ(RecordValue(kYCoordinate, 3), kRecordPosition[1] + 3);
}

TEST_F(BeamRotationTest, AxisShiftOfAKinematicFragmentMovesTheMatrices) {
  gOptions->MainMechanism = kFusionFission;
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  kinematics.Allocate(16);
  auto* shift = static_cast<BLOCK_Shift*>(CreateBlock(kShiftBlock, nullptr, nullptr));
  shift->Offset()[kB] = 2;
  AxisShiftBlockStep(*shift, Ccalc(20, 28));
  EXPECT_NEAR(shift->Plane(1).angles->Mean(), kAngleCentre[1] - 2, 1e-6);
  // The vertical angles move by +2 and the vertical projection by -2; the untouched horizontal
  // projection shows that the ranges start at 0.
  EXPECT_EQ(kinematics.Distribution(kVerticalAngles)->GetXmin(), 2);
  EXPECT_EQ(kinematics.Distribution(kVerticalProjection)->GetXmin(), -2);
  EXPECT_EQ(kinematics.Distribution(kHorizontalProjection)->GetXmin(), 0);
  // The phase space and the gate stay where they were.
  EXPECT_EQ(RecordValue(kAngleYCoordinate, 3), kRecordAngle[1] + 3);
  EXPECT_NEAR(gTargetBlock->TargetPlane(1).gateA().Mean(), kTargetCentre[1], 1e-6);
}

TEST(RotateTransverse, TurnsARayAndBack) {
  VECTOR ray(6), turned(6), back(6);
  for (int k = 0; k < 6; ++k) ray[k] = k + 1.0;
  RotateTransverse(ray, turned, 90, 1);
  EXPECT_NEAR(turned[kX], 3, 1e-12);
  EXPECT_NEAR(turned[kA], 4, 1e-12);
  EXPECT_NEAR(turned[kY], -1, 1e-12);
  EXPECT_NEAR(turned[kB], -2, 1e-12);
  for (double angle : {0.0, 90.0, -90.0, 180.0, 33.3}) {
    RotateTransverse(ray, turned, angle, 1);
    // With 0 as the last argument the data runs from the second vector back into the first.
    RotateTransverse(back, turned, angle, 0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], ray[k], 1e-12) << angle;
  }
  // In place, and a ray too short is left alone.
  VECTOR same(ray);
  // Aliased input and output need the old X kept until Y is written; taking the new X instead
  // would give Y = -3.
  RotateTransverse(same, same, 90, 1);
  EXPECT_NEAR(same[kX], 3, 1e-12);
  EXPECT_NEAR(same[kY], -1, 1e-12);
  VECTOR shortRay(2);
  // Direction 0 makes the short vector the destination; a write would replace its initial 0.
  RotateTransverse(shortRay, turned, 90, 0);
  EXPECT_EQ(shortRay[0], 0);
}

}  // namespace
}  // namespace zefa
