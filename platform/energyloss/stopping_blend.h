#pragma once
// Joins between two stopping descriptions valid on either side of an energy window.

#include <algorithm>
#include <cmath>

namespace zefa {

// Weight of the upper description at energy E: 0 below eLow, 1 above eHigh, a smoothstep
// in ln E between them (continuous with its first derivative).
inline double BlendWeight(double energy, double eLow, double eHigh) {
  const double t = std::clamp(std::log(energy / eLow) / std::log(eHigh / eLow), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Geometric interpolation between two positive values with weight w of the second.
inline double BlendValues(double lower, double upper, double w) {
  if (w <= 0.0) return lower;
  if (w >= 1.0) return upper;
  return std::exp((1.0 - w) * std::log(lower) + w * std::log(upper));
}

// The proton-fit stopping alone up to kLowEnergyStoppingUpTo, Bethe theory alone from
// kBetheStoppingFrom, weighted linearly in energy between them, as the established
// energy-loss codes join them.
inline constexpr double kLowEnergyStoppingUpTo = 10.0;  // MeV/u
inline constexpr double kBetheStoppingFrom = 30.0;      // MeV/u

// Weight of Bethe theory at energy E (MeV/u).
inline double BetheJoinWeight(double energy) {
  const double width = kBetheStoppingFrom - kLowEnergyStoppingUpTo;
  return std::clamp((energy - kLowEnergyStoppingUpTo) / width, 0.0, 1.0);
}

// Linear mixture with weight w of the second value.
inline double JoinValues(double lower, double upper, double w) {
  return (1.0 - w) * lower + w * upper;
}

}  // namespace zefa
