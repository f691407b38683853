#pragma once
// A file the user chose whose contents a reader took and holds (a list, a
// stream of rays), followed by the digest of its contents: where every command
// begins (registered with FollowTableFiles by its reader), a file found changed
// on disk is read again by its reader, as choosing it again reads it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/followed_table_files.h"
#include "foundation/text_digest.h"
#include "platform/system/file_text.h"

namespace zefa {

class FileFollowedByContents {
 public:
  // Follows the file at `path` (empty: none chosen) of at most `limit` bytes:
  // where it may have changed its contents are read, and when they differ from
  // those read before from the same path, readAgain(readable) takes them and
  // true is returned. The first reading of a path not noted by the reader
  // only takes note of it.
  bool Follow(const std::string& path, std::size_t limit, const std::function<void(bool readable)>& readAgain);
  // The reader takes the file at `path` now: its contents as they are are those it holds.
  void Note(const std::string& path, std::size_t limit) { Take(path, limit); }
  // The chosen file, when it cannot be read, not named since it last changed.
  void NameUnreadable(std::vector<std::string>& names);

 private:
  struct Taken {
    bool changed = false;  // from the contents taken before from the same path
    bool readable = false;
  };
  Taken Take(const std::string& path, std::size_t limit);

  FollowedFiles<1> file_;
  std::string digest_;  // of the contents read last; empty before the first reading of a path
};

inline bool FileFollowedByContents::Follow(const std::string& path, std::size_t limit,
                                           const std::function<void(bool readable)>& readAgain) {
  if (path.empty() && file_.marks[0].path.empty()) return false;  // none chosen, none held
  return file_.Follow([&path](std::size_t) { return path; },
                      [&](std::size_t) {
                        const Taken taken = Take(path, limit);
                        if (taken.changed) readAgain(taken.readable);
                        return taken.changed;
                      });
}

inline FileFollowedByContents::Taken FileFollowedByContents::Take(const std::string& path, std::size_t limit) {
  const bool sameFile = path == file_.marks[0].path;
  file_.marks[0] = MarkOfFile(path);  // before: a write while reading is followed
  std::optional<std::string> text;
  if (!path.empty()) text = ReadFileText(path, limit);
  file_.Read(0, text.has_value());
  TextDigest digest;
  digest.Add(text ? std::string_view(*text) : std::string_view("\0unreadable", 11));
  const bool changed = sameFile && !digest_.empty() && digest.Hex() != digest_;
  digest_ = path.empty() ? std::string() : digest.Hex();
  return {changed, text.has_value()};
}

inline void FileFollowedByContents::NameUnreadable(std::vector<std::string>& names) {
  file_.NameUnreadable([this](std::size_t) { return !file_.marks[0].path.empty(); }, names);
}

}  // namespace zefa
