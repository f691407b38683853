/*
 * Checks the figures a distribution derives from its values: mean, sigma, extrema, extents,
 * widths, median, centroids and peak bounds. Short hand-written grids give results that can be
 * worked out on paper, while finely sampled Gaussians are compared with closed formulas within a
 * tolerance. Asking for a figure is not always a pure read, since the moments clamp negative
 * values in place. PeakBounds also depends on the global gOptions, which its test swaps and puts
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "numerics/distribution.h"
#include "settings/program_options.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

// The grid has n intervals and therefore n + 1 points. The peak height is 1 whatever sigma is,
// which the half-maximum and maximum checks below rely on.
distribution Gaussian(double lo, double hi, int n, double centre, double sigma) {
  distribution d(lo, hi, n);
  d.SetGaussianRange(lo, hi, centre, sigma);
  return d;
}

TEST(DistributionStatistics, MeanAndSigmaClampNegativeValues) {
  distribution d = Filled(0, 4, {0, 1, -3, 1, 0});
  // The mean alone would not reveal the clamping: with -3 kept it is (1 - 6 + 3) / (1 - 3 + 1) = 2
  // as well. Sigma does reveal it, because the kept -3 would make the variance negative.
  EXPECT_DOUBLE_EQ(d.Mean(), 2.0);
  EXPECT_DOUBLE_EQ(d.Sigma(), 1.0);
  EXPECT_EQ(d.GetValue(2), 0.0);  // computing the statistics changed the values

  distribution empty(0, 4, 4);
  // Without weight there is no mean, and 0 would be a legal position on this grid, so the absent
  // marker is returned instead.
  EXPECT_EQ(empty.Mean(), kAbsentValue);
  EXPECT_EQ(empty.Sigma(), 0.0);
}

TEST(DistributionStatistics, ExtremaUseTheMiddleOfAPlateau) {
  distribution d = Filled(0, 4, {0, 1, 1, 1, 0});
  EXPECT_EQ(d.IndexOfMax(), 2);
  EXPECT_EQ(d.MaxValue(), 1.0);
  distribution valley = Filled(0, 5, {3, 0, 0, 2, 2, 5});
  EXPECT_EQ(valley.IndexOfMin(), 1);  // (1 + 2) / 2 toward zero
  // Zeros do not count as positive, so the smallest candidate is the pair of 2s.
  EXPECT_EQ(valley.MinPositiveValue(), 2.0);
  distribution absent = Filled(0, 2, {kAbsentValue, 4, -1});
  // Only the absent marker is skipped. An ordinary negative value counts as valid, and the sum is
  // 4 - 1 = 3.
  EXPECT_EQ(absent.MinValidValue(), -1.0);
  EXPECT_EQ(absent.MaxValidValue(), 4.0);
  EXPECT_EQ(absent.Sum(), 3.0);
}

TEST(DistributionStatistics, PositiveExtentAndSignificantRange) {
  double x1, x2;
  distribution d = Filled(0, 4, {0, 1, 0, 2, 0});
  // The extent runs from the first to the last positive point, x = 1 to 3, so the zero between
  // them does not split it.
  EXPECT_DOUBLE_EQ(d.PositiveExtent(x1, x2), 2.0);
  EXPECT_DOUBLE_EQ(x1, 1.0);
  distribution none(0, 4, 4);
  // With no positive point the whole grid width is reported, whereas a single positive point gives
  // width 0.
  EXPECT_DOUBLE_EQ(none.PositiveExtent(x1, x2), 4.0);
  distribution last = Filled(0, 4, {0, 0, 0, 0, 1});
  EXPECT_DOUBLE_EQ(last.PositiveExtent(x1, x2), 0.0);
  EXPECT_DOUBLE_EQ(x1, 4.0);

  double lo, hi;
  none.SignificantRange(lo, hi);
  EXPECT_EQ(lo, -1e-50);
  EXPECT_EQ(hi, 1e50);
  distribution peak = Filled(0, 6, {0, 0, 1, 2, 1, 0, 0});
  peak.SignificantRange(lo, hi);
  // The range reaches one grid step beyond the nonzero points at 2 to 4 on both sides.
  EXPECT_DOUBLE_EQ(lo, 1.0);
  EXPECT_DOUBLE_EQ(hi, 5.0);
}

TEST(DistributionStatistics, WidthsOfAGaussian) {
  distribution d = Gaussian(-20, 20, 400, 0.0, 2.0);
  double record[3];
  // The full width at half maximum of a Gaussian is 2 sqrt(2 ln 2) sigma = 2.3548 * 2 = 4.7096.
  // The record receives the left crossing, the centre and the right crossing, in that order.
  EXPECT_NEAR(d.FWHM(record), 4.7096, 0.01 * 4.7096);
  EXPECT_NEAR(record[0], -2.3548, 0.01);
  EXPECT_DOUBLE_EQ(record[1], 0.0);
  EXPECT_NEAR(d.SigmaFromFWHM(nullptr), 2.0, 0.02);

  double centre = 0;
  EXPECT_NEAR(d.LeftSigma(0, &centre), 2.0, 0.02);
  EXPECT_NEAR(centre, 0.0, 1e-6);
  // The centre point adds weight but no spread, which pulls this rms slightly below 2, to about
  // 1.98. Hence the wider tolerance.
  EXPECT_NEAR(d.RightSigma(1, nullptr), 2.0, 0.04);  // rms of the points at and right of the centre
  // Mode 3 measures from the centre passed in, so it is set to exactly 0 rather than left at the
  // result of an earlier call.
  centre = 0.0;
  EXPECT_NEAR(d.RightSigma(3, &centre), 2.0, 0.02);
  EXPECT_NEAR(d.LeftSigma(2, nullptr), 2.0, 0.04);
  EXPECT_NEAR(d.Median(), 0.0, 0.01);
  EXPECT_NEAR(d.PeakCentroid(2), 0.0, 1e-6);
}

TEST(DistributionStatistics, MedianOfSpikesAndSymmetricShapes) {
  struct Case {
    double lo, hi;
    int n, spike;
    double expected;
  };
  // All the weight in one point: the median is that point, at even and odd
  // indices and with even and odd interval counts.
  for (const Case& c : {Case{80, 100, 20, 12, 92}, Case{80, 101, 21, 11, 91},
                        Case{0, 10, 10, 5, 5}}) {
    distribution d(c.lo, c.hi, c.n);
    // The height of 3 must not matter, since the median depends only on how the weight is shared
    // out.
    d.SetValue(c.spike, 3.0);
    EXPECT_NEAR(d.Median(), c.expected, 1e-2) << c.expected;
  }
  // The grid reaches 10 to either side of the centre 3, so cutting off the tails keeps the shape
  // symmetric and mean and median agree.
  distribution symmetric = Gaussian(-7, 13, 40, 3.0, 1.5);
  EXPECT_NEAR(symmetric.Median(), symmetric.Mean(), 1e-2);
  distribution box = Filled(0, 4, {0, 1, 1, 1, 0});
  EXPECT_NEAR(box.Median(), 2.0, 1e-2);
}

TEST(DistributionStatistics, SkewedPeakCentroidAndMode3WithoutCentre) {
  distribution d(0, 10, 100);
  d.SetAsymmetricGaussian(-4, 6, 4.0, 0.5, 2.0, false);
  EXPECT_NEAR(d.PeakCentroid(2), 4.0, 0.15);  // the smoothed peak leans to the wide side
  // Mode 3 without a centre is mode 0.
  EXPECT_DOUBLE_EQ(d.LeftSigma(3, nullptr), d.LeftSigma(0, nullptr));
  EXPECT_GT(d.RightSigma(0, nullptr), d.LeftSigma(0, nullptr));
}

TEST(DistributionStatistics, EdgePeaksAndEmptyDistributions) {
  distribution edge = Filled(0, 4, {4, 3, 1, 0, 0});
  double record[3];
  // Half of the maximum is 2. The values never fall below it on the left, so the grid edge serves
  // as the crossing; on the right they pass from 3 at x = 1 to 1 at x = 2, which gives 1.5.
  edge.SigmaFromFWHM(record);
  EXPECT_DOUBLE_EQ(record[0], 0.0);  // crossing at the left edge
  EXPECT_DOUBLE_EQ(record[2], 1.5);

  distribution empty(0, 4, 4);
  double centre = 5;
  // A distribution without weight also overwrites the centre, so the 5 must not survive.
  EXPECT_EQ(empty.LeftSigma(1, &centre), 0.0);
  EXPECT_EQ(centre, kAbsentValue);
  EXPECT_EQ(empty.Median(), kAbsentValue);
}

TEST(DistributionStatistics, XAtValueOnTheParabola) {
  // x as a parabola in the value: exact for a straight line.
  distribution line(0, 4, 4);
  for (int i = 0; i <= 4; ++i) line.PutValue(i, 2 * i + 1);
  EXPECT_NEAR(line.XAtValue(4, false), 1.5, 1e-12);
  EXPECT_NEAR(line.XAtValue(8, true), 3.5, 1e-12);
  // The values end at 9, so 10 is reported as absent instead of being extrapolated.
  EXPECT_EQ(line.XAtValue(10, false), kAbsentValue);
}

TEST(DistributionStatistics, ValleyCentroidAndTopMean) {
  distribution valley(0, 10, 100);
  valley.SetGaussianRange(0, 10, 6.0, 1.0);
  // Subtracting from the peak height 1 turns the peak into a dip that reaches 0 at x = 6.
  for (int i = 0; i <= 100; ++i) valley.PutValue(i, 1.0 - valley.GetValue(i));
  EXPECT_NEAR(valley.ValleyCentroid(2), 6.0, 0.01);

  distribution twoPeaks = Filled(0, 8, {0, 1, 5, 1, 0, 2, 10, 2, 0});
  double left, right;
  // The grid is split in the middle, at x = 4, so the higher right peak has no pull on the left
  // centroid.
  twoPeaks.HalfCentroids(left, right);
  EXPECT_NEAR(left, 2.0, 1e-12);
  EXPECT_NEAR(right, 6.0, 1e-12);
  EXPECT_EQ(twoPeaks.GetValue(2), 5.0);  // the halves are taken on copies
}

TEST(DistributionStatistics, PositivePartOfAGrid) {
  distribution d = Gaussian(-10, 10, 200, 0.0, 2.0);
  double fraction, mean, sigma, maximum, xOfMax;
  d.StatisticsOfPositivePart(fraction, mean, sigma, maximum, xOfMax);
  EXPECT_NEAR(fraction, 0.5, 1e-3);
  // The mean of a half-Gaussian is sigma sqrt(2 / pi), here about 1.596.
  EXPECT_NEAR(mean, 2.0 * std::sqrt(2.0 / 3.141592653589793), 0.02);
  EXPECT_NEAR(maximum, 1.0, 1e-12);
  EXPECT_NEAR(xOfMax, 0.0, 1e-12);
}

TEST(DistributionStatistics, PeakBoundsByMechanism) {
  distribution d(0, 10, 100);
  d.SetAsymmetricGaussian(-4, 6, 4.0, 0.5, 2.0, false);
  ProgramOptions options;
  ProgramOptions* const saved = gOptions;
  // The global now points at a local object, so it must be restored before the test returns, or
  // later tests would follow a dangling pointer.
  gOptions = &options;
  double left, centre, right;
  d.PeakBounds(left, centre, right);
  // Each bound is the half-maximum point of its own side: about 4 - 0.589 = 3.411 on the left and
  // 4 + 2.355 = 6.355 on the right. The centre is the mean, not the position of the peak.
  EXPECT_NEAR(left, 4.0 - 0.5 * std::sqrt(2 * std::log(2.0)), 0.01);
  EXPECT_NEAR(right, 4.0 + 2.0 * std::sqrt(2 * std::log(2.0)), 0.01);
  EXPECT_DOUBLE_EQ(centre, d.Mean());

  options.MainMechanism = 4;  // abrasion-fission: mean -+ sigma even for a skewed peak
  d.PeakBounds(left, centre, right);
  EXPECT_DOUBLE_EQ(left, centre - d.Sigma());
  EXPECT_DOUBLE_EQ(right, centre + d.Sigma());

  distribution falling(d);
  falling.ScaleX(-1, false);
  // Back to the half-maximum rule, this time on a falling grid, where the bounds must still come
  // out in ascending order.
  options.MainMechanism = 0;
  falling.PeakBounds(left, centre, right);
  EXPECT_LT(left, right);
  gOptions = saved;
}

}  // namespace
}  // namespace zefa
