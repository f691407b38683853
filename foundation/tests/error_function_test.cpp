#include "foundation/error_function.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(ErrorFunction, MatchesTheStandardFunction) {
  // Parabolic interpolation on steps of 0.02 and 0.1 is good to about 6.4e-5.
  for (double x = -6; x <= 6; x += 0.013) {
    EXPECT_NEAR(Erf(x), std::erf(x), 7e-5) << x;
    EXPECT_NEAR(Erfc(x), std::erfc(x), 7e-5) << x;
  }
  // Beyond 4.1 erfc is interpolated in logarithms: relative accuracy, worst
  // (2.4e-3) in the first, linear interval.
  for (double x = 4.1; x < 19.9; x += 0.037) {
    EXPECT_NEAR(Erfc(x) / std::erfc(x), 1, x < 4.2 ? 3e-3 : 2e-4) << x;
    EXPECT_EQ(Erfc(-x), 2 - Erfc(x)) << x;
  }
}

TEST(ErrorFunction, TablePointsSymmetryAndLimits) {
  struct Case {
    double x, erf, erfc;
  };
  const Case cases[] = {
      {0, 0, 1},
      {1, std::erf(1.0), std::erfc(1.0)},
      {-1, -std::erf(1.0), 2 - std::erfc(1.0)},
      {4.1, 1 - std::erfc(4.1), std::erfc(4.1)},
      {-4.1, -1 + std::erfc(4.1), 2 - std::erfc(4.1)},
      {-5, -1 + std::erfc(5.0), 2 - std::erfc(5.0)},
      {25, 1, 0},
      {-25, -1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Erf(c.x), c.erf) << c.x;
    EXPECT_DOUBLE_EQ(Erfc(c.x), c.erfc) << c.x;
  }
  EXPECT_NEAR(Erfc(15) / std::erfc(15.0), 1, 1e-12);
}

}  // namespace
}  // namespace zefa
