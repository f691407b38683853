#pragma once
// The array of charge-state fractions of an ion, indexed by the number of bound
// electrons: entry i holds the fraction of charge q = Z - i (entries 0..Z-1 used).

#include <array>

namespace zefa {

inline constexpr int kChargeStateArraySize = 200;
using ChargeFractions = std::array<double, kChargeStateArraySize>;

// The ion's Z limited to what the array holds (0 for Z < 1).
int ChargeStateCount(int Z);
// All fraction at charge 1 (index Z - 1), 0 elsewhere in 0..Z-1.
void SetChargeOne(ChargeFractions& f, int Z);
// Sum of (Z - i) f[i] over i = 0..Z-1.
double MeanChargeOf(const ChargeFractions& f, int Z);

}  // namespace zefa
