#pragma once
// Per-element constants of a stopping target: mean excitation energy, density-effect
// parameters and radiation length, resolved once for Z = 1..103.

#include "platform/energyloss/element_tables.h"

namespace zefa {

struct TargetElement {
  int z;
  double atomicWeight;          // u
  double density;               // g/cm3 of the condensed element
  double meanExcitation;        // eV
  SternheimerRow densityEffect; // for the element in its standard state
  bool conductor;               // delta0 > 0: the density effect persists below X0
  double radiationLength;       // mg/cm2
};

// Z is clamped into 1..kStoppingElementCount.
const TargetElement& TargetElementOf(int z);

// Density-effect parameter delta of the element at beta gamma, for a density
// `densityRatio` times that of its standard state.
double DensityEffect(const TargetElement& element, double betaGamma, double densityRatio);

}  // namespace zefa
