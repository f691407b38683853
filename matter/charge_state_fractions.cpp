/*
 * Works on the used part of a fraction array through ChargeStateCount, so that Z < 1 touches
 * nothing and Z above 200 stays within the array.
 */
#include "matter/charge_state_fractions.h"

#include <algorithm>

namespace zefa {

int ChargeStateCount(int Z) { return std::clamp(Z, 0, kChargeStateArraySize); }

void SetChargeOne(ChargeFractions& f, int Z) {
  const int n = ChargeStateCount(Z);
  std::fill(f.begin(), f.begin() + n, 0.0);
  if (n > 0) f[n - 1] = 1;
}

double MeanChargeOf(const ChargeFractions& f, int Z) {
  const int n = ChargeStateCount(Z);
  double mean = 0;
  for (int i = 0; i < n; ++i) mean += (Z - i) * f[i];
  return mean;
}

}  // namespace zefa
