/*
 * Checks a straight-line least-squares fit with optional errors on the points. Fit must run first
 * and return 1 before the slope, the intercept or an extrapolated value mean anything; it returns
 * -1 when the points do not determine a fit.
 */
#include "numerics/extrapolation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(Extrapolation, PointsOnALine) {
  const double x[] = {1, 2, 3, 4};
  const double y[] = {5, 3, 1, -1};
  Extrapolation line(4, x, y);
  ASSERT_EQ(line.Fit(), 1);
  EXPECT_DOUBLE_EQ(line.Slope(), -2);
  EXPECT_DOUBLE_EQ(line.Intercept(), 7);
  EXPECT_NEAR(line.ChiSquare(), 0, 1e-24);
  EXPECT_DOUBLE_EQ(line.Correlation(), -1);
  double error = 0;
  EXPECT_DOUBLE_EQ(line.Evaluate(10, error), -13);
  // The error grows with the distance from the mean abscissa (2.5): sqrt(d^2 / (n varX) + 1/n).
  const double varX = 1.25;
  // The point 10 lies 7.5 from the mean abscissa, so the error is sqrt(56.25 / 5 + 0.25), about
  // 3.39.
  EXPECT_DOUBLE_EQ(error, std::sqrt(7.5 * 7.5 / (4 * varX) + 0.25));
}

TEST(Extrapolation, WeightsFromErrors) {
  const double x[] = {0, 1, 2};
  const double y[] = {0, 1, 4};
  const double errors[] = {1, 1, 0.1};
  Extrapolation weighted(3, x, y, errors);
  ASSERT_EQ(weighted.Fit(), 1);
  Extrapolation unweighted(3, x, y);
  ASSERT_EQ(unweighted.Fit(), 1);
  EXPECT_GT(weighted.Slope(), unweighted.Slope());  // the precise third point pulls harder

  // One absent error is enough to drop the weighting for all points, which brings back the plain
  // slope of 2.
  const double absentThird[] = {1, 1, kAbsentValue};
  Extrapolation fallback(3, x, y, absentThird);
  ASSERT_EQ(fallback.Fit(), 1);
  EXPECT_DOUBLE_EQ(fallback.Slope(), unweighted.Slope());
}

TEST(Extrapolation, TwoPointsAndDegenerateInput) {
  const double x[] = {1, 3};
  const double y[] = {2, 6};
  Extrapolation two(2, x, y);
  ASSERT_EQ(two.Fit(), 1);
  // Two points leave no degrees of freedom to divide by, so the error is the bare root of
  // chi-square.
  EXPECT_DOUBLE_EQ(two.FitError(), std::sqrt(two.ChiSquare()));

  const double sameX[] = {2, 2, 2};
  const double someY[] = {1, 2, 3};
  Extrapolation vertical(3, sameX, someY);
  EXPECT_EQ(vertical.Fit(), -1);
  double error = 42;
  // After a failed fit the caller gets the absent marker, and its error variable keeps the old 42.
  EXPECT_EQ(vertical.Evaluate(1, error), kAbsentValue);
  EXPECT_EQ(error, 42);

  const double flat[] = {5, 5, 5};
  Extrapolation horizontal(3, someY, flat);
  // Without spread in y the correlation is undefined, and such input is refused too.
  EXPECT_EQ(horizontal.Fit(), -1);
}

}  // namespace
}  // namespace zefa
