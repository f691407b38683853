/*
 * Checks the weighted straight-line fit: exact data, missing weights and points that allow no
 * line. Fit() has to return 1 before the slope, errors or Evaluate() mean anything.
 */
#include "reactions/extrapolation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(Extrapolation, ExactLine) {
  const double x[] = {1, 2, 3}, y[] = {3, 5, 7}, errors[] = {0.1, 0.1, 0.1};
  Extrapolation line(3, x, y, errors);
  ASSERT_EQ(line.Fit(), 1);
  EXPECT_NEAR(line.Slope(), 2, 1e-12);
  EXPECT_NEAR(line.Intercept(), 1, 1e-12);
  EXPECT_NEAR(line.ChiSquare(), 0, 1e-20);
  EXPECT_NEAR(line.Correlation(), 1, 1e-12);
  double near = 0, far = 0;
  EXPECT_NEAR(line.Evaluate(10, far), 21, 1e-12);
  line.Evaluate(2, near);
  EXPECT_GT(far, near);
}

TEST(Extrapolation, TwoPointsAndUnitWeights) {
  // One absent error drops the weights of all three points, so the slope equals that of the fit
  // without errors, here 0.5.
  const double x[] = {0, 1, 2}, y[] = {0, 2, 1}, errors[] = {0.5, 2, kAbsentValue};
  Extrapolation unweighted(3, x, y, errors), plain(3, x, y, nullptr);
  ASSERT_EQ(unweighted.Fit(), 1);
  ASSERT_EQ(plain.Fit(), 1);
  EXPECT_DOUBLE_EQ(unweighted.Slope(), plain.Slope());
  Extrapolation two(2, x, y, nullptr);
  ASSERT_EQ(two.Fit(), 1);
  // Two points leave n - 2 = 0 degrees of freedom, so the fit error is the plain root of
  // chi-square.
  EXPECT_DOUBLE_EQ(two.FitError(), std::sqrt(two.ChiSquare()));
}

TEST(Extrapolation, RefusesPointsWithoutSpread) {
  const double x[] = {1, 1}, y[] = {1, 2}, flat[] = {3, 3};
  Extrapolation vertical(2, x, y, nullptr), horizontal(2, y, flat, nullptr);
  EXPECT_EQ(vertical.Fit(), -1);
  EXPECT_EQ(horizontal.Fit(), -1);
  // The 7 is a marker: after a failed fit Evaluate() must leave the error argument untouched.
  double error = 7;
  EXPECT_EQ(horizontal.Evaluate(1, error), kAbsentValue);
  EXPECT_EQ(error, 7);
}

}  // namespace
}  // namespace zefa
