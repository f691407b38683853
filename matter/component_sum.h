#pragma once
// Additivity by mass fraction over the components of a material.

#include "foundation/compound.h"

namespace zefa {

// Sum over the used components c of w_c x perElement(Z_c, atomic mass of c in u).
template <typename PerElement>
double SumByMassFraction(const Compound& material, PerElement perElement) {
  double sum = 0.0;
  for (int c = 0; c < kMaxComponents; ++c) {
    if (!material.IsComponentUsed(c)) continue;
    sum += material.GetComponentMassFraction(c) *
           perElement(material.GetComponentZ(c), material.GetComponentMass(c));
  }
  return sum;
}

}  // namespace zefa
