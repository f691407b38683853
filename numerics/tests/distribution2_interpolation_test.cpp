/*
 * Covers the operations of distribution2 that read between its points or move them: interpolation,
 * folding, regridding, weighted sums, change of variable and smearing into a distribution. An
 * object built with n has the points 0 to n. In the Interpolate calls the second argument is the
 * order (2 linear, 3 parabola, 4 natural spline), the third switches to logarithms and the last
 * cuts negative results to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/distribution2.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Points;

TEST(Distribution2Interpolation, StraightLine) {
  distribution2 d = Points({{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  EXPECT_NEAR(d.Interpolate(1.5, 3, false, false), 15.0, 1e-12);
  // Outside the points Interpolate gives 0, while InterpolateOrEdge continues the last line: 30 +
  // 10 * 0.5 = 35.
  EXPECT_EQ(d.Interpolate(3.5, 3, false, false), 0.0);
  EXPECT_NEAR(d.InterpolateOrEdge(3.5, 3, false, false), 35.0, 1e-12);
  EXPECT_NEAR(d.Interpolate(1.5, 7, false, false), 15.0, 1e-12);  // order 7 acts as 2
  EXPECT_EQ(d.Interpolate(2.0, 2, false, false), 20.0);
  distribution2 falling = Points({{3, 30}, {2, 20}, {1, 10}, {0, 0}});
  EXPECT_EQ(falling.Interpolate(2.0, 2, false, false), 20.0);
  EXPECT_NEAR(falling.Interpolate(0.5, 3, false, false), 5.0, 1e-12);
}

TEST(Distribution2Interpolation, ParabolaAndClamp) {
  distribution2 d = Points({{0, 0}, {1, 1}, {3, 9}, {4, 16}});
  // The points lie on x^2, so the parabola gives 4 at x = 2, whereas the line from (1, 1) to (3,
  // 9) gives 5.
  EXPECT_NEAR(d.Interpolate(2.0, 3, false, false), 4.0, 1e-12);
  EXPECT_NEAR(d.Interpolate(2.0, 2, false, false), 5.0, 1e-12);
  distribution2 negative = Points({{0, -1}, {1, -2}});
  EXPECT_EQ(negative.Interpolate(0.5, 2, false, true), 0.0);
}

TEST(Distribution2Interpolation, LogarithmsWithAZeroEnd) {
  distribution2 d = Points({{0, 1}, {1, 0}, {2, 4}});
  // A value of 0 has no logarithm and enters as 1e-15, so halfway from the 1 the result is
  // sqrt(1e-15), about 3.2e-8.
  const double expected = std::exp(0.5 * std::log(1e-15));
  EXPECT_NEAR(d.InterpolateLinearAt(0.5, 0, true, false), expected, expected * 1e-9);
  EXPECT_NEAR(d.Interpolate(0.5, 2, true, false), expected * 0.99999, expected * 1e-6);
}

TEST(Distribution2Interpolation, NaturalSplineOfSine) {
  // A natural spline has second derivative 0 at both ends, as the sine does at 0 and pi, so the
  // tight tolerance can hold right up to the ends.
  distribution2 d(0, std::numbers::pi, 64);
  for (int i = 0; i <= 64; ++i) d.PutValue(i, std::sin(d.GetXAt(i)));
  for (double x = 0.01; x < std::numbers::pi; x += 0.05) {
    EXPECT_NEAR(d.Interpolate(x, 4, false, false), std::sin(x), 1e-5) << x;
  }
  // The second derivative at a point is the solved M there.
  EXPECT_NEAR(d.SplineValue(d.GetXAt(20), 2, false), -std::sin(d.GetXAt(20)), 1e-3);
  EXPECT_NEAR(d.SplineValue(d.GetXAt(20), 1, false), std::cos(d.GetXAt(20)), 1e-4);
  // A relative overshoot of 1e-8 is accepted, more gives 0.
  EXPECT_NEAR(d.SplineValue(std::numbers::pi * (1 + 1e-10), 0, false), 0.0, 1e-9);
  EXPECT_EQ(d.SplineValue(4.0, 0, false), 0.0);
}

TEST(Distribution2Interpolation, SplineSortsMixedPoints) {
  distribution2 d = Points({{2, 4}, {0, 0}, {1, 1}, {3, 9}});
  // The spline sorts the object itself, as the next check shows. The tolerance is wide because x^2
  // has second derivative 2 at the ends, where the spline has 0.
  EXPECT_NEAR(d.Interpolate(1.5, 4, false, false), 2.25, 0.1);
  EXPECT_EQ(d.GetXAt(0), 0.0);
}

TEST(Distribution2Interpolation, FoldGaussian) {
  distribution2 sparse = Points({{0, 0}, {10, 5}, {20, 0}});
  sparse.FoldGaussian(0, 2, 0.1);  // 3w = 3 is below every spacing
  EXPECT_EQ(sparse.GetValue(1), 5.0);
  distribution2 dense(0, 10, 10);
  dense.PutValue(5, 1.0);
  dense.FoldGaussian(0, 10, 1.0);
  EXPECT_LT(dense.GetValue(5), 1.0);
  EXPECT_GT(dense.GetValue(4), 0.0);
}

TEST(Distribution2Interpolation, RegriddingAndSums) {
  distribution2 source = Points({{0, 0}, {1, 2}, {2, 4}});
  source.SetUnit("MeV");
  distribution2 target = Points({{0.5, 9}, {1.5, 9}});
  target.SetValuesFrom(source, 2, false, true, false);
  EXPECT_NEAR(target.GetValue(1), 3.0, 1e-12);
  EXPECT_STREQ(target.GetUnit(), "MeV");
  EXPECT_EQ(target.AddInterpolated(source, 2, false, false, true), 1);
  EXPECT_NEAR(target.GetValue(0), 2.0, 1e-12);

  distribution2 moved = Points({{0, 0}, {1, 2}, {2, 4}});
  moved.Resample(0.5, 1.5, 2, false, false, false);
  EXPECT_DOUBLE_EQ(moved.GetXAt(1), 1.0);
  EXPECT_NEAR(moved.GetValue(2), 3.0, 1e-12);

  distribution2 a = Points({{0, 1}, {1, 1}, {2, 1}});
  distribution2 b = Points({{10, 1}, {11, 1}, {12, 1}});
  distribution2* members[2] = {&a, &b};
  const double weights[2] = {2, 3};
  distribution2 sum(0, 1, 60);
  sum.SumWeighted(2, members, 2, false, false, weights);
  EXPECT_DOUBLE_EQ(sum.GetXAt(60), 12.0);
  // Each member has area 2, so weights used as bare factors would give 2 * 2 + 3 * 2 = 10; the
  // expected total equals the sum of the weights, 5.
  EXPECT_NEAR(sum.Integral(), 5.0, 0.3);
  sum.SumWeighted(2, members, 2, false, true, weights);
  EXPECT_NEAR(sum.GetXAt(60), 0.9999 * 12 * 0.999999, 0.01);
  EXPECT_GT(sum.GetXAt(60) - sum.GetXAt(59), sum.GetXAt(1) - sum.GetXAt(0));
}

TEST(Distribution2Interpolation, Densify) {
  distribution2 d = Points({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {20, 5}});
  d.Densify();
  ASSERT_EQ(d.GetN(), 5);
  EXPECT_DOUBLE_EQ(d.GetXAt(4), 13.0);
  // The gap from 3 to 20 gains a point at 13 on the straight line: 4 + (13 - 3) / 17. The old last
  // point moves to index 5.
  EXPECT_NEAR(d.GetValue(4), 4 + 10.0 / 17, 1e-12);
  EXPECT_DOUBLE_EQ(d.GetXAt(5), 20.0);

  distribution2 repeated = Points({{0, 1}, {1, 2}, {1, 4}, {2, 3}});
  repeated.Densify();
  ASSERT_EQ(repeated.GetN(), 2);
  // The two points at x = 1 merge into one with their mean, (2 + 4) / 2 = 3.
  EXPECT_EQ(repeated.GetValue(1), 3.0);
}

TEST(Distribution2Interpolation, TransformVariableSquare) {
  // f(x) = 1 on [0, 2]; u = x^2 gives g(u) = 1 / (2 sqrt(u)).
  constexpr int n = 200;
  distribution2 d(0, 2, n);
  std::vector<double> u(n + 1);
  for (int i = 0; i <= n; ++i) {
    d.PutValue(i, 1.0);
    u[i] = d.GetXAt(i) * d.GetXAt(i);
  }
  EXPECT_EQ(d.TransformVariable(u.data(), 1, nullptr, false), 1.0);
  for (double t : {0.5, 1.0, 2.0, 3.5}) {
    EXPECT_NEAR(d.Interpolate(t, 2, false, false), 1 / (2 * std::sqrt(t)), 0.01) << t;
  }
}

TEST(Distribution2Interpolation, TransformVariableFallingAndNegative) {
  constexpr int n = 100;
  distribution2 d(0, 1, n);
  std::vector<double> u(n + 1);
  for (int i = 0; i <= n; ++i) {
    d.PutValue(i, 1.0);
    u[i] = 0.5 - d.GetXAt(i);  // falling, half of it negative
  }
  const std::vector<double> original = u;
  const double fraction = d.TransformVariable(u.data(), 0, nullptr, false);
  // The result is the share of the area that is kept: u is non-negative only for x up to 0.5, half
  // of the flat curve.
  EXPECT_NEAR(fraction, 0.5, 0.02);
  EXPECT_EQ(u, original);  // the caller's array is put back
  EXPECT_EQ(d.Direction(), -1);

  distribution2 zero(0, 1, 4);
  std::vector<double> v(5, 1.0);
  EXPECT_EQ(zero.TransformVariable(v.data(), 1, nullptr, false), 0.0);
}

TEST(Distribution2Interpolation, TransformVariableNotMonotonic) {
  constexpr int n = 100;
  distribution2 d(-1, 1, n);
  std::vector<double> u(n + 1);
  for (int i = 0; i <= n; ++i) {
    d.PutValue(i, 1.0);
    // u falls from 1 to 0 and rises back, so two x lead to the same u and the points cannot simply
    // be carried over in order; the new ones run from the smallest u to the largest.
    u[i] = d.GetXAt(i) * d.GetXAt(i);
  }
  EXPECT_EQ(d.TransformVariable(u.data(), 1, nullptr, false), 1.0);
  EXPECT_NEAR(d.GetXAt(0), 0.0, 1e-12);
  EXPECT_NEAR(d.GetXAt(n), 1.0, 1e-12);
  EXPECT_NEAR(d.Integral(), 2.0, 0.1);  // the area is kept
  // Both branches x = +-sqrt(u) add up: g(u) = 1 / sqrt(u).
  for (double t : {0.25, 0.5, 0.81}) {
    EXPECT_NEAR(d.Interpolate(t, 2, false, false), 1 / std::sqrt(t), 0.03 / std::sqrt(t)) << t;
  }
}

TEST(Distribution2Interpolation, SmearInto) {
  distribution2 spikes = Points({{0, 0}, {2, 3}, {4, 0}});
  distribution narrow(0, 1, 40);
  EXPECT_TRUE(spikes.SmearInto(narrow, 0));
  // The point values count as weights, which sum to 3; the area under the triangle through them
  // would be 6. The target also gets a new range, since its initial 0 to 1 could not hold a mean
  // of 2.
  EXPECT_NEAR(narrow.IntegralSimpson(), 3.0, 1e-9);
  EXPECT_NEAR(narrow.Mean(), 2.0, 0.05);

  distribution wide(0, 1, 100);
  spikes.SmearInto(wide, 5.0);
  EXPECT_NEAR(wide.IntegralSimpson(), 3.0, 1e-9);
  EXPECT_NEAR(wide.Mean(), 2.0, 0.05);
  EXPECT_NEAR(wide.Sigma(), 5.0, 0.3);
}

}  // namespace
}  // namespace zefa
