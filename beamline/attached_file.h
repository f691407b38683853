#pragma once
// A file whose contents a block holds as they were last read from it (a wedge's
// degrader profile, a delay block's efficiency table): the file as it was when
// it was read and a digest of what the holder held then. The file is followed
// while the holder holds just that and still names it: an edit made since (in
// the program's dialogs) ends the follow, and is never overwritten.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/followed_table_files.h"

namespace zefa {

class AttachedFile {
 public:
  // After the holder read the file whose mark was taken before the read:
  // whether it gave contents, and the digest of what the holder holds now.
  void Read(FileMark mark, bool readable, std::string held) {
    file_.marks[0] = std::move(mark);
    file_.Read(0, readable);
    held_ = std::move(held);
  }
  // Whether the holder is to read its file again: the file may have changed
  // since it was read, the holder still names it (`path` gives the path its
  // name leads to now) and still holds what it read then (`held` gives the
  // digest of what it holds now). Each is asked only when the one before holds.
  bool Due(const std::function<std::string()>& path, const std::function<std::string()>& held) const {
    return !held_.empty() && FileMayHaveChanged(file_.marks[0]) && Holds(path, held);
  }
  // Adds the file when it could not be read, is in force and was not named
  // since; named once until it changes.
  void NameUnreadable(const std::function<std::string()>& path, const std::function<std::string()>& held,
                      bool inForce, std::vector<std::string>& names) {
    file_.NameUnreadable([&](std::size_t) { return inForce && Holds(path, held); }, names);
  }

 private:
  bool Holds(const std::function<std::string()>& path, const std::function<std::string()>& held) const {
    return !held_.empty() && path() == file_.marks[0].path && held() == held_;
  }

  FollowedFiles<1> file_;
  std::string held_;  // empty: nothing read from a file
};

}  // namespace zefa
