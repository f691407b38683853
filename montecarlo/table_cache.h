#pragma once
// A small cache of tables that a run object builds on demand (one per ion and material): the
// table found last is tried first, and the oldest is dropped when the cache is full.
#include <cstddef>
#include <utility>
#include <vector>

namespace zefa {

template <class Entry, std::size_t kMaxEntries = 32>
class TableCache {
 public:
  // The first entry for which matches(entry) holds, else the entry build() makes.
  template <class Matches, class Build>
  const Entry& Get(Matches matches, Build build) {
    if (last_ < entries_.size() && matches(entries_[last_])) return entries_[last_];
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!matches(entries_[i])) continue;
      last_ = i;
      return entries_[i];
    }
    if (entries_.size() == kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(build());
    last_ = entries_.size() - 1;
    return entries_.back();
  }

 private:
  std::vector<Entry> entries_;
  std::size_t last_ = 0;
};

}  // namespace zefa
