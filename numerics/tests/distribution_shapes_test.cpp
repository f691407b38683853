/*
 * Checks the calls that overwrite a distribution with a standard shape, and those that smear or
 * smooth the values it holds. A shape call replaces range and values but keeps the number of
 * intervals, so tests reuse one object and pick expected values by index. The smearing tests start
 * from a spike or a narrow peak, where any widening comes from the fold alone, and check what must
 * stay: zeros, the sum or a quadratic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/distribution.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

TEST(DistributionShapes, Gaussians) {
  distribution d(0, 1, 10);
  // Equal limits give a sliver around the mean of 5, not around the limit 0.
  d.SetGaussian(0, 0, 5.0, 1.0);
  EXPECT_DOUBLE_EQ(d.GetXmin(), 5.0 - 3e-6);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 5.0 + 3e-6);
  // The limits are offsets from the mean: the range is -2 to 4, which puts the peak at the middle
  // point, 5. SetGaussianRange takes absolute limits instead.
  d.SetGaussian(-3, 3, 1.0, 0.5);
  EXPECT_EQ(d.StoredMean(), 1.0);
  EXPECT_EQ(d.StoredSigma(), 0.5);
  EXPECT_DOUBLE_EQ(d.GetValue(5), 1.0);

  const double record[4] = {1.0, 2.0, -4.0, 6.0};
  // The flag starts the range at 0 although the record's lower limit is -4. Point 0 is then 1 from
  // the mean with sigma 2, giving exp(-1/8).
  d.SetGaussianFromRecord(record, true);
  EXPECT_DOUBLE_EQ(d.GetXmin(), 0.0);
  EXPECT_NEAR(d.GetValue(0), std::exp(-0.125), 1e-12);

  distribution a(0, 1, 100);
  // The flag asks for unit area, so the peak is 1 / (sqrt(2 pi) 0.5), about 0.798, and not 1.
  a.SetAsymmetricGaussian(-5, 5, 0.0, 0.5, 0.5, true);
  EXPECT_NEAR(a.GetValue(50), 1 / (std::sqrt(2 * std::numbers::pi) * 0.5), 1e-12);
  EXPECT_NEAR(a.IntegralSimpson(), 1.0, 1e-6);
  EXPECT_NEAR(a.CachedMax(), a.GetValue(50), 1e-12);

  // The first width applies below the mean and the second above: one unit away gives exp(-2) on
  // the left and exp(-1/8) on the right.
  a.SetAsymmetricGaussianRange(-5, 5, 0.0, 0.5, 2.0);
  EXPECT_NEAR(a.GetValue(60), std::exp(-1.0 / 8), 1e-12);
  EXPECT_NEAR(a.GetValue(40), std::exp(-2.0), 1e-12);
}

TEST(DistributionShapes, Rectangles) {
  distribution two(0, 1, 2);
  two.SetRectangle(3, 0);
  EXPECT_DOUBLE_EQ(two.GetStep(), 3.0);
  EXPECT_EQ(two.GetValue(1), 1.0);
  EXPECT_EQ(two.GetValue(0), 1e-4);

  distribution d(0, 1, 10);
  // One interval on each side lies outside the rectangle, so 8 / (10 - 2) gives a step of 1 and
  // the grid starts at 1 - 5 = -4. With two intervals the step is the full width.
  d.SetRectangle(8, 1);
  EXPECT_DOUBLE_EQ(d.GetStep(), 1.0);
  EXPECT_DOUBLE_EQ(d.GetXmin(), -4.0);
  EXPECT_EQ(d.StoredMean(), 1.0);

  distribution smooth(0, 1, 64);
  // Two intervals on each side carry the soft edge: the step is 60 / (64 - 4) = 1 and the
  // half-height points are 2 and 62.
  smooth.SetRectangleSmoothed(60, 0);
  EXPECT_EQ(smooth.GetValue(2), 0.5);
  EXPECT_EQ(smooth.GetValue(62), 0.5);
  EXPECT_EQ(smooth.GetValue(0), 0.001959877);
  EXPECT_EQ(smooth.GetValue(3), 1 - 0.0625959368);
  EXPECT_DOUBLE_EQ(smooth.GetStep(), 1.0);

  distribution small(0, 1, 16);
  small.SetRectangleSmoothed(16, 0);
  EXPECT_EQ(small.GetValue(0), 1.0);
}

TEST(DistributionShapes, LinesAndBell) {
  distribution d(0, 1, 4);
  d.SetLine(0, 1, 4, 3);
  EXPECT_DOUBLE_EQ(d.GetValue(4), 3.0);
  EXPECT_DOUBLE_EQ(d.GetValue(2), 2.0);
  d.SetRamp(4, 0, true);
  EXPECT_DOUBLE_EQ(d.GetValue(0), 0.0);
  EXPECT_DOUBLE_EQ(d.GetValue(4), 1.0);
  // A line between equal x values would have no finite slope, so the end moves to 2.1.
  d.SetLine(2, 1, 2, 3);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 2.1);

  distribution bell(0, 1, 10);
  bell.SetPolynomialBell(-2, 2);
  EXPECT_DOUBLE_EQ(bell.GetValue(5), 1.0);
  EXPECT_DOUBLE_EQ(bell.GetValue(0), bell.GetValue(10));
  EXPECT_DOUBLE_EQ(bell.GetXmin(), -2.0);
}

// The Gaussian beam shape holds the tails a slit at a few sigma cuts: its fraction beyond
// k sigma against erfc(k / sqrt 2), on the default grid of 64 intervals.
TEST(DistributionShapes, GaussianBeamShapeKeepsItsTails) {
  distribution d(0, 1, 64);
  d.SetShape(0, 2.0, 1.5);
  for (const double k : {2.0, 3.0, 3.37, 4.0}) {
    // At 4 sigma only about 6e-5 lies outside, so a grid ending there would give 0 and fail the 5
    // % limit.
    const double outside = 1 - d.FractionBetween(2.0 - k * 1.5, 2.0 + k * 1.5);
    const double exact = std::erfc(k / std::numbers::sqrt2);
    EXPECT_NEAR(outside / exact, 1.0, 0.05) << k;
  }
  // The last argument is now the half width: 2 - 1.5 to 2 + 1.5.
  d.SetShape(1, 2.0, 1.5);
  EXPECT_NEAR(d.GetXmin(), 0.5, 1e-12);
  EXPECT_NEAR(d.GetXmax(), 3.5, 1e-12);
}

TEST(DistributionShapes, FoldGaussian) {
  distribution d = Filled(0, 6, {0, 0, 1, 4, 1, 0, 0});
  d.FoldGaussian(0, 6, 1.0);
  EXPECT_EQ(d.GetValue(0), 0.0);  // zeros stay zero
  EXPECT_LT(d.GetValue(3), 4.0);
  EXPECT_GT(d.GetValue(2), 1.0);

  distribution zero(0, 6, 6);
  zero.FoldGaussian(0, 6, 2.0);
  EXPECT_EQ(zero.Sum(), 0.0);

  distribution falling = Filled(6, 0, {0, 1, 4, 1, 0, 0, 0});
  falling.FoldGaussian(0, 6, 1.0);
  // On a falling grid the peak keeps its 4, while the same width lowers it on the rising grid
  // above.
  EXPECT_NEAR(falling.GetValue(2), 4.0, 1e-12);
}

TEST(DistributionShapes, FoldVariableWidthKeepsTheSum) {
  distribution d(0, 20, 40);
  d.PutValue(20, 1.0);
  const std::vector<double> narrow(41, 0.1);
  d.FoldVariableWidth(narrow.data(), nullptr, false);
  EXPECT_EQ(d.GetValue(20), 1.0);  // every width below the step: nothing happens

  // The spike has no width of its own, so the final sigma of 2 shows that the widths are taken as
  // sigmas, one for each of the 41 points.
  const std::vector<double> widths(41, 2.0);
  d.FoldVariableWidth(widths.data(), nullptr, false);
  EXPECT_NEAR(d.Sum(), 1.0, 1e-9);
  EXPECT_NEAR(d.Mean(), 10.0, 0.05);
  EXPECT_NEAR(d.Sigma(), 2.0, 0.1);
}

TEST(DistributionShapes, SavitzkyGolaySmoothing) {
  distribution d = Filled(0, 10, {1, 0, 2, 3, 5, 8, 5, 3, 2, 0, 1});
  d.SmoothAll(false, true);
  // Everything beyond the first non-positive value on either side of the maximum is 0.
  EXPECT_EQ(d.GetValue(0), 0.0);
  EXPECT_EQ(d.GetValue(10), 0.0);

  distribution quadratic(0, 64, 64);
  // The lowest value is 2000 - 32^2 = 976, so nothing is cut to 0, and the smoothing must return a
  // quadratic unchanged even at the ends.
  for (int i = 0; i <= 64; ++i) quadratic.PutValue(i, 2000.0 - (i - 32.0) * (i - 32.0));
  distribution smoothed(quadratic);
  smoothed.SmoothAll(false, false);
  for (int i = 0; i <= 64; ++i) EXPECT_NEAR(smoothed.GetValue(i), quadratic.GetValue(i), 1e-8);
}

TEST(DistributionShapes, GeometricTails) {
  distribution d = Filled(0, 6, {0, 0, 0, 9, 0, 0, 0});
  // Each empty point takes a third of its neighbour nearer the peak: 9, 3, 1, 1/3.
  d.AddGeometricTails();
  EXPECT_DOUBLE_EQ(d.GetValue(4), 3.0);
  EXPECT_DOUBLE_EQ(d.GetValue(5), 1.0);
  EXPECT_DOUBLE_EQ(d.GetValue(2), 3.0);
  EXPECT_DOUBLE_EQ(d.GetValue(0), 1.0 / 3);
}

TEST(DistributionShapes, SmearedRectangleAndDifferenceOfUniforms) {
  distribution d(0, 1, 64);
  d.SetSmearedRectangle(10, 3, 0.5);
  EXPECT_NEAR(d.Mean(), 3.0, 0.05);
  // Normalized to 1 before the crop to the significant range resamples it.
  EXPECT_NEAR(d.MaxValue(), 1.0, 1e-6);

  distribution diff(0, 1, 64);
  // The second uniform minus the first runs from 5 - 2 = 3 to 7 - 0 = 7, a triangle with its peak
  // at 6 - 1 = 5.
  diff.SetDifferenceOfUniforms(0, 2, 5, 7);
  EXPECT_NEAR(diff.Mean(), 5.0, 0.05);
  EXPECT_NEAR(diff.XOfMax(), 5.0, 0.2);
  double x1, x2;
  diff.PositiveExtent(x1, x2);
  EXPECT_NEAR(x1, 3.0, 0.4);
  EXPECT_NEAR(x2, 7.0, 0.4);
}

}  // namespace
}  // namespace zefa
