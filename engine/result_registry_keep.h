#pragma once
// RegistryKeep: a what-if calculation's guard of the calculated results. It
// takes the registry's entries with their rate sum and stamp away, and the
// isomer entries and the production lists of the matter blocks unless told to
// leave them in place, and puts them back as they were, replacing whatever the
// calculation registered, on every way out, unless told to keep what the
// calculation left.

#include <array>

#include "engine/result_registry.h"
#include "settings/production_lists.h"

namespace zefa {

class RegistryKeep {
 public:
  enum class Lists {
    kPutAside,  // the calculation starts without isomer entries and production lists
    kLeave,     // they stay in place, and a clear of the registry meanwhile leaves them
  };
  explicit RegistryKeep(Lists lists = Lists::kPutAside);
  ~RegistryKeep();
  RegistryKeep(const RegistryKeep&) = delete;
  RegistryKeep& operator=(const RegistryKeep&) = delete;

  // The registry stays as the calculation left it; the results taken are dropped.
  void KeepNewResults() { restore_ = false; }

 private:
  Lists lists_;
  RegistryContents contents_;
  std::array<P2calcArray, kProductionBlockCount> productions_;
  std::array<D2calcArray, kProductionBlockCount> distributions_;
  bool restore_ = true;
};

}  // namespace zefa
