#include <gtest/gtest.h>

#include <vector>

#include "numerics/growing_grid.h"

namespace zefa {
namespace {

TEST(GrowingGrid, RisesWithGrowingStepsToJustUnderTheTop) {
  std::vector<double> x(33);
  MakeGrowingGrid(x.data(), 33, 100.0, 0.0, false);
  EXPECT_DOUBLE_EQ(x[0], 0.001);
  EXPECT_NEAR(x[32], 0.999999 * 100.0, 0.01);
  for (int j = 1; j + 1 < 33; ++j) {
    EXPECT_GT(x[j + 1] - x[j], x[j] - x[j - 1]) << j;
  }
}

TEST(GrowingGrid, ShiftMovesTheGridFromTheLowerBound) {
  std::vector<double> plain(17), shifted(17);
  MakeGrowingGrid(shifted.data(), 17, 30.0, 10.0, true);
  EXPECT_DOUBLE_EQ(shifted[0], 10.0);
  EXPECT_NEAR(shifted[16], 30.0 * 0.999999, 0.01);
  // An upper bound not above the lower one becomes lower + 1.
  MakeGrowingGrid(plain.data(), 17, 2.0, 5.0, false);
  EXPECT_DOUBLE_EQ(plain[0], 5.0);
  EXPECT_NEAR(plain[16], 6.0 * 0.999999, 0.01);
}

}  // namespace
}  // namespace zefa
