/*
 * Checks the rotation, shift and fit blocks, each added through the fixture and cast to its
 * concrete type. References into a block's own matrices are held across setters and getters that
 * change them, so the order of the checks matters. The fit tests set the constraint fields
 * directly, then read back the text, the packed element code and the value in a chosen unit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "beamline/axis_blocks.h"
#include "beamline/fit_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using AxisBlocksTest = BlockKindTest;

// Matrix elements of a rotation are dimensionless (position per position,
// angle per angle).
TEST_F(AxisBlocksTest, RotationTurnsThePlanes) {
  auto* rotate = static_cast<BLOCK_Rotate*>(Add(kRotateBlock));
  rotate->SetAngle(90);
  const OPTICAL_MATRIX& m = rotate->OwnMatrix();
  EXPECT_EQ(m(kX, kX), 0);
  EXPECT_EQ(m(kX, kY), 1);
  EXPECT_EQ(m(kY, kX), -1);
  EXPECT_EQ(m(kB, kA), -1);
  EXPECT_EQ(m(kDelta, kDelta), 1);
  // The square is stored before the next SetAngle because m refers to the block's own matrix and
  // changes with it; two turns by 90 degrees must equal one by 180.
  const OPTICAL_MATRIX twice(MATRIX::Multiply(m, m));
  rotate->SetAngle(180);
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) EXPECT_DOUBLE_EQ(twice(i, j), m(i, j));

  rotate->SetAngle(45);
  EXPECT_DOUBLE_EQ(m(kX, kX), std::cos(DegToRad(45)));
  EXPECT_DOUBLE_EQ(m(kA, kB), std::sin(DegToRad(45)));
  rotate->OwnMatrix()(kX, kX) = 5;
  EXPECT_FALSE(rotate->RecomputeMatrices(1));  // the check flag never rebuilds
  EXPECT_EQ(m(kX, kX), 5);
}

TEST_F(AxisBlocksTest, FieldlessBlocksArePassiveWithoutSlits) {
  for (int kind : {kRotateBlock, kShiftBlock, kFitBlock}) {
    BLOCK* block = Add(kind);
    EXPECT_EQ(block->Category(), kPassiveOptics);
    EXPECT_FALSE(block->Plane(0).slits.IsEnabled());
    EXPECT_FALSE(block->Plane(1).slits.IsEnabled());
  }
  auto* shift = static_cast<BLOCK_Shift*>(Add(kShiftBlock));
  for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_EQ(shift->Offset()[i], 0);
  EXPECT_DOUBLE_EQ(shift->OwnMatrix()(kX, kX), 1);
}

TEST_F(AxisBlocksTest, ConstraintTexts) {
  auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock));
  struct Case {
    int constraint, operand, active, code;
    double value;
    const char* text;
  };
  // Constraint 1 is row 0, column 1 (0 * 6 + 1) and 35 is row 5, column 5 (5 * 6 + 5). Constraint
  // 43 takes its three digits from secondOrderCode.
  const Case cases[] = {{1, 0, 1, 111, 0, "R12 = 0"},     {35, 1, 1, 111, 2.5, "R66 > 2.5"},
                        {36, 2, 1, 111, 1, "s X < 1"},     {42, 0, 1, 111, 0, "s R = 0"},
                        {43, 0, 1, 126, -3, "T126 = -3"}, {0, 0, 0, 111, 1, "//  R11 = 1"}};
  for (const Case& c : cases) {
    fit->constraint = c.constraint;
    fit->operand = c.operand;
    fit->active = c.active;
    fit->secondOrderCode = c.code;
    fit->value = c.value;
    EXPECT_EQ(fit->ConstraintText(), c.text);
  }
}

TEST_F(AxisBlocksTest, SecondOrderCodes) {
  auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock));
  // The code holds 1-based digits with the smaller input index first: output 0 with inputs 5 and 2
  // becomes 1, 3, 6. Reading a digit subtracts one again.
  fit->SetSecondOrderElement(0, 5, 2);
  EXPECT_EQ(fit->secondOrderCode, 136);
  EXPECT_EQ(fit->SecondOrderIndex(1), 0);
  EXPECT_EQ(fit->SecondOrderIndex(2), 2);
  EXPECT_EQ(fit->SecondOrderIndex(3), 5);
  EXPECT_EQ(fit->SecondOrderIndex(4), 0);
  EXPECT_EQ(fit->SecondOrderIndex(1, 426), 3);

  // (x|a d) held in cm: 0.5 cm/(mrad %) is 5 mm/(mrad %).
  MATRIX& t = fit->CumulativeSecondOrder()[kX];
  t.SetUnitFlag(kUnitCm);
  t(kDelta, kA) = 0.5;
  fit->SetSecondOrderElement(0, 1, 5);
  EXPECT_DOUBLE_EQ(fit->SecondOrderValue(kUnitCm), 0.5);
  EXPECT_DOUBLE_EQ(fit->SecondOrderValue(kUnitMm), 5);
  EXPECT_DOUBLE_EQ(t(kDelta, kA), 0.5);  // the copy was converted
  // This getter converts the stored matrix itself to mm, so the unchanged 0.5 has to be checked
  // before it.
  EXPECT_DOUBLE_EQ(fit->SecondOrderElement(), 5);
  EXPECT_EQ(t.UnitFlag(), kUnitMm);
}

}  // namespace
}  // namespace zefa
