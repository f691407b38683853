#pragma once
// Velocity of an ion from its kinetic energy per atomic mass unit.

#include <cmath>

#include "foundation/constants.h"

namespace zefa {

struct IonVelocity {
  double gamma;
  double beta2;      // beta squared
  double beta;
  double betaGamma;
};

// energy: kinetic energy in MeV/u (> 0).
inline IonVelocity VelocityFromEnergy(double energy) {
  const double gamma = 1.0 + energy / kAtomicMassUnitMeV;
  const double betaGamma2 = energy / kAtomicMassUnitMeV * (gamma + 1.0);  // gamma^2 - 1
  const double beta2 = betaGamma2 / (gamma * gamma);
  return {gamma, beta2, std::sqrt(beta2), std::sqrt(betaGamma2)};
}

// eV per 1e15 atoms/cm2 of an element of atomic mass `mass` (u) to MeV per mg/cm2.
inline double AtomicToMassStopping(double mass) { return kAvogadroNumber * 1e-24 / mass; }

}  // namespace zefa
