#include "montecarlo/reaction_cross_section_table.h"

#include "foundation/nucleus.h"
#include "reactions/reaction_new.h"

namespace zefa {
namespace {

constexpr std::size_t kMaxTables = 32;

}  // namespace

double ReactionCrossSectionTable::At(const Celement& ion, const Compound& material, double energy) {
  if (!(energy > 0)) return 0;
  return InterpolateOnRangeGrid(Select(ion, material).sigma, energy);
}

const ReactionCrossSectionTable::Entry& ReactionCrossSectionTable::Select(const Celement& ion,
                                                                          const Compound& material) {
  const auto matches = [&](const Entry& e) {
    return e.z == ion.GetZ() && e.n == ion.GetN() && e.material.IsSame(material);
  };
  if (last_ < entries_.size() && matches(entries_[last_])) return entries_[last_];
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!matches(entries_[i])) continue;
    last_ = i;
    return entries_[i];
  }
  if (entries_.size() == kMaxTables) entries_.erase(entries_.begin());
  Entry entry{ion.GetZ(), ion.GetN(), material, {}};
  for (int k = 0; k < kRangeGridPoints; ++k)
    entry.sigma[k] = ReactionCrossSection(ion, material, RangeEnergyGrid[k]);
  entries_.push_back(std::move(entry));
  last_ = entries_.size() - 1;
  return entries_.back();
}

}  // namespace zefa
