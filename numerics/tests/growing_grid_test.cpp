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

// Over a span of hundreds of MeV the points above 1 MeV still come at most a
// factor 2.2 apart: the compression does not leave a 5-to-30 MeV hole.
TEST(GrowingGrid, NoWideJumpOverWideSpans) {
  for (const int n : {33, 65, 129}) {
    for (const double hi : {30.0, 100.0, 300.0, 1100.0}) {
      std::vector<double> x(n);
      MakeGrowingGrid(x.data(), n, hi, 0.0, false);
      EXPECT_NEAR(x[n - 1], 0.999999 * hi, 1e-4 * hi) << n << " " << hi;
      for (int j = 1; j < n; ++j) {
        EXPECT_GT(x[j], x[j - 1]);
        if (x[j - 1] >= 1) {
          EXPECT_LE(x[j] / x[j - 1], 2.2) << n << " " << hi << " " << x[j - 1];
        }
      }
    }
  }
}

}  // namespace
}  // namespace zefa
