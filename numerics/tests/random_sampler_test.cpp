/*
 * Checks that a source distribution is turned into a table of value against cumulative
 * probability, and that draws from this table follow the source. Exact table entries are compared
 * where the sums are simple, and bounds or moments of the draws elsewhere. The cases also cover
 * swapped limits, bin contents and a source without any weight.
 */
#include "numerics/random_sampler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

TEST(RandomSamplerTest, FlatSourceGivesTheInverseOfALine) {
  distribution flat(0, 10, 10);
  for (int i = 0; i <= 10; ++i) flat.PutValue(i, 1.0);
  distribution2P sampler(10, 0, 10, 2, false, flat);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_NEAR(sampler.GetXAt(i), 0.1 * i, 1e-12);
    EXPECT_NEAR(sampler.GetValue(i), i, 1e-12);
  }
  EXPECT_STREQ(sampler.GetUnit(), "prob");
  for (int k = 0; k < 100; ++k) {
    const double v = sampler.Sample();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 10);
  }
}

// Limits 5 and 2 are swapped to 2..5. Equal limits 3 and 3 would leave no range, so the upper one
// becomes 4.
TEST(RandomSamplerTest, ReversedAndEqualLimits) {
  distribution flat = Filled(0, 10, {1, 1, 1, 1, 1});
  distribution2P reversed(4, 5, 2, 2, false, flat);
  EXPECT_DOUBLE_EQ(reversed.Low(), 2);
  EXPECT_DOUBLE_EQ(reversed.High(), 5);
  distribution2P equal(4, 3, 3, 2, false, flat);
  EXPECT_DOUBLE_EQ(equal.Low(), 3);
  EXPECT_DOUBLE_EQ(equal.High(), 4);
  EXPECT_DOUBLE_EQ(equal.GetValue(4), 4);
}

TEST(RandomSamplerTest, GaussianDrawsKeepMeanAndSigma) {
  distribution gauss(-10, 30, 100);
  gauss.SetGaussian(-20, 20, 10, 4);
  distribution2P sampler(100, -10, 30, 2, false, gauss);
  constexpr int kDraws = 100000;
  double sum = 0, squares = 0;
  for (int k = 0; k < kDraws; ++k) {
    const double v = sampler.Sample();
    sum += v;
    squares += v * v;
  }
  const double mean = sum / kDraws;
  const double sigma = std::sqrt(squares / kDraws - mean * mean);
  // The standard error of the mean is 4 / sqrt(100000) = 0.013 and that of sigma about 0.009, so
  // both tolerances lie well outside the random scatter.
  EXPECT_NEAR(mean, 10, 0.1);
  EXPECT_NEAR(sigma, 4, 0.04);
}

TEST(RandomSamplerTest, SingleValueOnTheSameGridDrawsNearIt) {
  distribution spike = Filled(0, 4, {0, 0, 1, 0, 0});
  distribution2P sampler(4, 0, 4, 2, false, spike);
  // The single value at point 2 spreads over both neighbouring intervals: the probability is still
  // 0 at point 1 and already 1 at point 3, which confines the draws to between 1 and 3.
  EXPECT_DOUBLE_EQ(sampler.GetXAt(1), 0);
  EXPECT_DOUBLE_EQ(sampler.GetXAt(3), 1);
  for (int k = 0; k < 50; ++k) {
    const double v = sampler.Sample();
    EXPECT_GT(v, 1);
    EXPECT_LT(v, 3);
  }
}

TEST(RandomSamplerTest, BinsIgnoreTheFirstContent) {
  distribution contents = Filled(0, 3, {9, 1, 0, 0});
  distribution2P sampler(3);
  sampler.BuildFromBins(2, false, contents);
  // Content i belongs to the interval that ends at point i, so the 9 at index 0 has no interval.
  // Content 1 holds the whole probability, and draws stay within the first interval.
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(sampler.GetXAt(i), 1);
  EXPECT_DOUBLE_EQ(sampler.GetXAt(0), 0);
  for (int k = 0; k < 50; ++k) {
    const double v = sampler.Sample();
    EXPECT_GT(v, 0);
    EXPECT_LE(v, 1);
  }
}

TEST(RandomSamplerTest, EmptySourceDrawsZero) {
  distribution empty(0, 5, 5);
  distribution2P sampler(5, 0, 5, 2, false, empty);
  EXPECT_DOUBLE_EQ(sampler.Sample(), 0);
}

}  // namespace
}  // namespace zefa
