/*
 * Moves results into members on construction and back on destruction, so leaving the scope
 * restores them.
 */
#include "engine/result_registry_keep.h"

#include <utility>

#include "foundation/scoped_value.h"

namespace zefa {

RegistryKeep::RegistryKeep(Lists lists)
    : lists_(lists), contents_(TakeRegistryContents(lists == Lists::kPutAside)) {
  if (lists_ == Lists::kLeave) {
    gKeepProductionLists = 1;
    return;
  }
  // The members start out empty, so swapping parks the lists and leaves empty ones in place.
  std::swap(productions_, gP2calcLists);
  std::swap(distributions_, gD2calcLists);
}

RegistryKeep::~RegistryKeep() {
  if (lists_ == Lists::kLeave) gKeepProductionLists = 0;
  if (!restore_) return;
  RestoreRegistryContents(std::move(contents_));
  if (lists_ == Lists::kLeave) return;
  std::swap(productions_, gP2calcLists);
  std::swap(distributions_, gD2calcLists);
}

}  // namespace zefa
