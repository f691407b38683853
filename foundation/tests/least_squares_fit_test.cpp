/*
 * Checks two least-squares routines against curves whose answers are known in closed form. Each
 * test hands over sample points and output buffers, then compares the return code, the
 * coefficients and the two error measures. A return of 1 means a fit was made, -1 a request whose
 * sizes or points cannot support one, and -2 a value without a logarithm on a logarithmic axis.
 */
#include "foundation/least_squares_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(PolynomialFit, ExactPointsAreFittedWithoutError) {
  struct Case {
    FitAxes axes;
    int order;
    double (*curve)(double);
    std::array<double, 3> coefficients;
  };
  // Expected coefficients belong to the transformed axes: y = 5 x^1.5 becomes ln y = ln 5 + 1.5 ln
  // x, hence {ln 5, 1.5}.
  const Case cases[] = {
      {FitAxes::kLinear, 1, [](double x) { return 3 - 2 * x; }, {3, -2, 0}},
      {FitAxes::kLinear, 2, [](double x) { return 1 + 0.5 * x * x; }, {1, 0, 0.5}},
      {FitAxes::kLogX, 1, [](double x) { return 2 + 3 * std::log(x); }, {2, 3, 0}},
      {FitAxes::kLogXLogY,
       1,
       [](double x) { return 5 * std::pow(x, 1.5); },
       {std::log(5.0), 1.5, 0}},
      {FitAxes::kLogY, 1, [](double x) { return std::exp(0.2 - 0.7 * x); }, {0.2, -0.7, 0}},
  };
  // Positive throughout because the logarithmic cases share these points. None gives y = 0 (3 - 2x
  // would at 1.5), where the relative tolerance below would shrink to nothing.
  const std::vector<double> x = {0.5, 1, 2, 3.5, 4, 7};
  for (const Case& c : cases) {
    std::vector<double> y;
    for (double xi : x) y.push_back(c.curve(xi));
    std::vector<double> fitted(x.size());
    std::array<double, 3> coefficients{};
    double relative = -1, absolute = -1;
    ASSERT_EQ(PolynomialFit(x, y, fitted, coefficients, c.order, c.axes, relative, absolute), 1);
    for (int k = 0; k <= c.order; ++k) {
      EXPECT_NEAR(coefficients[k], c.coefficients[k], 1e-9)
          << static_cast<int>(c.axes) << " c" << k;
    }
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(fitted[i], y[i], 1e-9 * std::abs(y[i]));
    EXPECT_NEAR(relative, 0, 1e-8);
    EXPECT_NEAR(absolute, 0, 1e-8);
  }
}

TEST(PolynomialFit, ErrorMeasuresOfAnInexactFit) {
  // A constant through 1 and 3: mean 2, deviations -1 and +1.
  const std::vector<double> x = {0, 1};
  const std::vector<double> y = {1, 3};
  std::array<double, 1> coefficients{};
  double relative = 0, absolute = 0;
  ASSERT_EQ(PolynomialFit(x, y, {}, coefficients, 0, FitAxes::kLinear, relative, absolute), 1);
  EXPECT_DOUBLE_EQ(coefficients[0], 2);
  EXPECT_DOUBLE_EQ(absolute, 1);
  // The deviations are taken relative to y: 1/1 and 1/3, whose mean square is 5/9, so the result
  // is about 74.5 percent.
  EXPECT_DOUBLE_EQ(relative, std::sqrt((1.0 + 1.0 / 9) / 2) * 100);
}

TEST(PolynomialFit, RefusesBadInputAndTouchesNothing) {
  const std::vector<double> x = {0, 1, 2};
  const std::vector<double> y = {1, 2, 3};
  std::array<double, 4> coefficients = {9, 9, 9, 9};
  double relative = 7, absolute = 7;
  // The buffer has room for a cubic's four coefficients, but three points cannot determine them.
  EXPECT_EQ(PolynomialFit(x, y, {}, coefficients, 3, FitAxes::kLinear, relative, absolute), -1);
  EXPECT_EQ(PolynomialFit(x, y, {}, std::span(coefficients).first(1), 1, FitAxes::kLinear, relative,
                          absolute),
            -1);
  EXPECT_EQ(PolynomialFit(x, y, {}, coefficients, 1, FitAxes::kLogX, relative, absolute), -2);
  const std::vector<double> negative = {1, -2, 3};
  // Here y serves as the abscissa because its values are positive, so the -2 can come only from
  // the negative ordinate.
  EXPECT_EQ(PolynomialFit(y, negative, {}, coefficients, 1, FitAxes::kLogY, relative, absolute),
            -2);
  EXPECT_EQ(PolynomialFit(y, negative, {}, coefficients, 1, FitAxes::kLogXLogY, relative, absolute),
            -2);
  EXPECT_EQ(PolynomialFit(x, std::span(y).first(2), {}, coefficients, 1, FitAxes::kLinear, relative,
                          absolute),
            -1);
  EXPECT_EQ(coefficients[0], 9);
  EXPECT_EQ(relative, 7);
  EXPECT_EQ(absolute, 7);
}

TEST(LinearFitFixedIntercept, WeightedSlope) {
  const std::vector<double> x = {0, 1, 4};
  // With the intercept held at 1 the slopes are (3 - 1) / 1 and (13 - 1) / 4, and their weighted
  // mean is (1 * 2 + 2 * 3) / 3 = 8/3.
  const std::vector<double> y = {5, 3,
                                 13};  // x = 0 does not count; slopes 2 (weight 1) and 3 (weight 2)
  std::vector<double> fitted(3);
  // The first coefficient is an input, the fixed intercept; the second is overwritten with the
  // slope.
  std::array<double, 2> coefficients = {1, 0};
  double relative = -1, absolute = -1;
  ASSERT_EQ(LinearFitFixedIntercept(x, y, fitted, coefficients, relative, absolute), 1);
  EXPECT_DOUBLE_EQ(coefficients[0], 1);
  EXPECT_DOUBLE_EQ(coefficients[1], 8.0 / 3);
  EXPECT_DOUBLE_EQ(fitted[0], 1);
  // The point at x = 0 has no say in the slope but does count in the error: its deviation 5 - 1 =
  // 4 gives the 16, and the divisor is 3.
  EXPECT_DOUBLE_EQ(absolute, std::sqrt((16 + (3 - 1 - 8.0 / 3) * (3 - 1 - 8.0 / 3) +
                                        (13 - 1 - 32.0 / 3) * (13 - 1 - 32.0 / 3)) /
                                       3));
  EXPECT_GT(relative, 0);

  // An abscissa of 1e-12 counts as zero too, so no point is left to give a slope and the old 42
  // must survive.
  const std::vector<double> zeros = {0, 1e-12};
  coefficients = {1, 42};
  EXPECT_EQ(
      LinearFitFixedIntercept(zeros, std::span(y).first(2), {}, coefficients, relative, absolute),
      -1);
  EXPECT_EQ(coefficients[1], 42);
}

}  // namespace
}  // namespace zefa
