/*
 * Checks how a distribution is read between its points and how new grids are filled from old ones.
 * The first tests cover single lookups by mode: linear, Lagrange, spline and their logarithmic
 * forms, on rising and falling grids and outside the range. The later ones build on these lookups
 * to rebin, crop, combine and sum, where the resulting range matters as much as the values. Small
 * triangles and parabolas keep the expected numbers easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/distribution.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

TEST(DistributionInterpolation, ModesInsideAndOutside) {
  distribution d(0, 4, 4);
  for (int i = 0; i <= 4; ++i) d.PutValue(i, i * i);
  struct Case {
    double x;
    int mode;
    double expected;
  };
  const Case cases[] = {
      {1.5, 2, 2.5},   // linear
      {1.5, 0, 2.5},   // any other mode is linear
      {1.5, 3, 2.25},  // four-point Lagrange is exact for a quadratic
      {0.5, 3, 0.25},  // right parabola only at the left end
      {3.5, 3, 12.25}, // left parabola only at the right end
      {4.0, 2, 16.0},
      {4.5, 2, 0.0},   // outside
  };
  for (const Case& c : cases) EXPECT_NEAR(d.Interpolate(c.x, c.mode, false), c.expected, 1e-12) << c.x;
  // Beyond the end the curve goes on in a straight line with the mean slope of the last two
  // intervals: (16 - 4) / 2 = 6 per unit, so x = 5 gives 22.
  EXPECT_NEAR(d.InterpolateOrEdge(5, 2, false, false), 16 + (16 - 4) / 2.0, 1e-12);
  EXPECT_NEAR(d.InterpolateOrEdge(-2, 2, false, true), 0.0, 1e-12);
  // The same slope of 6 is used, but the distance past the edge counts only 1e-5 of itself.
  EXPECT_NEAR(d.InterpolateDamped(true, 5, 2, false, false), 16 + 6 * 1e-5, 1e-12);
}

// A point that is no number gives 0 as outside does (its cell index was cast to int).
TEST(DistributionInterpolation, NaNGivesZero) {
  distribution d(0, 4, 4);
  // No point holds 0, so a result of 0 cannot come from the grid's own values.
  for (int i = 0; i <= 4; ++i) d.PutValue(i, i + 1);
  for (const int mode : {2, 3}) EXPECT_EQ(d.Interpolate(std::nan(""), mode, false), 0.0) << mode;
}

TEST(DistributionInterpolation, FallingGridReturnsEndValues) {
  distribution falling = Filled(4, 0, {16, 9, 4, 1, 0});
  EXPECT_EQ(falling.Interpolate(0, 2, false), 0.0);
  EXPECT_EQ(falling.Interpolate(4, 2, false), 16.0);
  EXPECT_NEAR(falling.Interpolate(2.5, 2, false), 6.5, 1e-12);
  // The spline on a falling grid uses the interval holding x.
  distribution rising = Filled(0, 4, {0, 1, 4, 9, 16});
  EXPECT_NEAR(falling.SplineValue(2.5, 0, false), rising.SplineValue(2.5, 0, false), 1e-12);
}

TEST(DistributionInterpolation, Logarithms) {
  distribution d = Filled(0, 2, {1, 0, 4});
  // The zero end is replaced by 1e-15 x min(1, 4): the result falls steeply towards it.
  const double expected = std::exp(0.5 * std::log(1e-15));
  // The expected value is about 3.2e-8, so the tolerance has to be relative; an absolute 1e-12
  // would be loose by comparison.
  EXPECT_NEAR(d.Interpolate(0.5, 2, true), expected, expected * 1e-9);
  // Mode 4 with logarithms is log-linear.
  distribution e = Filled(0, 1, {1, std::exp(2.0)});
  EXPECT_NEAR(e.Interpolate(0.5, 4, true), std::exp(1.0), 1e-12);
  distribution zeros = Filled(0, 2, {0, 0, 1});
  EXPECT_EQ(zeros.Interpolate(0.5, 3, true), 0.0);
}

TEST(DistributionInterpolation, NaturalSplineOfSine) {
  // A natural spline has no curvature at its ends, and neither has the sine at 0 and pi, so the
  // small tolerances hold right up to the edges.
  distribution d(0, std::numbers::pi, 64);
  for (int i = 0; i <= 64; ++i) d.PutValue(i, std::sin(d.GetX(i)));
  for (double x = 0.05; x < 3.1; x += 0.1) {
    EXPECT_NEAR(d.Interpolate(x, 4, false), std::sin(x), 1e-5) << x;
    EXPECT_NEAR(d.SplineValue(x, 1, false), std::cos(x), 1e-3) << x;
  }
  EXPECT_NEAR(d.SplineValue(d.GetX(10), 2, false), -std::sin(d.GetX(10)), 1e-3);
  distribution negative = Filled(0, 3, {1, -1, -1, 1});
  // The curve dips below zero between the two points at -1, and the value is cut at 0.
  EXPECT_EQ(negative.SplineValue(1.5, 0, false), 0.0);  // never negative at order 0
}

TEST(DistributionInterpolation, FillFromAddsAndRebinKeepsWiderGrids) {
  distribution source = Filled(0, 4, {0, 1, 2, 3, 4});
  distribution target(0, 2, 2);
  target.PutValue(0, 5);
  target.FillFrom(source, 2, false, false, false);
  // FillFrom adds to what is there: 5 plus the source's 0 at x = 0.
  EXPECT_EQ(target.GetValue(0), 5.0);
  EXPECT_EQ(target.GetValue(2), 2.0);

  // The unit serves as a marker: it survives a call that leaves the grid alone and is dropped when
  // the grid is rebuilt.
  source.SetUnit("mm");
  source.Rebin(-1, 5, 2, false);
  EXPECT_STREQ(source.UnitText(), "mm");  // grid inside [lo, hi]: unchanged
  source.Rebin(1, 3, 2, false);
  EXPECT_EQ(source.UnitText(), nullptr);
  EXPECT_DOUBLE_EQ(source.GetXmin(), 1.0);
  EXPECT_NEAR(source.GetValue(2), 2.0, 1e-12);
}

TEST(DistributionInterpolation, ResampleCropAndCopy) {
  distribution d = Filled(0, 8, {0, 0, 0, 1, 2, 1, 0, 0, 0});
  distribution other(0, 4, 8, "mm", "X");
  d.ResampleLike(other, 2, false);
  EXPECT_EQ(d.GetN(), 8);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 4.0);
  EXPECT_STREQ(d.GetName(), "X");
  EXPECT_NEAR(d.GetValue(8), 2.0, 1e-12);

  distribution peak = Filled(0, 8, {0, 0, 0, 1, 2, 1, 0, 0, 0});
  peak.CropToSignificant(2, false);
  // The crop keeps one zero point on each side of the positive values at 3 to 5, so the peak still
  // comes down to 0.
  EXPECT_DOUBLE_EQ(peak.GetXmin(), 2.0);
  EXPECT_DOUBLE_EQ(peak.GetXmax(), 6.0);

  distribution copy(0, 1, 4);
  const distribution source = Filled(0, 8, {0, 0, 0, 1, 2, 1, 0, 0, 0});
  distribution from(source);
  // The copy starts at the first positive point, x = 3, without the slope from 2 to 3, yet its
  // area must still equal the source's 4.
  EXPECT_NEAR(copy.CopyPositivePart(from, true, 2, false), from.IntegralSimpson(), 1e-12);
  EXPECT_DOUBLE_EQ(copy.GetXmin(), 3.0);
  EXPECT_NEAR(copy.IntegralSimpson(), from.IntegralSimpson(), 1e-12);
}

TEST(DistributionInterpolation, MinimumMaximumAndWindow) {
  distribution a = Filled(0, 4, {0, 1, 2, 1, 0});
  distribution b = Filled(2, 6, {0, 1, 2, 1, 0});
  distribution minimum(0, 1, 4);
  // The range is the overlap, 2 to 4 in steps of 0.5; point 2 lies at x = 3, where both triangles
  // are 1. The maximum below takes the union, 0 to 6.
  minimum.SetMinimumOf(a, b, 2, false);
  EXPECT_DOUBLE_EQ(minimum.GetXmin(), 2.0);
  EXPECT_DOUBLE_EQ(minimum.GetXmax(), 4.0);
  EXPECT_NEAR(minimum.GetValue(2), 1.0, 1e-12);
  EXPECT_NEAR(minimum.Mean(), 3.0, 1e-12);  // the statistics are those of the new values

  distribution maximum(0, 1, 6);
  maximum.SetMaximumOf(a, b, 2, false);
  EXPECT_DOUBLE_EQ(maximum.GetXmax(), 6.0);
  EXPECT_NEAR(maximum.GetValue(2), 2.0, 1e-12);

  distribution far = Filled(10, 14, {0, 1, 2, 1, 0});
  // Without any overlap the result shrinks to a tiny range of zeros.
  minimum.SetMinimumOf(a, far, 2, false);
  EXPECT_DOUBLE_EQ(minimum.GetXmax(), 1e-5);
  EXPECT_EQ(minimum.GetValue(1), 0.0);

  distribution window = Filled(0, 8, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  window.CutWindow(2, 4, 2);
  EXPECT_NEAR(window.GetX(1), 3.0, 1e-12);
  EXPECT_NEAR(window.GetValue(3), 1.0, 1e-12);
  EXPECT_NEAR(window.GetValue(0), 1e-4, 1e-12);
}

TEST(DistributionInterpolation, SumWeightedIgnoresZeroWeights) {
  distribution a = Filled(0, 2, {1, 1, 1});
  distribution b = Filled(10, 12, {1, 1, 1});
  const distribution* parts[2] = {&a, &b};
  const double weights[2] = {3, 0};
  distribution sum(0, 1, 4);
  // A part of weight 0 does not widen the range, so it ends at 2; with null weights both parts
  // count and it reaches 12.
  sum.SumWeighted(2, parts, 2, false, weights, 0);
  EXPECT_DOUBLE_EQ(sum.GetXmax(), 2.0);
  EXPECT_NEAR(sum.Sum(), 3.0, 1e-12);
  sum.SumWeighted(2, parts, 2, false, nullptr, 0);
  EXPECT_DOUBLE_EQ(sum.GetXmax(), 12.0);
}

TEST(DistributionInterpolation, NegativesAndGaps) {
  distribution d = Filled(0, 6, {0, 2, -1, 4, 0, 3, -2});
  d.RemoveNegatives();
  // An inner negative becomes the mean of its neighbours, (2 + 4) / 2 = 3; the last point has only
  // one neighbour and becomes 0.
  EXPECT_EQ(d.GetValue(2), 3.0);
  EXPECT_EQ(d.GetValue(6), 0.0);
  // Only the zero between positive values is filled, and the count of filled points is returned;
  // zeros at the ends stay.
  EXPECT_EQ(d.FillZeroGaps(), 1);
  EXPECT_DOUBLE_EQ(d.GetValue(4), 2e-10);
  EXPECT_EQ(d.GetValue(0), 0.0);
}

}  // namespace
}  // namespace zefa
