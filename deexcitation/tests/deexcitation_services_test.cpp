#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "deexcitation/guarded_exp.h"
#include "deexcitation/growing_grid.h"

namespace zefa {
namespace {

TEST(GuardedExp, SoftExpCompressesLargeExponents) {
  EXPECT_DOUBLE_EQ(SoftExp(1.0), std::exp(1.0));
  EXPECT_DOUBLE_EQ(SoftExp(200.0), std::exp(200.0));
  EXPECT_DOUBLE_EQ(SoftExp(201.0), std::exp(202.01));
  EXPECT_DOUBLE_EQ(SoftExp(1e6), std::exp(300.0));
  EXPECT_DOUBLE_EQ(SafeExp(800.0), std::exp(709.0));
  EXPECT_DOUBLE_EQ(SafeExp(-3.0), std::exp(-3.0));
}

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
