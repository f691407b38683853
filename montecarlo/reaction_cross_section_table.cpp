#include "montecarlo/reaction_cross_section_table.h"

#include "matter/residual_energy.h"
#include "foundation/nucleus.h"
#include "deexcitation/reaction_new.h"

namespace zefa {

double ReactionCrossSectionTable::At(const Celement& ion, const Compound& material, double energy) {
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).sigma, energy);
}

double ReactionCrossSectionTable::PathIntegral(const Celement& ion, const Compound& material, double energy) {
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).integral, energy);
}

const ReactionCrossSectionTable::Entry& ReactionCrossSectionTable::Select(const Celement& ion,
                                                                          const Compound& material) {
  const auto matches = [&](const Entry& e) {
    return e.z == ion.GetZ() && e.n == ion.GetN() && e.material.IsSame(material);
  };
  const auto build = [&] {
    Entry entry{ion.GetZ(), ion.GetN(), material, {}, {}};
    double previousRange = 0, previousSigma = 0, sum = 0;
    for (int k = 0; k < kRangeGridPoints; ++k) {
      const double sigma = ReactionCrossSection(ion, material, RangeEnergyGrid[k]);
      const double range = SignedRange(ion, RangeEnergyGrid[k], material);
      // Trapezoids in range; below the lowest grid energy the cross section of that energy.
      sum += (k > 0 ? 0.5 * (sigma + previousSigma) : sigma) * (range - previousRange);
      entry.sigma[k] = sigma;
      entry.integral[k] = sum;
      previousRange = range;
      previousSigma = sigma;
    }
    return entry;
  };
  return entries_.Get(matches, build);
}

}  // namespace zefa
