// Trace files of the ray-tracing program: rays and blocks read, and the
// trajectory and field curves derived with their sign rules and derivatives.

#include "tools/spectra/ray_tracing_traces.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/constants.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// A data line: ray, Time, unused, S, X, BX, Y, BY, Z, BZ, VZ, T, P, BT.
std::string Line(int ray, double time, double x, double bx, double vz = 1, double t = 0.5) {
  // Y 2, BY 0.3, Z 0, BZ 0.4, P 0.25 and BT 1.5 are fixed; the expected values in the tests below
  // rest on them.
  return std::to_string(ray) + " " + std::to_string(time) + " 0 0 " + std::to_string(x) + " " + std::to_string(bx) +
         " 2 0.3 0 0.4 " + std::to_string(vz) + " " + std::to_string(t) + " 0.25 1.5\n";
}

class RayTracingTraces : public ::testing::Test {
 protected:
  int Read(const std::string& text) { return data_.ReadTraceFile(folder_.Write("rays.motrace", text)); }
  testing::TempFolder folder_;
  MoterTraceData data_;
};

TEST_F(RayTracingTraces, RaysBlocksAndTheEndOfTheFile) {
  // Comments and rotation marks alone are not an error of opening but a file without rays, which
  // has its own code.
  EXPECT_EQ(Read("! only comments\n!RotateZ180\n"), kTraceNoRay);
  EXPECT_EQ(data_.ReadTraceFile(folder_ / "missing.motrace"), kTraceCannotOpen);
  // The second number of a block is its kind and the reals follow. The first block stops after
  // four reals and has no name, so r[4] and r[5] must come out as 0.
  std::string text = "!BLOCK 3 4 0.5 1.0 2.0 0.7\n!BLOCK 1 2 0 3 4 0 5 6 \"Q1\"\n";
  for (int i = 0; i < 3; ++i) text += Line(7, i, i, 0);
  for (int i = 0; i < 5; ++i) text += Line(8, i, i, 0);
  text += "9\n" + Line(10, 0, 0, 0);  // a ray number alone ends the file
  ASSERT_EQ(Read(text), 1);
  ASSERT_EQ(data_.Rays().size(), 2u);
  // The longest ray sets the number of points. Ray 7 has three, so its points 3 and 4 hold
  // kAbsentValue.
  EXPECT_EQ(data_.PointsPerRay(), 5);
  const MOTER_TraceRay& first = *data_.Rays()[0];
  EXPECT_EQ(first.number, 7);
  EXPECT_EQ(first.raw[kRawX].GetValue(2), 2);
  EXPECT_EQ(first.raw[kRawX].GetValue(3), kAbsentValue);
  EXPECT_EQ(first.raw[kRawX].GetValue(4), kAbsentValue);
  EXPECT_EQ(first.raw[kRawBT].GetValue(0), 1.5);
  ASSERT_EQ(data_.Blocks().size(), 2u);
  const MOTER_block& partial = data_.Blocks()[0];
  EXPECT_EQ(partial.kind, 4);
  EXPECT_EQ(partial.r[3], 0.7);
  EXPECT_EQ(partial.r[4], 0);
  EXPECT_EQ(partial.r[5], 0);
  EXPECT_TRUE(partial.name.empty());
  EXPECT_EQ(data_.Blocks()[1].name, "Q1");
  EXPECT_EQ(data_.Blocks()[1].r[5], 6);
}

TEST_F(RayTracingTraces, RotationMarksAndBackwardMotionTurnTheSigns) {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    // Each mark turns the sign for the points after it: points 5 and 6 are turned, and the second
    // mark turns point 7 back.
    if (i == 5 || i == 7) text += "!RotateZ180\n";
    text += Line(1, i, 1, 1, i == 2 ? -1 : (i == 3 ? 0 : 1));
  }
  ASSERT_EQ(Read(text), 1);
  data_.ComputeDistributions(false, 0);
  const MOTER_TraceRay& ray = *data_.Rays()[0];
  const distribution2& x = *ray.trajectory[kTrajX];
  const distribution2& y = *ray.trajectory[kTrajY];
  const distribution2& bx = *ray.field[kFieldBX];
  // Point 2 moves backwards: X, P and VZ there, BX at the next point.
  const double expectedX[] = {1, 1, -1, 1, 1, -1, -1, 1};
  // Point 2 is negative through its VZ of -1, points 5 and 6 through the rotation. The VZ of 0 at
  // point 3 does not count as backwards.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(x.GetValue(i), expectedX[i]) << i;
  EXPECT_EQ(ray.trajectory[kTrajP]->GetValue(2), -0.25);
  EXPECT_EQ(ray.trajectory[kTrajVZ]->GetValue(2), 1);
  // The field takes its sign from the motion at the point before: BX turns at point 3 because VZ
  // is negative at point 2, while BX at point 2 itself stays.
  EXPECT_EQ(bx.GetValue(3), -1);
  EXPECT_EQ(bx.GetValue(2), 1);
  // Y follows the rotation marks only, so it is turned at point 5 and restored at point 7.
  EXPECT_EQ(y.GetValue(5), -2);
  EXPECT_EQ(y.GetValue(7), 2);
  EXPECT_EQ(ray.trajectory[kTrajT]->GetValue(6), -0.5);
  EXPECT_NEAR(ray.field[kFieldBXYZ]->GetValue(0), 1.118034, 1e-6);  // sqrt(1 + 0.09 + 0.16)
  // With the modification off the derivatives stay 0, although BX jumps between points 2 and 4.
  for (int k : {kFieldDBX, kFieldDBY, kFieldDBZ, kFieldDBT})
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ray.field[k]->GetValue(i), 0);
  EXPECT_EQ(x.GetXAt(4), 4);  // over time
}

TEST_F(RayTracingTraces, ModifiedFieldsAreDifferentiated) {
  std::string text;
  // BX rises by 0.5 per unit of time, so its derivative is 0.5 everywhere; the loop below leaves
  // out the two end points.
  for (int i = 0; i < 10; ++i) text += Line(1, i, 0, 0.5 * i);
  ASSERT_EQ(Read(text), 1);
  data_.ComputeDistributions(true, 0);
  const distribution2& derivative = *data_.Rays()[0]->field[kFieldDBX];
  for (int i = 1; i < 9; ++i) EXPECT_NEAR(derivative.GetValue(i), 0.5, 1e-9) << i;
  EXPECT_FALSE(data_.Stale());
}

}  // namespace
}  // namespace zefa
