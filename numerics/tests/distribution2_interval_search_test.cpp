/*
 * Compares the interval search of distribution2 with a plain scan over all points, and checks that
 * the stored order it relies on is renewed after the points change. The first test walks through
 * tables that rise, fall, repeat or mix their x values. The second changes one object step by
 * step, so each block depends on the state the previous one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "numerics/array_order.h"
#include "numerics/distribution2.h"

namespace zefa {
namespace {

struct PointTable {
  const char* name;
  std::vector<double> x;
};

// The value 1 + i^2 differs from point to point, so picking the wrong one of several equal x shows
// up in the result.
distribution2 PointsWithRisingValues(const std::vector<double>& x) {
  distribution2 d(0, 1, static_cast<int>(x.size()) - 1);
  for (int i = 0; i <= d.GetN(); ++i) d.PutPoint(i, x[i], 1.0 + i * i);
  d.UpdateRange();
  return d;
}

// The linear value at x found by scanning every point for the extent, the
// direction and the interval, as a sweep without any stored order would.
double ScannedLinearValue(distribution2& d, double x) {
  const int n = d.GetN();
  const double* xs = d.GetAxisValues();
  const double low = *std::min_element(xs, xs + n + 1), high = *std::max_element(xs, xs + n + 1);
  const int direction = ArrayDirection(xs, n + 1);
  if (x < low || x > high || direction == 0) return 0.0;
  if (n == 0) return d.GetValue(0);
  // Among equal inner x a rising table takes the last point and a falling one the first: x = 1 in
  // {0, 1, 1, 1, 2, ...} gives index 3, value 10.
  int m = 0, exact = -1;
  if (direction > 0) {
    while (m + 1 < n && xs[m + 1] <= x) ++m;
    if (xs[m] == x) exact = m;
  } else {
    int k = 1;
    while (k < n && xs[k] > x) ++k;
    m = k - 1;
    if (xs[k] == x) exact = k;
  }
  return exact >= 0 ? d.GetValue(exact) : d.InterpolateLinearAt(x, m, false, false);
}

TEST(Distribution2IntervalSearch, SameValuesAsAFullScan) {
  const std::vector<PointTable> tables = {
      {"rising", {-2, -1, 0.5, 3, 3.25, 8, 20}},
      {"falling", {20, 8, 3.25, 3, 0.5, -1, -2}},
      {"rising with repeated x", {0, 1, 1, 1, 2, 5, 5, 6}},
      {"falling with repeated x", {6, 5, 5, 2, 1, 1, 1, 0}},
      {"single point", {4}},
      {"two points", {1, 3}},
      {"all equal", {2, 2, 2}},
      {"mixed", {0, 3, 1, 4}},
  };
  for (const PointTable& table : tables) {
    distribution2 d = PointsWithRisingValues(table.x);
    // The margin of 1.5 makes the sweep cover x outside the points on both sides, where the result
    // must be 0.
    const double low = d.LowX() - 1.5, high = d.HighX() + 1.5;
    std::vector<double> probes(table.x);  // every point exactly, then a sweep
    for (int k = 0; k <= 400; ++k) probes.push_back(low + (high - low) * k / 400);
    for (double x : probes) {
      EXPECT_EQ(d.InterpolateBlend(x, 2, false, false), ScannedLinearValue(d, x))
          << table.name << " at " << x;
    }
  }
}

TEST(Distribution2IntervalSearch, FollowsEveryChangeOfThePoints) {
  distribution2 d = PointsWithRisingValues({0, 1, 2, 3, 4});
  ASSERT_EQ(d.Interpolate(4.5, 2, false, false), 0.0);  // outside: the order is now stored
  d.SetX(4, 5);
  EXPECT_EQ(d.HighX(), 5.0);
  // 4.5 now lies between x = 3 and x = 5, with values 10 and 17: 10 + 7 * 1.5 / 2 = 15.25.
  EXPECT_NEAR(d.Interpolate(4.5, 2, false, false), 15.25, 1e-12);

  d.ScaleX(-1, false);
  EXPECT_EQ(d.Direction(), -1);
  EXPECT_EQ(d.LowX(), -5.0);
  EXPECT_NEAR(d.Interpolate(-4.5, 2, false, false), 15.25, 1e-12);

  d.MakeRising();  // values now 17, 10, 5, 2, 1
  EXPECT_EQ(d.LowIndex(), 0);
  EXPECT_NEAR(d.Interpolate(-4.5, 2, false, false), 15.25, 1e-12);

  const double mixed[] = {0, 2, 1, 3, 4};
  d.SetXValues(mixed);
  EXPECT_EQ(d.Direction(), 0);
  EXPECT_EQ(d.Interpolate(0.5, 2, false, false), 0.0);
  EXPECT_EQ(d.SortByX(), 1);
  EXPECT_EQ(d.Direction(), 1);
  // Sorting moves the values along with their x: 0 and 1 now carry 17 and 5, whose mean is 11.
  EXPECT_NEAR(d.Interpolate(0.5, 2, false, false), 11.0, 1e-12);

  distribution2 other = PointsWithRisingValues({10, 20});
  d = other;
  EXPECT_EQ(d.LowX(), 10.0);
  EXPECT_NEAR(d.Interpolate(15, 2, false, false), 1.5, 1e-12);
}

}  // namespace
}  // namespace zefa
