#pragma once
// Test helper: exact relativistic two-body kinematics for reference values.

#include <cmath>

#include "foundation/constants.h"

namespace zefa::testing {

// Laboratory energy per mass unit (MeV/u) of the ejectile of a + b -> c + d at a
// centre-of-mass angle, b at rest, a at energyPerMass (MeV/u); masses in u.
inline double TwoBodyLabEnergy(double ma, double mb, double mc, double md, double energyPerMass, double cosCm) {
  const double u = kAtomicMassUnitMeV;
  const double Ea = ma * (u + energyPerMass);
  const double pa = std::sqrt(Ea * Ea - ma * ma * u * u);
  const double total = Ea + mb * u;
  const double s = total * total - pa * pa, W = std::sqrt(s);
  const double Ec = (s + (mc * mc - md * md) * u * u) / (2 * W);
  const double pc = std::sqrt(Ec * Ec - mc * mc * u * u);
  return (total / W * Ec + pa / W * pc * cosCm - mc * u) / mc;
}

}  // namespace zefa::testing
