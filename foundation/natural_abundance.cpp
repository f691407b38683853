/*
 * Finds an element's most abundant isotope in the nuclide database and uses it to turn a target's
 * atomic weight into a definite nucleus. The search result is cached per thread, because one
 * search reads many half-lives.
 */
#include "foundation/natural_abundance.h"

#include <array>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/element_tables.h"
#include "foundation/half_lives.h"
#include "settings/databases.h"

namespace zefa {

namespace {

constexpr double kIsotopeMassTolerance = 0.005;  // u

}  // namespace

int MostAbundantMassNumber(int Z) {
  // Per thread, for the database it was read from as it was then.
  thread_local std::array<int, kElementCount> known{};
  // A different database or a new change count empties the cache. In it -1 means not yet searched,
  // while 0 is a finished search that found no abundance.
  thread_local const void* knownFor = nullptr;
  thread_local unsigned knownAt = 0;
  if (knownFor != gNuclideDatabase || knownAt != d_changes()) {
    known.fill(-1);
    knownFor = gNuclideDatabase;
    knownAt = d_changes();
  }
  if (Z < 1 || Z >= kElementCount) return 0;
  if (known[Z] >= 0) return known[Z];
  int best = 0;
  double largest = 0;
  for (int A = Z; A <= 3 * Z + 10; ++A) {
    if (DatabaseHalfLife(Celement(Z, A - Z)) < kStableHalfLife) continue;
    // The note is read straight after the half-life call for the same A; another lookup in between
    // could replace it.
    if (gHalfLifeNote.StableLimit > largest) {
      largest = gHalfLifeNote.StableLimit;
      best = A;
    }
  }
  known[Z] = best;
  return best;
}

Celement FusionTargetNucleus(int Z, double atomicWeight) {
  Celement nucleus(Z, 0);
  nucleus.SetAtomicWeight(atomicWeight);
  // A weight of 63.546 for Z = 29 is neither whole nor near an isotope's mass, so the abundance
  // search decides.
  const bool isotope = atomicWeight == std::round(atomicWeight) ||
                       std::fabs(nucleus.GetAtomicMass() - atomicWeight) <= kIsotopeMassTolerance;
  if (isotope) return nucleus;
  if (const int A = MostAbundantMassNumber(Z); A > 0) return Celement(Z, A - Z);
  return nucleus;
}

Celement FusionTargetNucleus(Compound& material) {
  const CIngradient& component = material.GetComponent(material.GetFusionComponent());
  return FusionTargetNucleus(component.GetZ(), component.GetAtomicWeight());
}

}  // namespace zefa
