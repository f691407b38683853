#include "engine/result_registry_keep.h"

#include <utility>

#include "engine/result_registry.h"
#include "foundation/scoped_value.h"

namespace zefa {

RegistryKeep::RegistryKeep() : rateSum_(gResultRateSum), generation_(gResultsGeneration) {
  entries_.reserve(gLastResultIndex + 1);
  for (int i = 0; i <= gLastResultIndex; ++i) entries_.push_back(std::move(gResults[i]));
  gLastResultIndex = -1;
  gResultRateSum = 0;
  isomers_.reserve(gLastIsomerIndex + 1);
  for (int i = 0; i <= gLastIsomerIndex; ++i) isomers_.push_back(std::move(gAuxResults[kIsomerResultBase + i]));
  gLastIsomerIndex = -1;
  std::swap(productions_, gP2calcLists);
  std::swap(distributions_, gD2calcLists);
}

RegistryKeep::~RegistryKeep() {
  if (!restore_) return;
  {
    const ScopedValue<uint8_t> clearAll(gKeepProductionLists, 0);
    ClearResults();
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) gResults[i] = std::move(entries_[i]);
  gLastResultIndex = static_cast<int>(entries_.size()) - 1;
  gResultRateSum = rateSum_;
  for (std::size_t i = 0; i < isomers_.size(); ++i) gAuxResults[kIsomerResultBase + i] = std::move(isomers_[i]);
  gLastIsomerIndex = static_cast<int>(isomers_.size()) - 1;
  std::swap(productions_, gP2calcLists);
  std::swap(distributions_, gD2calcLists);
  gResultsGeneration = generation_;
}

}  // namespace zefa
