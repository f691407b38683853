/*
 * Checks the weighted mean and deviation of a few points, with errors from propagation and from
 * random trials. WeightedMeanStatistics runs first and leaves -777 where it has no value;
 * WeightedMeanMonteCarlo then puts the trial results into the same array.
 */
#include "foundation/weighted_mean.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(WeightedMean, TwoExactPoints) {
  MeanPoint a{1.0, 1.0}, b{3.0, 1.0};
  MeanPoint* points[] = {&a, &b};
  double results[kMeanResultCount];
  WeightedMeanStatistics(points, 2, results);
  EXPECT_DOUBLE_EQ(results[kMean], 2.0);
  EXPECT_DOUBLE_EQ(results[kDeviation], 1.0);
  EXPECT_DOUBLE_EQ(results[kMeanWeightSpread], std::sqrt(2.0) / 2);
  EXPECT_DOUBLE_EQ(results[kDeviationWeightSpread], std::sqrt(2.0) / 2);
  EXPECT_EQ(results[kMeanError], 0.0);
  EXPECT_EQ(results[kDeviationError], 0.0);
  EXPECT_EQ(results[kMeanTrialSigma], -777.0);
  // Without errors every trial reproduces m and s.
  WeightedMeanMonteCarlo(points, 2, results);
  EXPECT_NEAR(results[kMeanTrialMean], 2.0, 1e-12);
  EXPECT_NEAR(results[kDeviationTrialMean], 1.0, 1e-12);
  EXPECT_NEAR(results[kMeanTrialSigma], 0.0, 1e-12);
  EXPECT_NEAR(results[kDeviationTrialSigma], 0.0, 1e-12);
}

TEST(WeightedMean, PropagatedErrorAgreesWithTheTrials) {
  MeanPoint a{1.0, 1.0, 0.1}, b{3.0, 2.0, 0.2}, c{2.0, 1.0, 0.1};
  MeanPoint* points[] = {&a, &b, &c};
  double results[kMeanResultCount];
  WeightedMeanStatistics(points, 3, results);
  // With weight times error for each point, (1 * 0.1)^2 + (2 * 0.2)^2 + (1 * 0.1)^2 = 0.18; its
  // root over the weight sum 4 is 0.106.
  EXPECT_NEAR(results[kMeanError], std::sqrt(0.01 + 0.16 + 0.01) / 4, 1e-12);
  WeightedMeanMonteCarlo(points, 3, results);
  // The trials scatter, so their sigma may differ from the propagated error by a tenth of it.
  EXPECT_NEAR(results[kMeanTrialSigma], results[kMeanError], 0.1 * results[kMeanError]);
  EXPECT_NEAR(results[kMeanTrialMean], results[kMean], 0.01);
}

TEST(WeightedMean, NoWeightsLeaveEverythingAbsent) {
  // Weights that sum to 0 give no mean to divide out, so the results stay at -777 after both
  // calls.
  MeanPoint a{1.0, 0.0}, b{3.0, 0.0};
  MeanPoint* points[] = {&a, &b};
  double results[kMeanResultCount];
  WeightedMeanStatistics(points, 2, results);
  WeightedMeanMonteCarlo(points, 2, results);
  for (double r : results) EXPECT_EQ(r, -777.0);
  WeightedMeanStatistics(points, 0, results);
  EXPECT_EQ(results[kMean], -777.0);
}

}  // namespace
}  // namespace zefa
