#include "foundation/interpolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(InterpolateLinear, LineThroughTwoPoints) {
  EXPECT_EQ(InterpolateLinear(1, 2, 1, 5, 3), 2);
  EXPECT_DOUBLE_EQ(InterpolateLinear(0, 0, 2, 4, 1), 2);
  EXPECT_DOUBLE_EQ(InterpolateLinear(0, 0, 2, 4, 3), 6);  // extrapolates
}

TEST(InterpolateParabola, CasesFromTheAlgorithm) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x, expected;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 2, 4, 1.5, 2.25},  // true parabola
      {0, 0, 1, 1, 2, 4, 3, 9},       // extrapolation
      {0, 5, 1, 6, 2, 7, 2, 7},       // x on a point
      {0, 3, 1, 3, 2, 3, 9, 3},       // all y equal
      {0, 1, 1, 1, 2, 3, 0.5, 1},     // flat first pair
      {0, 1, 1, 1, 2, 3, 1.5, 2},     // line through the last two points
      {0, 3, 1, 1, 2, 1, 1.5, 1},     // flat second pair
      {0, 3, 1, 1, 2, 1, 0.5, 2},     // line through the first two points
      {1, 2, 1, 4, 3, 5, 2, 4},       // equal first abscissae: line through (1, 3) and (3, 5)
      {1, 2, 3, 4, 3, 6, 2, 3.5},     // equal last abscissae: line through (3, 5) and (1, 2)
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(InterpolateParabola(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x), c.expected, 1e-12)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << c.x3 << "," << c.y3 << " at "
        << c.x;
  }
}

TEST(InterpolateParabola, OrderOfThePointsDoesNotMatter) {
  std::array<std::array<double, 2>, 3> points = {{{0, 0}, {1, 1}, {2, 4}}};
  std::sort(points.begin(), points.end());
  do {
    EXPECT_NEAR(InterpolateParabola(points[0][0], points[0][1], points[1][0], points[1][1],
                                    points[2][0], points[2][1], 1.5),
                2.25, 1e-12);
  } while (std::next_permutation(points.begin(), points.end()));
}

TEST(InterpolateTable, InteriorEdgesAndLogarithms) {
  const std::array<TablePoint, 5> squares = {{{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}}};
  EXPECT_DOUBLE_EQ(InterpolateTable(0.5, squares, false), 0.5);   // first interval: linear
  EXPECT_DOUBLE_EQ(InterpolateTable(1.5, squares, false), 2.25);  // parabola through 0, 1, 2
  EXPECT_DOUBLE_EQ(InterpolateTable(2.5, squares, false), 6.25);
  EXPECT_DOUBLE_EQ(InterpolateTable(3, squares, false), 9);
  EXPECT_EQ(InterpolateTable(0, squares, false), kAbsentValue);  // at the first abscissa
  EXPECT_EQ(InterpolateTable(-1, squares, false), kAbsentValue);
  EXPECT_EQ(InterpolateTable(3.5, squares, false), kAbsentValue);  // last interval
  EXPECT_EQ(InterpolateTable(9, squares, false), kAbsentValue);
  EXPECT_EQ(InterpolateTable(1, std::span<const TablePoint>(), false), kAbsentValue);

  // Logarithmic interpolation of an exponential is exact; a zero y falls back to linear.
  std::array<TablePoint, 5> exponential{};
  for (int i = 0; i < 5; ++i) exponential[i] = {double(i), std::exp(-2.0 * i)};
  EXPECT_NEAR(InterpolateTable(2.7, exponential, true), std::exp(-5.4), 1e-15);
  EXPECT_NEAR(InterpolateTable(0.3, exponential, true), std::exp(-0.6), 1e-15);
  EXPECT_DOUBLE_EQ(InterpolateTable(0.5, squares, true), 0.5);
}

}  // namespace
}  // namespace zefa
