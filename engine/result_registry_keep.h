#pragma once
// RegistryKeep: a what-if calculation's guard of the calculated results. It
// takes the registry's entries, their rate sum, the isomer entries and the
// production lists of the matter blocks away, leaving them empty for the
// calculation, and puts them back as they were, replacing whatever the
// calculation registered, on every way out, unless told to keep what the
// calculation left. Put back, the registry counts as unchanged
// (gResultsGeneration as it was).

#include <array>
#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "settings/production_lists.h"

namespace zefa {

class RegistryKeep {
 public:
  RegistryKeep();
  ~RegistryKeep();
  RegistryKeep(const RegistryKeep&) = delete;
  RegistryKeep& operator=(const RegistryKeep&) = delete;

  // The registry stays as the calculation left it; the results taken are dropped.
  void KeepNewResults() { restore_ = false; }

 private:
  std::vector<std::unique_ptr<Ccalc>> entries_;
  double rateSum_;
  unsigned generation_;
  std::vector<std::unique_ptr<Celement>> isomers_;
  std::array<P2calcArray, kProductionBlockCount> productions_;
  std::array<D2calcArray, kProductionBlockCount> distributions_;
  bool restore_ = true;
};

}  // namespace zefa
