/*
 * Turns one ion, one layer and one energy into a charge distribution and four summary numbers. The
 * arguments are checked first, then the cross sections are assembled into a rate matrix, which
 * either gives its equilibrium directly or is propagated through the layer from a normalised
 * start. The caller's arrays are written only after the last check, so a refused call leaves them
 * as they were.
 */
#include "platform/chargestate/global_extern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "platform/chargestate/charge_changing_rates.h"
#include "platform/chargestate/rate_equations.h"

namespace zefa {

namespace {

constexpr int kMaxElementZ = 103;

bool ValidArguments(const double* fractions, const double* result, int layers, double A, double Z,
                    double targetMass, double targetZ, double thickness, double energy, int mode) {
  // A NaN fails these comparisons, but an infinite energy or thickness would pass them, hence
  // isfinite. A targetZ just below 103.5 still rounds to 103.
  return fractions && result && layers == 1 && A >= 1 && Z >= 1 && targetMass > 0 && targetZ >= 1 &&
         targetZ < kMaxElementZ + 0.5 && thickness >= 0 && energy > 0 && std::isfinite(energy) &&
         std::isfinite(thickness) && (mode == kGlobalAfterLayer || mode == kGlobalEquilibrium);
}

std::vector<double> Incoming(const double* fractions, int states, int flag) {
  std::vector<double> f(states, 0.0);
  if (flag != kGlobalIncomingGiven) {
    f[0] = 1;
    return f;
  }
  for (int k = 0; k < states; ++k) f[k] = std::max(fractions[k], 0.0);
  return f;
}

}  // namespace

int GlobalExtern(double* fractions, double* result, int layers, double A, double Z, double targetMass,
                 double targetZ, double thickness, double energy, int flag, int mode) {
  if (!ValidArguments(fractions, result, layers, A, Z, targetMass, targetZ, thickness, energy, mode))
    return kInvalidInput;
  const int zIon = static_cast<int>(std::lround(Z));
  const ChargeChangingRates rates = ComputeChargeChangingRates(zIon, static_cast<int>(std::lround(targetZ)), energy);
  const int states = rates.MaxElectrons() + 1;
  const Matrix matrix = RateMatrix(rates);

  std::vector<double> f;
  if (mode == kGlobalEquilibrium) {
    f = EquilibriumFractions(matrix);
  } else {
    std::vector<double> incoming = Incoming(fractions, states, flag);
    double sum = 0;
    for (double v : incoming) sum += v;
    // Written as a negation so that a NaN sum is refused as well as a zero one.
    if (!(sum > 0)) return kInvalidInput;
    for (double& v : incoming) v /= sum;
    // mg/cm2 divided by the mass of one atom in mg gives atoms/cm^2, the unit the rate matrix
    // needs.
    f = FractionsAfter(matrix, incoming, thickness / (targetMass * kAtomicMassUnitMg));
  }
  if (f.empty()) return kInvalidInput;

  double mean = 0, square = 0, best = -1;
  int mostProbable = zIon;
  for (int k = 0; k < states; ++k) {
    const double q = zIon - k;
    mean += q * f[k];
    square += q * q * f[k];
    // The strict comparison keeps the smaller k on a tie, so the higher charge wins.
    if (f[k] > best) {
      best = f[k];
      mostProbable = zIon - k;
    }
  }
  for (int k = 0; k <= kMaxBoundElectrons; ++k) fractions[k] = k < states ? f[k] : 0;
  const double relaxation = SlowestRelaxationRate(rates);
  result[kGlobalMeanCharge] = mean;
  result[kGlobalMostProbableCharge] = mostProbable;
  result[kGlobalEquilibriumThickness] =
      relaxation > 0 ? kChargeEquilibriumDecay / relaxation * targetMass * kAtomicMassUnitMg : kAbsentValue;
  // Rounding can leave the variance of a nearly pure state slightly negative, which sqrt would
  // turn into NaN.
  result[kGlobalWidth] = std::sqrt(std::max(square - mean * mean, 0.0));
  return kGlobalSuccess;
}

}  // namespace zefa
