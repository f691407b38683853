#include "montecarlo/reaction_cross_section_table.h"

#include "foundation/nucleus.h"
#include "reactions/reaction_new.h"

namespace zefa {
double ReactionCrossSectionTable::At(const Celement& ion, const Compound& material, double energy) {
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).sigma, energy);
}

const ReactionCrossSectionTable::Entry& ReactionCrossSectionTable::Select(const Celement& ion,
                                                                          const Compound& material) {
  const auto matches = [&](const Entry& e) {
    return e.z == ion.GetZ() && e.n == ion.GetN() && e.material.IsSame(material);
  };
  const auto build = [&] {
    Entry entry{ion.GetZ(), ion.GetN(), material, {}};
    for (int k = 0; k < kRangeGridPoints; ++k)
      entry.sigma[k] = ReactionCrossSection(ion, material, RangeEnergyGrid[k]);
    return entry;
  };
  return entries_.Get(matches, build);
}

}  // namespace zefa
