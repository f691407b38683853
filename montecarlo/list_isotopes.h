#pragma once
// The isotopes a Monte Carlo run over the isotope list follows.

#include <vector>

#include "foundation/calculated_fragment.h"

namespace zefa {

// Production cross sections (mb) below this make no run.
inline constexpr double kListCrossSectionFloor = 1e-90;

// Copies of the working list's entries (gAuxResults) with their production
// cross sections computed under each entry's own mechanism; an entry of the
// projectile nucleus under mechanism 0 is marked as the setting. Entries
// produced with less than kListCrossSectionFloor are left out.
std::vector<Ccalc> ProducedListIsotopes();

}  // namespace zefa
