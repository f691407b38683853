#pragma once
// Weighted mean and weighted standard deviation of measured values, with
// their errors by propagation and by a Monte Carlo trial.

namespace zefa {

struct MeanPoint {
  double value = 0.0;
  double weight = 0.0;
  double valueError = 0.0;
  double weightError = 0.0;
  double drawnValue = 0.0;  // work: value drawn in the current trial
  double work = 0.0;        // work: normalized or drawn weight
};

// Indices of the ten results (all -777 until computed).
enum MeanResult {
  kMean = 0,
  kMeanWeightSpread = 1,     // sqrt(sum w^2) / sum w
  kMeanError = 2,            // by propagation
  kMeanTrialSigma = 3,
  kDeviation = 4,            // weighted standard deviation s
  kDeviationWeightSpread = 5,
  kDeviationError = 6,       // by propagation
  kDeviationTrialSigma = 7,
  kMeanTrialMean = 8,
  kDeviationTrialMean = 9,
  kMeanResultCount = 10,
};

inline constexpr int kMeanTrials = 3000;

// Fills results 0, 1, 2, 4, 5, 6; leaves all at -777 when n < 1 or the
// weights do not sum above 0.
void WeightedMeanStatistics(MeanPoint* const* points, int n, double* results);
// Fills results 3, 7, 8, 9 from kMeanTrials draws; nothing when the mean or
// the deviation is absent.
void WeightedMeanMonteCarlo(MeanPoint* const* points, int n, double* results);

}  // namespace zefa
