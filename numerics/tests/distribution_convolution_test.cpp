#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distribution.h"

namespace zefa {
namespace {

distribution Gaussian(double centre, double sigma, int n) {
  distribution d(0, 1, n);
  d.SetGaussian(-6 * sigma, 6 * sigma, centre, sigma);
  return d;
}

TEST(DistributionConvolution, GaussiansAddTheirVariances) {
  for (int n : {64, 100}) {  // 100 is not a power of two
    distribution a = Gaussian(10, 3, n);
    distribution b = Gaussian(-4, 4, n);
    distribution* parts[3] = {&a, nullptr, &b};
    distribution result(0, 1, n);
    result.Convolve(3, parts, 4, false, 0);
    EXPECT_NEAR(result.Sigma(), 5.0, 0.02 * 5.0) << n;
    EXPECT_NEAR(result.Mean(), 6.0, 0.05) << n;
    EXPECT_NEAR(result.MaxValue(), 1.0, 1e-12) << n;
    // The parts are back at their places.
    EXPECT_NEAR((a.GetXmin() + a.GetXmax()) / 2, 10.0, 1e-9);
    EXPECT_NEAR((b.GetXmin() + b.GetXmax()) / 2, -4.0, 1e-9);
  }
}

TEST(DistributionConvolution, ThreePartsTakeTheOddUnpacking) {
  distribution a = Gaussian(1, 2, 64);
  distribution b = Gaussian(2, 2, 64);
  distribution c = Gaussian(3, 2, 64);
  distribution* parts[3] = {&a, &b, &c};
  distribution result(0, 1, 64);
  result.Convolve(3, parts, 4, false, 0);
  EXPECT_NEAR(result.Mean(), 6.0, 0.05);
  EXPECT_NEAR(result.Sigma(), 2 * std::sqrt(3.0), 0.02 * 2 * std::sqrt(3.0));
}

TEST(DistributionConvolution, SinglePartIsCopiedToTheSumOfTheCentres) {
  distribution a = Gaussian(7, 1, 64);
  distribution* parts[2] = {nullptr, &a};
  distribution result(0, 1, 32);
  result.Convolve(2, parts, 2, false, 0);
  EXPECT_EQ(result.GetN(), 64);
  EXPECT_NEAR(result.Mean(), 7.0, 1e-6);
}

TEST(DistributionConvolution, FallingAndSpikeParts) {
  distribution falling(6, -6, 64);
  falling.SetGaussianRange(-6, 6, 0, 1);
  falling.ScaleX(-1, false);
  distribution spike(9, 11, 64);
  spike.PutValue(32, 1.0);
  distribution* parts[2] = {&falling, &spike};
  distribution result(0, 1, 64);
  result.Convolve(2, parts, 2, false, 0);
  EXPECT_EQ(falling.Direction(), 1);  // turned rising, and stays so
  EXPECT_NEAR(spike.GetValue(31), 1.0 / 3, 1e-12);  // the spike keeps its tails
  EXPECT_NEAR(result.Mean(), 10.0, 0.05);
}

// A part much narrower than a step of the result enters with its mass and its mean,
// wherever it lies between the result's points and however wide its own range is.
TEST(DistributionConvolution, NarrowPartKeepsItsMean) {
  for (double centre : {0.31, -0.52, 0.0}) {
    distribution narrow(0, 1, 64);
    narrow.SetGaussianRange(-1, 1, centre, 0.05);
    distribution wide = Gaussian(10, 3, 64);
    distribution* parts[2] = {&wide, &narrow};
    distribution result(0, 1, 64);
    result.Convolve(2, parts, 4, false, 1);
    EXPECT_NEAR(result.Mean(), 10 + centre, 0.01) << centre;
    EXPECT_NEAR(result.Sigma(), 3.0, 0.02 * 3.0) << centre;
  }
}

// A part narrower than a step of the result adds its own variance, not that of the grid:
// the sum of the variances within 0.1 % (putting it on by mass alone adds up to a sixth
// of a step squared, 0.6 % here).
TEST(DistributionConvolution, NarrowPartAddsItsOwnVariance) {
  for (const double sigma : {0.5, 1.0, 2.0, 3.0}) {  // 0.12 to 0.73 steps of the result
    for (const double centre : {0.0, 0.9}) {
      distribution wide = Gaussian(-41.7, 21.3, 64);
      const double wideVariance = wide.Sigma() * wide.Sigma();
      distribution narrow(0, 1, 16);
      narrow.SetGaussian(-3 * sigma, 3 * sigma, centre, sigma);
      const double narrowVariance = narrow.Sigma() * narrow.Sigma();
      distribution* parts[2] = {&wide, &narrow};
      distribution result(0, 1, 64);
      result.Convolve(2, parts, 4, false, 0);
      const double variance = result.Sigma() * result.Sigma();
      EXPECT_NEAR(variance / (wideVariance + narrowVariance), 1.0, 1e-3) << sigma << " " << centre;
      EXPECT_NEAR(result.Mean(), -41.7 + centre, 0.01) << sigma << " " << centre;
    }
  }
}

TEST(DistributionConvolution, DirectSumOfAPair) {
  distribution a = Gaussian(2, 3, 64);
  distribution b = Gaussian(1, 4, 64);
  distribution* pair[2] = {&a, &b};
  distribution result(0, 1, 64);
  result.ConvolvePair(pair, 2, false, false);
  EXPECT_NEAR(result.Sigma(), 5.0, 0.02 * 5.0);
  EXPECT_NEAR(result.Mean(), 3.0, 0.05);
  EXPECT_NEAR(result.MaxValue(), 1.0, 1e-12);
}

}  // namespace
}  // namespace zefa
