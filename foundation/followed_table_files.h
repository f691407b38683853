#pragma once
// The tables the models read from files a user may edit beside the program
// (the installation's fission-barrier and half-life tables): each registers,
// where it is defined, how it follows its files, so that one call at the start
// of a calculation follows every one, a new one too.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/file_system.h"

namespace zefa {

// The followers: each reads its tables again where their files may have
// changed and answers whether a table's contents did (counted a change).
inline std::vector<std::function<bool()>>& RegisteredTableFollowers() {
  static std::vector<std::function<bool()>> followers;
  return followers;
}

// A follower of n files: read(i) reads file i again, taking its mark first,
// and answers whether its table changed; path(i) is where the file is now.
template <std::size_t n>
bool FollowMarkedFiles(const std::array<FileMark, n>& marks, const std::function<std::string(std::size_t)>& path,
                       const std::function<bool(std::size_t)>& read) {
  bool changed = false;
  for (std::size_t i = 0; i < n; ++i)
    if (path(i) != marks[i].path || FileMayHaveChanged(marks[i])) changed = read(i) || changed;
  return changed;
}

// Made at static initialisation beside the tables it follows, for the program's life.
class TableFileFollower {
 public:
  explicit TableFileFollower(std::function<bool()> follow) { RegisteredTableFollowers().push_back(std::move(follow)); }
};

// Follows every registered table; true when one changed. On the calling
// thread, before a calculation or judgement reads the tables.
inline bool FollowTableFiles() {
  bool changed = false;
  for (const std::function<bool()>& follow : RegisteredTableFollowers()) changed = follow() || changed;
  return changed;
}

}  // namespace zefa
