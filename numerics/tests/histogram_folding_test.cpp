// Weighted points folded into a histogram: Gaussians wider than the bins, a
// linear split otherwise, the integral kept at the sum of the weights.

#include "numerics/histogram_folding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distribution2.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Points;

// Three weighted points folded with width 1: the centres stay at the middle
// point and the variance is the points' spread plus the folding width's.
TEST(HistogramFolding, AddsTheWidthToTheSpread) {
  distribution2 points = Points({{10, 1}, {12, 2}, {14, 1}});
  distribution histogram(0, 1, 300);
  ASSERT_TRUE(FoldIntoHistogram(points, histogram, 1.0));
  const double bin = histogram.GetStep();
  EXPECT_NEAR(histogram.GetXmin(), 10 - 3 - 0.1, 1e-9);
  EXPECT_NEAR(histogram.GetXmax(), 14 + 3 + 0.1, 1e-9);
  EXPECT_NEAR(histogram.IntegralSimpson(), 4.0, 1e-9);
  EXPECT_NEAR(histogram.Mean(), 12, bin);
  EXPECT_NEAR(histogram.Median(), 12, bin);
  double centre = 0;
  histogram.LeftSigma(1, &centre);
  EXPECT_NEAR(centre, 12, bin);
  EXPECT_NEAR(histogram.Sigma(), std::sqrt(3.0), 0.01 * std::sqrt(3.0));
}

// A width narrower than the points' spacing but wider than the bins is still
// a Gaussian; a width below the bin step splits each point between two bins.
TEST(HistogramFolding, TestsTheWidthAgainstTheBins) {
  distribution2 points = Points({{5, 1}, {9, 1}});
  distribution fine(0, 1, 96);  // 4.6 - 0.3 .. 9.4, bins of 0.05
  ASSERT_TRUE(FoldIntoHistogram(points, fine, 0.1));
  int filled = 0;
  for (int i = 0; i <= fine.GetN(); ++i) filled += fine.GetValue(i) > 0;
  EXPECT_GT(filled, 8);
  EXPECT_NEAR(fine.IntegralSimpson(), 2.0, 1e-9);
  distribution coarse(0, 1, 10);
  ASSERT_TRUE(FoldIntoHistogram(points, coarse, 0.1));
  filled = 0;
  for (int i = 0; i <= coarse.GetN(); ++i) filled += coarse.GetValue(i) > 0;
  EXPECT_LE(filled, 4);
  EXPECT_NEAR(coarse.IntegralSimpson(), 2.0, 1e-9);
}

}  // namespace
}  // namespace zefa
