#pragma once
// The registry's entries (gResults) grouped by nucleus, in registry order, so
// that a view drawing many nuclei asks the registry once: the same questions
// as FindResult, CountResults and FindDifferingResult, asked of one nucleus's
// entries.

#include <span>
#include <vector>

#include "foundation/calculated_fragment.h"

namespace zefa {

// The entries of one nucleus, in registry order.
class NucleusEntries {
 public:
  NucleusEntries() = default;
  explicit NucleusEntries(std::span<const Ccalc* const> entries) : entries_(entries) {}

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  // The first entry with the record's charge states and the mechanism (FindResult kind 3).
  const Ccalc* SameSettingAndMechanism(const Creglage& record, int mechanism) const;
  // The entry with the largest rate, the first of equal rates (FindResult kind 4).
  const Ccalc* LargestRate() const;
  // Some entry differs from the record in charge states or beam flag (FindDifferingResult kind 1).
  bool AnyOtherSetting(const Creglage& record) const;
  // Some entry has another mechanism (FindDifferingResult kind 2).
  bool AnyOtherMechanism(int mechanism) const;

 private:
  std::span<const Ccalc* const> entries_;
};

// A rectangle of nuclei, ends included.
struct NucleusArea {
  int firstZ;
  int lastZ;
  int firstN;
  int lastN;
};

// The registry's entries of the nuclei of an area, grouped by nucleus; valid
// until the registry changes.
class RegistryByNucleus {
 public:
  // One pass over the entries 0..gLastResultIndex.
  explicit RegistryByNucleus(const NucleusArea& area);

  // No entries outside the area.
  NucleusEntries Of(int Z, int N) const;

 private:
  // The cell of the nucleus in the area; -1 outside it.
  int Cell(int Z, int N) const;

  NucleusArea area_;
  std::vector<const Ccalc*> entries_;  // by cell, registry order within a cell
  std::vector<int> starts_;            // a cell's entries start at starts_[cell] and end at starts_[cell + 1]
};

}  // namespace zefa
