/*
 * Sorts pointers to the registry's results into one array by nucleus and answers questions about a
 * nucleus from its slice of that array. The constructor counts the entries per cell, sums the
 * counts into start positions and then fills the slices; Of wraps a slice as NucleusEntries, whose
 * methods scan it in order. A slice borrows from the RegistryByNucleus object, so it must not
 * outlive it.
 */
#include "views/registry_by_nucleus.h"

#include <algorithm>

#include "engine/result_registry.h"
#include "foundation/constants.h"

namespace zefa {

const Ccalc* NucleusEntries::SameSettingAndMechanism(const Creglage& record, int mechanism) const {
  for (const Ccalc* entry : entries_)
    if (entry->Matches(record, mechanism, 0)) return entry;
  return nullptr;
}

const Ccalc* NucleusEntries::LargestRate() const {
  const Ccalc* found = nullptr;
  // A rate must exceed this start value to be found, so the result can be null even when there are
  // entries.
  double largest = kSearchMaxStart;
  for (const Ccalc* entry : entries_) {
    const double rate = entry->GetResult(kSlotIonProductionRate);
    if (rate > largest) {
      largest = rate;
      found = entry;
    }
  }
  return found;
}

bool NucleusEntries::AnyOtherSetting(const Creglage& record) const {
  for (const Ccalc* entry : entries_)
    if (!entry->IsSame(record)) return true;
  return false;
}

bool NucleusEntries::AnyOtherMechanism(int mechanism) const {
  for (const Ccalc* entry : entries_)
    if (entry->GetMechanism() != mechanism) return true;
  return false;
}

RegistryByNucleus::RegistryByNucleus(const NucleusArea& area) : area_(area) {
  const int columns = std::max(0, area.lastN - area.firstN + 1);
  const int rows = std::max(0, area.lastZ - area.firstZ + 1);
  // The extra element gives the last cell an end; an area with its ends reversed has no cells.
  starts_.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
  std::vector<int> cells;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const int cell = Cell(gResults[i]->GetZ(), gResults[i]->GetN());
    cells.push_back(cell);
    // Counting one place ahead makes the sums below start positions: cells with 2, 0 and 1 entries
    // give 0, 2, 2, 3.
    if (cell >= 0) ++starts_[cell + 1];
  }
  for (std::size_t cell = 1; cell < starts_.size(); ++cell) starts_[cell] += starts_[cell - 1];
  entries_.resize(starts_.back());
  std::vector<int> next(starts_.begin(), starts_.end() - 1);
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (cells[i] >= 0) entries_[next[cells[i]]++] = gResults[i].get();
}

int RegistryByNucleus::Cell(int Z, int N) const {
  if (Z < area_.firstZ || Z > area_.lastZ || N < area_.firstN || N > area_.lastN) return -1;
  return (Z - area_.firstZ) * (area_.lastN - area_.firstN + 1) + (N - area_.firstN);
}

NucleusEntries RegistryByNucleus::Of(int Z, int N) const {
  const int cell = Cell(Z, N);
  if (cell < 0) return {};
  const Ccalc* const* first = entries_.data() + starts_[cell];
  return NucleusEntries(std::span<const Ccalc* const>(first, entries_.data() + starts_[cell + 1]));
}

}  // namespace zefa
