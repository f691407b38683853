#pragma once
// Ions and materials of the energy-loss tests.

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa::testing_fixtures {

inline constexpr double kProtonMass = 1.007276;  // u

// A fully stripped ion.
inline Celement Ion(int z, int a) { return Celement(z, a - z, z); }

// A pure element of the given thickness in mg/cm2.
inline Compound Element(int z, double thickness = 1.0) {
  return Compound(z, thickness, kMgPerCm2);
}

inline Compound Water() {
  Compound water(1, 1.0, kMgPerCm2);
  water.SetComponentAtoms(0, 2, false);
  water.SetComponentUsed(1, true, false);
  water.SetComponentZ(1, 8, true);
  return water;
}

}  // namespace zefa::testing_fixtures
