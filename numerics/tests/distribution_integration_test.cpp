/*
 * Checks integrals and normalizations against closed forms on small grids: constants, a line, a
 * parabola and a Gaussian of height 1. The normalizing calls change the distribution in place and
 * return a number, so the tests check both, and later steps in a test start from values that
 * earlier ones rescaled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/constants.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

distribution Constant(int n, double step, double value) {
  distribution d(0, n * step, n);
  for (int i = 0; i <= n; ++i) d.PutValue(i, value);
  return d;
}

TEST(DistributionIntegration, SimpsonForEvenAndOddN) {
  // A constant 1 integrates to the width whether N is even or odd.
  for (int n : {1, 2, 4, 5, 7}) EXPECT_NEAR(Constant(n, 1.0, 1.0).IntegralSimpson(), n, 1e-12) << n;
  // With N = 0 there is one point and no interval, hence no area.
  EXPECT_EQ(Constant(0, 1.0, 1.0).IntegralSimpson(), 0.0);

  // Even N keeps the composite rule; odd N adds the parabola over the last interval,
  // exact for a quadratic.
  for (int n : {4, 5}) {
    // The tolerance rules out a trapezoid: for n = 4 it would give 22 instead of 64/3, about
    // 21.33.
    distribution square(0, n, n);
    for (int i = 0; i <= n; ++i) square.PutValue(i, i * i);
    EXPECT_NEAR(square.IntegralSimpson(), n * n * n / 3.0, 1e-12) << n;
  }
}

TEST(DistributionIntegration, UnitGaussian) {
  distribution d(-8, 8, 64);
  d.SetGaussianRange(-8, 8, 0.0, 1.0);
  // The peak is 1, not the area, so the total is sqrt(2 pi), about 2.507; FractionBetween divides
  // that out.
  EXPECT_NEAR(d.IntegralSimpson(), std::sqrt(2 * std::numbers::pi), 1e-4);
  EXPECT_NEAR(d.FractionBetween(-1, 1), 0.6827, 1e-3);
  EXPECT_NEAR(d.FractionBetween(-1, 1, false, true), 0.6827, 1e-3);
  EXPECT_NEAR(d.IntegralBetween(0, 8, false), std::sqrt(2 * std::numbers::pi) / 2, 1e-4);
  EXPECT_NEAR(d.IntegralResampled(-8, 0, false), std::sqrt(2 * std::numbers::pi) / 2, 1e-3);
}

TEST(DistributionIntegration, PiecesInsideOneInterval) {
  distribution d(0, 4, 4);
  for (int i = 0; i <= 4; ++i) d.PutValue(i, 2.0 * i);
  // The curve is 2x, so the area is the difference of squares: 1.75^2 - 1.25^2 = 1.5, with both
  // limits inside the interval from 1 to 2.
  EXPECT_NEAR(d.IntegralBetween(1.25, 1.75, false), 0.5 * 3.0, 1e-9);
  EXPECT_NEAR(d.IntegralBetween(0.5, 3.5, false), 3.5 * 3.5 - 0.25, 1e-9);
  // Reversed limits give 0, not a negative area, and so does a range beyond the grid.
  EXPECT_EQ(d.IntegralBetween(3, 1, false), 0.0);
  EXPECT_EQ(d.IntegralBetween(5, 6, false), 0.0);
}

TEST(DistributionIntegration, TrapezoidIsSigned) {
  distribution falling(4, 0, 4);
  for (int i = 0; i <= 4; ++i) falling.PutValue(i, 1.0);
  // The step is -1 on this falling grid; the trapezoid keeps that sign while Simpson returns the
  // positive area.
  EXPECT_DOUBLE_EQ(falling.IntegralTrapezoid(), -4.0);
  EXPECT_DOUBLE_EQ(falling.IntegralSimpson(), 4.0);
}

TEST(DistributionIntegration, Normalizations) {
  distribution zero(0, 4, 4);
  EXPECT_EQ(zero.NormalizeToMax(false), 0.0);

  distribution negative = Constant(4, 1.0, -2.0);
  // With no positive maximum to divide by, the negative values are set to 0 and the returned
  // number is 1.
  EXPECT_EQ(negative.NormalizeToMax(false), 1.0);
  EXPECT_EQ(negative.GetValue(2), 0.0);

  distribution d = Constant(4, 1.0, 2.0);
  d.PutValue(0, 1e-13);
  EXPECT_EQ(d.NormalizeToMax(true), 2.0);
  EXPECT_EQ(d.GetValue(1), 1.0);
  EXPECT_EQ(d.GetValue(0), 0.5e-13);

  // The values are now about 0, 1, 1, 1, 1, so Simpson gives 11/3 and the returned factor is 8 /
  // (11/3), about 2.18.
  const double before = d.IntegralSimpson();
  EXPECT_NEAR(d.NormalizeIntegral(8.0), 8.0 / before, 1e-12);
  EXPECT_NEAR(d.IntegralSimpson(), 8.0, 1e-12);
  EXPECT_NEAR(d.CachedMax(), d.MaxValue(), 1e-12);  // the cached maximum follows the scaling

  distribution withAbsent = Constant(2, 1.0, 1.0);
  withAbsent.PutValue(1, kAbsentValue);
  // The absent point is left out of the sum and of the scaling: 1 + 1 = 2, so the factor is 4 / 2
  // = 2.
  EXPECT_EQ(withAbsent.NormalizeSum(4.0), 2.0);
  EXPECT_EQ(withAbsent.GetValue(1), kAbsentValue);
  EXPECT_EQ(withAbsent.GetValue(0), 2.0);

  distribution cleared = Constant(4, 1.0, 1.0);
  EXPECT_EQ(cleared.NormalizeIntegral(0), 0.0);
  EXPECT_EQ(cleared.GetValue(2), 0.0);
  EXPECT_EQ(cleared.StoredMean(), 0.0);  // Clear sets the mean to xmin
}

TEST(DistributionIntegration, OverlapFraction) {
  // Both hold the same Gaussian and differ only in step, 0.1 against 0.05.
  distribution wide(-10, 10, 200);
  wide.SetGaussianRange(-10, 10, 0, 2);
  distribution narrow(-10, 10, 400);
  narrow.SetGaussianRange(-10, 10, 0, 2);
  EXPECT_EQ(wide.OverlapFraction(narrow, false), 1.0);  // other's step is finer
  EXPECT_NEAR(narrow.OverlapFraction(wide, false), 1.0, 1e-3);
  distribution shifted(-10, 10, 400);
  shifted.SetGaussianRange(-10, 10, 4, 2);
  EXPECT_LT(shifted.OverlapFraction(narrow, false), 0.5);
}

}  // namespace
}  // namespace zefa
