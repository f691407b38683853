/*
 * Compares ComputeAngleOnTarget with two rows of tabulated angles, fields and currents, then
 * probes the boundary of the second current fit and the rigidity limit of magnet 22.
 */
#include "tools/calculators/angle_on_target.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

struct AngleOnTargetCase {
  double brho, angle;
  double angleDp2, fieldDp2, currentDp2, angle22, field22, current22;
};

TEST(AngleOnTargetTest, FitsGiveTheHandValues) {
  const AngleOnTargetCase cases[] = {
      {3, 10, 33.950, 16.975, 1288.2, 13.950, 28.989, 971.27},
      {1.5, 5, 31.975, 7.994, 420.5, 6.975, 5.181, 159.56},
  };
  for (const AngleOnTargetCase& c : cases) {
    const AngleOnTarget r = ComputeAngleOnTarget(c.brho, c.angle);
    EXPECT_NEAR(r.angleDp2, c.angleDp2, 5e-4) << c.brho;
    EXPECT_NEAR(r.fieldDp2, c.fieldDp2, 5e-4) << c.brho;
    EXPECT_NEAR(r.currentDp2, c.currentDp2, 0.05) << c.brho;
    EXPECT_NEAR(r.angle22, c.angle22, 5e-4) << c.brho;
    EXPECT_NEAR(r.field22, c.field22, 5e-4) << c.brho;
    EXPECT_NEAR(r.current22, c.current22, 0.005) << c.brho;
    EXPECT_TRUE(r.magnet22Valid);
  }
}

TEST(AngleOnTargetTest, TheSecondCurrentFitStartsAtItsBoundaryAndMagnet22EndsAboveItsRigidity) {
  const AngleOnTarget atBoundary = ComputeAngleOnTarget(2.98, 0);  // B_DP2 = 5 kG per Tm
  // The field must be exactly 14.9, as a rounding error could put it on the other side of the
  // boundary. The polynomial below then gives about 800.4.
  ASSERT_EQ(atBoundary.fieldDp2, 14.9);
  EXPECT_NEAR(atBoundary.currentDp2, 79.26568 * 14.9 * 14.9 - 2291.50675 * 14.9 + 17346.1061, 1e-9);
  // At 10 degrees the limit lies between these two rigidities, 6.76 still being valid.
  EXPECT_FALSE(ComputeAngleOnTarget(7, 10).magnet22Valid);
  EXPECT_TRUE(ComputeAngleOnTarget(6.76, 10).magnet22Valid);
}

}  // namespace
}  // namespace zefa
