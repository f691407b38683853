/*
 * Checks how the state of a ray is turned into a numbered array of quantities, and how that array
 * is turned into the columns of a ray file. The first tests start a ray, record it and look at
 * single entries; the last feeds an artificial array to the conversion. The two arrays are
 * numbered differently, so an index valid in one can mean something else in the other.
 */
#include "montecarlo/ray_quantities.h"

#include <gtest/gtest.h>

#include "foundation/kinematics.h"
#include "montecarlo/tests/ray_in_matter_fixture.h"

namespace zefa {
namespace {

using testing::RayInMatterTest;

class RayQuantitiesTest : public RayInMatterTest {
 protected:
  RayQuantities Record(const Celement& ion, int q, const RayAtBlock& block = {}) {
    RayQuantities out{};
    // Entry 14 is preset to a recognisable value, because RecordRayQuantities has to leave it
    // alone; CarbonOnAxis looks for the -5 afterwards.
    out[14] = -5;
    RecordRayQuantities(ray_, ion, q, block, out);
    return out;
  }
};

TEST_F(RayQuantitiesTest, CarbonOnAxis) {
  Start(100);
  const RayQuantities r = Record(Ion(6, 12), 6);
  EXPECT_NEAR(r[18], 12.88, 0.005);
  EXPECT_NEAR(r[19], r[18], 1e-12);
  EXPECT_NEAR(r[10] / 2.955, 1, 5e-4);
  EXPECT_DOUBLE_EQ(r[29], 2);
  EXPECT_DOUBLE_EQ(r[28], 0);
  EXPECT_DOUBLE_EQ(r[30], 0);
  // A - 3q for mass number 12 and charge 6: 12 - 18 = -6.
  EXPECT_DOUBLE_EQ(r[31], -6);
  EXPECT_DOUBLE_EQ(r[24], 12);
  EXPECT_DOUBLE_EQ(r[26], 6);
  EXPECT_DOUBLE_EQ(r[4], 0);  // no reference momentum
  EXPECT_DOUBLE_EQ(r[14], -5);
  EXPECT_NEAR(r[8], r[23] * 100, 1e-9);
}

// The point (-3, 4) lies at radius 5, reported as -5 for sign option 0 and as +5 for 1 and 2.
// Option 2 also makes the x angle positive although the ray moves towards -x; the y angle stays
// positive in all three.
TEST_F(RayQuantitiesTest, SignsOfRadiusAndAngles) {
  struct Case { int radialSign; double radius, angle, xAngle; };
  const Case cases[] = {{0, -1, -1, -1}, {1, 1, 1, -1}, {2, 1, 1, 1}};
  for (const Case& c : cases) {
    gOptions->McRadialSign = c.radialSign;
    Start(50, -0.01, 0.002);
    ray_.position.Set(-3, 4, 0);
    const RayQuantities r = Record(Ion(6, 12), 6);
    EXPECT_DOUBLE_EQ(r[5], 5 * c.radius) << c.radialSign;
    EXPECT_GT(r[6] * c.angle, 0) << c.radialSign;
    EXPECT_GT(r[1] * c.xAngle, 0) << c.radialSign;
    EXPECT_GT(r[3], 0) << c.radialSign;
    EXPECT_LT(r[22], 0);
  }
}

TEST_F(RayQuantitiesTest, MomentumDeviationFromTheReference) {
  Start(100, 0.02);
  RayAtBlock block;
  // The reference is the ray's own momentum divided by 1.01, so the deviation is (1.01 - 1) * 100
  // = 1 %.
  block.referenceMomentum = MomentumFromEnergy(Ion(6, 12).GetMassWithCharge(6), 100, 0) / 1.01;
  EXPECT_NEAR(Record(Ion(6, 12), 6, block)[4], 1, 1e-9);
  gOptions->McDpSelection = 1;
  EXPECT_LT(Record(Ion(6, 12), 6, block)[4], 1 - 1e-5);
}

TEST(RayFileValues, ColumnsUnitsAndReversedSigns) {
  RayQuantities q{};
  // Each value is its index plus 100, so a result reveals its source: column 12 showing 117 was
  // taken from entry 17. Unit 1 turns mm into cm, as in 105 to 10.5. Mode 2 reverses x and the y
  // angle, mode 3 both angles.
  for (int i = 0; i < kRayQuantityCount; ++i) q[i] = i + 100;
  struct Case { int unit, mode; double x, xAngle, yAngle, radius, range; };
  const Case cases[] = {
      {0, 0, 100, 101, 103, 105, 113},
      {1, 1, 10, 101, 103, 10.5, 11.3},
      {0, 2, -100, 101, -103, 105, 113},
      {0, 3, 100, -101, -103, 105, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const RayFileValues v = RayFileValuesOf(q, 9, 2.5, c.unit, c.mode);
    EXPECT_DOUBLE_EQ(v[0], c.x);
    EXPECT_DOUBLE_EQ(v[1], c.xAngle);
    EXPECT_DOUBLE_EQ(v[3], c.yAngle);
    EXPECT_DOUBLE_EQ(v[5], c.radius);
    EXPECT_DOUBLE_EQ(v[15], c.range);
    EXPECT_DOUBLE_EQ(v[9], 0.109);    // GeV/c
    EXPECT_DOUBLE_EQ(v[12], 117);     // path length
    EXPECT_DOUBLE_EQ(v[13], 116);     // time
    EXPECT_DOUBLE_EQ(v[14], 112);     // energy loss
    // Columns 16 and 17 come from the two arguments after the array, not from its entries.
    EXPECT_DOUBLE_EQ(v[16], 9);
    EXPECT_DOUBLE_EQ(v[17], 2.5);
    EXPECT_DOUBLE_EQ(v[18], 118);
    EXPECT_DOUBLE_EQ(v[31], 131);
    EXPECT_DOUBLE_EQ(v[32], 0);
  }
}

}  // namespace
}  // namespace zefa
