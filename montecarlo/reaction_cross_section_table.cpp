/*
 * Serves reaction cross sections and their integrals over range from one table per ion, material
 * and set of range methods. Both lookups go through Select, which returns the matching table or
 * builds it on the spot, at the cost of one model call per grid energy. The reference it returns
 * points into the cache's vector, so it must be read before the next Select, which may move or
 * drop entries.
 */
#include "montecarlo/reaction_cross_section_table.h"

#include "matter/residual_energy.h"
#include "foundation/nucleus.h"
#include "deexcitation/reaction_new.h"

namespace zefa {

double ReactionCrossSectionTable::At(const Celement& ion, const Compound& material, double energy) {
  // The negated test also catches a NaN energy.
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).sigma, energy);
}

double ReactionCrossSectionTable::PathIntegral(const Celement& ion, const Compound& material, double energy) {
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).integral, energy);
}

ReactionCrossSectionTable::Matter::Matter(const Compound& material) : stopping(material) {
  for (int c = 0; c < kMaxComponents; ++c) {
    // Unused components stay 0 in both arrays, so the comparison can run over all slots without
    // asking which are in use.
    if (!material.IsComponentUsed(c)) continue;
    n[c] = material.GetComponentN(c);
    atomFraction[c] = material.GetComponentFraction(c);
  }
}

bool ReactionCrossSectionTable::Matter::operator==(const Matter& other) const {
  if (!(stopping == other.stopping) || n != other.n) return false;
  for (int c = 0; c < kMaxComponents; ++c)
    if (!SameBits(atomFraction[c], other.atomFraction[c])) return false;
  return true;
}

const ReactionCrossSectionTable::Entry& ReactionCrossSectionTable::Select(const Celement& ion,
                                                                          const Compound& material) {
  // Read on each call, so that a table built under other range methods no longer matches.
  const RangeTableMethods methods = CurrentRangeMethods();
  const Matter matter(material);
  const auto matches = [&](const Entry& e) {
    return e.z == ion.GetZ() && e.n == ion.GetN() && e.methods == methods && e.material == matter;
  };
  const auto build = [&] {
    Entry entry{ion.GetZ(), ion.GetN(), methods, matter, {}, {}};
    // With 1000 and 1200 mb at ranges 2 and 5 mg/cm2, the first step adds 1000 * 2 = 2000 and the
    // second 1100 * 3 = 3300, so integral[1] is 5300.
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
