/*
 * Checks the integrals, means, widths and medians of distribution2 on shapes simple enough to work
 * out by hand, and on a Gaussian. Data that is zero throughout gives kAbsentValue for the
 * positions and 0 for the width. Some methods also hand back results through a pointer or keep
 * them in the object, as StoredMean relies on ComputePointMeanAndSigma having run before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "numerics/distribution2.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Points;

TEST(Distribution2Statistics, OneInterval) {
  distribution2 d = Points({{0, 1}, {1, 1}});
  EXPECT_NEAR(d.Integral(), 1.0, 1e-12);
  EXPECT_NEAR(d.Area(), 1.0, 1e-12);
  EXPECT_NEAR(d.Mean(), 0.5, 1e-12);
  EXPECT_EQ(d.Sigma(), 0.0);
  EXPECT_EQ(d.IntervalWidth(1), 1.0);
}

TEST(Distribution2Statistics, TriangleWidthsAndMedian) {
  distribution2 d = Points({{0, 0}, {1, 2}, {2, 0}});
  double record[3];
  // Half the maximum, 1, is crossed at x = 0.5 and x = 1.5, which go to record[0] and record[2],
  // so the full width is 1.
  EXPECT_DOUBLE_EQ(d.SigmaFromFWHM(record), kSigmaPerFwhm);
  EXPECT_DOUBLE_EQ(record[0], 0.5);
  EXPECT_DOUBLE_EQ(record[1], 1.0);
  EXPECT_DOUBLE_EQ(record[2], 1.5);
  EXPECT_DOUBLE_EQ(d.FWHM(nullptr), kSigmaPerFwhm * kFwhmPerSigma);
  EXPECT_NEAR(d.Median(), 1.0, 1e-3);
  EXPECT_NEAR(d.Integral(), 2.0, 1e-12);
  EXPECT_NEAR(d.MeanValue(), 1.0, 1e-12);
  EXPECT_NEAR(d.PeakCentroid(1), 1.0, 1e-12);
  double centre = 0;
  // The left half-width of 0.5 counts double, as if the peak were symmetric, which gives a full
  // width of 1.
  EXPECT_NEAR(d.LeftSigma(0, &centre), kSigmaPerFwhm, 1e-12);
  EXPECT_EQ(centre, 1.0);
  EXPECT_EQ(d.RightSigma(1, nullptr), 0.0);  // only the peak and a zero lie right of the centre
  distribution2 wider = Points({{0, 1}, {1, 2}, {2, 1}});
  // Mode 1 takes a weighted root mean square about the peak: (2 * 0 + 1 * 1) / (2 + 1) = 1/3 under
  // the root.
  EXPECT_NEAR(wider.RightSigma(1, nullptr), std::sqrt(1.0 / 3), 1e-12);
}

TEST(Distribution2Statistics, PointMeanAndSigma) {
  distribution2 d = Points({{0, 1}, {1, 1}, {2, 1}});
  EXPECT_NEAR(d.ComputePointMeanAndSigma(), std::sqrt(2.0 / 3), 1e-12);
  EXPECT_NEAR(d.StoredMean(), 1.0, 1e-12);
}

TEST(Distribution2Statistics, EmptyAndNormalize) {
  distribution2 zero(0, 2, 2);
  double centre = 3;
  EXPECT_EQ(zero.LeftSigma(1, &centre), 0.0);
  EXPECT_EQ(centre, kAbsentValue);
  EXPECT_EQ(zero.Mean(), kAbsentValue);
  EXPECT_EQ(zero.Median(), kAbsentValue);
  zero.PutValue(1, 1.0);
  zero.Normalize(5, true, false);
  EXPECT_NEAR(zero.Integral(), 5.0, 1e-12);

  distribution2 flat(0, 2, 2);
  flat.Normalize(5, true, false);  // integral 0: multiplied by 5
  EXPECT_EQ(flat.GetValue(1), 0.0);
}

TEST(Distribution2Statistics, IntegralsBetweenAndOverCells) {
  distribution2 d(0, 4, 40);
  for (int i = 0; i <= 40; ++i) d.PutValue(i, d.GetXAt(i));
  EXPECT_NEAR(d.IntegralBetween(1, 3), 4.0, 1e-3);
  EXPECT_NEAR(d.IntegralBetween(-5, 1), 0.5, 1e-3);
  EXPECT_EQ(d.IntegralBetween(3, 1), 0.0);
  EXPECT_NEAR(d.IntegralResampled(false), 8.0, 1e-9);
  // The cell around x = 1 runs from 0.95 to 1.05, over which f(x) = x integrates to 0.1; the first
  // cell has just its right half, 0 to 0.05.
  EXPECT_NEAR(d.CellIntegral(10, false), 0.1, 1e-9);
  EXPECT_NEAR(d.CellIntegral(0, false), 0.05 * 0.05 / 2, 1e-9);
}

TEST(Distribution2Statistics, GaussianMoments) {
  distribution2 d(-10, 10, 200);
  d.SetGaussianRange(-10, 10, 1.0, 2.0);
  EXPECT_NEAR(d.Mean(), 1.0, 1e-3);
  EXPECT_NEAR(d.Sigma(), 2.0, 0.01);
  EXPECT_NEAR(d.FWHM(nullptr), 2 * 2.3548, 0.02);
  EXPECT_NEAR(d.Median(), 1.0, 1e-3);
  // Steps of 0.1 put a point on the mean itself, hence the tight tolerance.
  EXPECT_NEAR(d.XOfMax(), 1.0, 1e-12);
}

}  // namespace
}  // namespace zefa
