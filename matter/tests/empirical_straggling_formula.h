#pragma once
// The energy spread after a thin layer of one element from the empirical straggling formula,
// written out apart from the code under test: the rate s^2 with
// s = (K1 ln E + K2) Z_ion sqrt(0.001 Z_t / M_t) / 2.355 (MeV^2 per mg/cm2 of the whole ion),
// and sigma = sqrt(s^2 t) / M_ion (MeV/u) for a layer in which the energy hardly changes.

#include <cmath>

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa::testing {

inline double ThinLayerEmpiricalSpread(const Celement& ion, double energy, const Compound& element,
                                       double thickness, double slope, double freeMember) {
  const double s = (slope * std::log(energy) + freeMember) * ion.GetZ() *
                   std::sqrt(0.001 * element.GetComponentZ(0) / element.GetComponentMass(0)) / 2.355;
  return std::sqrt(s * s * thickness) / ion.GetNuclearMass();
}

}  // namespace zefa::testing
