/*
 * Checks small arithmetic helpers: powers, a root of summed squares, a running minimum and
 * maximum, rounding to decimals, and a polynomial.
 */
#include "foundation/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(NumericHelpers, PowersAndRootSums) {
  static_assert(Square(-3) == 9 && Cube(-2) == -8);
  EXPECT_EQ(RootSumSquares4(3, 4, 0, 0), 5);
  EXPECT_EQ(RootSumSquares4(1, 1, 1, 1), 2);
  EXPECT_EQ(RootSumSquares4(0, 0, 0, 0), 0);
  // A NaN does not spread to the result, which is 0.
  EXPECT_EQ(RootSumSquares4(NAN, 0, 0, 0), 0);
}

TEST(NumericHelpers, UpdateMinMaxFromTheSearchStart) {
  // The first value must replace both starts. The result turns true once minimum and maximum
  // differ.
  double minimum = kSearchMinStart;
  double maximum = kSearchMaxStart;
  EXPECT_FALSE(UpdateMinMax(2, minimum, maximum));  // one value: minimum == maximum
  EXPECT_TRUE(UpdateMinMax(-1, minimum, maximum));
  EXPECT_TRUE(UpdateMinMax(0.5, minimum, maximum));
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(maximum, 2);
}

TEST(NumericHelpers, RoundToDecimals) {
  struct Case {
    double x;
    int decimals;
    double expected;
  };
  // Negative decimals round before the point: -2 rounds 1234 to hundreds.
  const Case cases[] = {{2.345, 2, 2.35},
                        {2.344, 2, 2.34},
                        {7.5, 0, 8},
                        {1234, -2, 1200},
                        {-2.345, 2, -2.34}};  // toward zero after adding half a unit
  for (const Case& c : cases)
    EXPECT_NEAR(RoundToDecimals(c.x, c.decimals), c.expected, 1e-12) << c.x;
}

TEST(NumericHelpers, PolynomialUpToItsDegree) {
  // Coefficients start with the constant term, and degree n uses n + 1 of them: degree 1 at x = 2
  // gives 1 - 4.
  const double c[] = {1, -2, 3, 0.5};
  EXPECT_DOUBLE_EQ(Polynomial(3, 2, c), 1 - 4 + 12 + 4);
  EXPECT_DOUBLE_EQ(Polynomial(1, 2, c), 1 - 4);
  EXPECT_DOUBLE_EQ(Polynomial(0, 7, c), 1);
  EXPECT_DOUBLE_EQ(Polynomial(9, 2, c), 13);  // beyond the coefficients given
  // A negative degree uses no coefficient and gives 0.
  EXPECT_EQ(Polynomial(-1, 2, c), 0);
}

}  // namespace
}  // namespace zefa
