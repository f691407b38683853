/*
 * Computes a weighted mean and deviation with errors, first by formula and then by random trials.
 * WeightedMeanStatistics must run first: it resets all ten results, and WeightedMeanMonteCarlo
 * reads the mean and deviation from the same array to see whether there is anything to do. Both
 * overwrite the work field of the points.
 */
#include "foundation/weighted_mean.h"

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "foundation/random.h"

namespace zefa {
namespace {

// sqrt(sum) when the sum is above 0, else 0.
double RootOrZero(double sum) { return sum > 0.0 ? std::sqrt(sum) : 0.0; }

// Mean of the samples and the root of their mean squared deviation from it.
void SampleStatistics(const std::vector<double>& samples, double* mean, double* sigma) {
  // Without samples the two results keep the value they had, which is -777 after
  // WeightedMeanStatistics.
  if (samples.empty()) return;
  double sum = 0.0;
  for (double s : samples) sum += s;
  *mean = sum / samples.size();
  double squares = 0.0;
  for (double s : samples) squares += (*mean - s) * (*mean - s);
  *sigma = RootOrZero(squares / samples.size());
}

}  // namespace

void WeightedMeanStatistics(MeanPoint* const* points, int n, double* results) {
  for (int i = 0; i < kMeanResultCount; ++i) results[i] = kAbsentValue;
  if (n < 1) return;
  double sumW = 0.0, sumWX = 0.0, sumW2 = 0.0;
  for (int i = 0; i < n; ++i) {
    sumW += points[i]->weight;
    sumWX += points[i]->weight * points[i]->value;
    sumW2 += points[i]->weight * points[i]->weight;
  }
  // The negated test also stops on a NaN sum, before anything is divided by it.
  if (!(sumW > 0.0)) return;
  const double m = sumWX / sumW;
  double sumWD2 = 0.0;
  for (int i = 0; i < n; ++i) {
    points[i]->work = points[i]->weight / sumW;
    const double d = m - points[i]->value;
    sumWD2 += points[i]->weight * d * d;
  }
  const double s = std::sqrt(sumWD2 / sumW);
  results[kMean] = m;
  results[kDeviation] = s;
  // Values 1 and 3 with weights 1 and 1 give m = 2, s = 1 and here sqrt(2) / 2 = 0.707.
  results[kMeanWeightSpread] = RootOrZero(sumW2) / sumW;
  double a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0;
  for (int i = 0; i < n; ++i) {
    const MeanPoint& p = *points[i];
    const double d = m - p.value;
    const double dnw2 = (d * p.work) * (d * p.work);
    a1 += dnw2;
    a2 += p.valueError * p.valueError * dnw2;
    a3 += ((d * d - s * s) * p.weightError) * ((d * d - s * s) * p.weightError);
    a4 += (p.valueError * p.weight) * (p.valueError * p.weight);
    a5 += (p.weightError * d) * (p.weightError * d);
  }
  // When the weighted values are all equal, s is 0 and the division has no meaning, so 0 is
  // reported.
  results[kDeviationWeightSpread] = s > 0.0 ? RootOrZero(a1) / s : 0.0;
  results[kMeanError] = RootOrZero(a4 + a5) / sumW;
  results[kDeviationError] = s > 0.0 ? RootOrZero(a2 + a3 / ((2.0 * sumW) * (2.0 * sumW))) / s : 0.0;
}

void WeightedMeanMonteCarlo(MeanPoint* const* points, int n, double* results) {
  if (results[kMean] == kAbsentValue || results[kDeviation] == kAbsentValue) return;
  std::vector<double> means, deviations;
  for (int trial = 0; trial < kMeanTrials; ++trial) {
    double sumW = 0.0, sumWX = 0.0;
    for (int i = 0; i < n; ++i) {
      MeanPoint& p = *points[i];
      p.drawnValue = RandomGauss(p.value, p.valueError);
      p.work = RandomGauss(p.weight, p.weightError);
      sumW += p.work;
      sumWX += p.work * p.drawnValue;
    }
    // Drawn weights can be negative; a trial whose sum is not above 0 is skipped, so there may be
    // fewer samples than kMeanTrials.
    if (!(sumW > 0.0)) continue;
    const double mt = sumWX / sumW;
    double sumWD2 = 0.0;
    for (int i = 0; i < n; ++i) sumWD2 += points[i]->work * (mt - points[i]->drawnValue) * (mt - points[i]->drawnValue);
    means.push_back(mt);
    // Negative drawn weights can also push the sum of squares below 0, which counts as deviation
    // 0.
    deviations.push_back(RootOrZero(sumWD2 / sumW));
  }
  SampleStatistics(means, &results[kMeanTrialMean], &results[kMeanTrialSigma]);
  SampleStatistics(deviations, &results[kDeviationTrialMean], &results[kDeviationTrialSigma]);
}

}  // namespace zefa
