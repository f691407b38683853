#pragma once
// The tables the models read from files a user may edit beside the program
// (the installation's fission-barrier and half-life tables): each registers,
// where it is defined, how it follows its files, so that one call at the start
// of every command follows every one, a new one too.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/calculation_hold.h"
#include "platform/system/file_system.h"
#include "platform/system/user_channel.h"

namespace zefa {

// A follower: follow reads its tables again where their files may have
// changed and answers whether a table's contents did (counted a change); name
// adds the paths of the files of tables in force that could not be read and
// were not named since.
struct TableFollower {
  std::function<bool()> follow;
  std::function<void(std::vector<std::string>&)> name;
};
inline std::vector<TableFollower>& RegisteredTableFollowers() {
  static std::vector<TableFollower> followers;
  return followers;
}

// What a follower knows of its n files: each one's mark, taken before it was
// read, whether it could be read as a table then (present, a regular file
// within its limit, readable, holding entries), and whether that was said.
template <std::size_t n>
struct FollowedFiles {
  std::array<FileMark, n> marks;
  std::array<bool, n> unreadable{};
  std::array<bool, n> named{};
  std::array<FileMark, n> namedMarks;  // each file as it was when it was named
  std::array<std::string, n> heldPaths;  // the path each table was last read from as a table

  // After file i was read: a file named in the settings that gave no table is
  // unreadable; said once until the file changes.
  void Read(std::size_t i, bool readable) {
    unreadable[i] = !marks[i].path.empty() && !readable;
    if (!unreadable[i]) heldPaths[i] = marks[i].path;
    if (!unreadable[i] || !SameFileState(marks[i], namedMarks[i])) named[i] = false;
  }
  // Whether table i was read from the file it follows now: a table the
  // installation lacks (and the program runs without) is not in force.
  bool HeldFromItsFile(std::size_t i) const { return heldPaths[i] == marks[i].path; }
  // After file i was read as a table: its bytes as read, when what the table
  // held now is what they give. Where only the contents could tell a change,
  // a follow compares the file with them instead of reading the table again
  // (FileMayDifferFromText); a mark taken anew forgets them.
  void KeepText(std::size_t i, std::string text) { marks[i].text = std::make_shared<const std::string>(std::move(text)); }
  // Reads again every file whose path(i) changed or which may have changed
  // (read(i) takes the mark first and answers whether its table changed).
  bool Follow(const std::function<std::string(std::size_t)>& path, const std::function<bool(std::size_t)>& read) {
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i)
      if (path(i) != marks[i].path || FileMayDifferFromText(marks[i])) changed = read(i) || changed;
    return changed;
  }
  // The unreadable files of tables in force not named yet, named now.
  void NameUnreadable(const std::function<bool(std::size_t)>& inForce, std::vector<std::string>& names) {
    for (std::size_t i = 0; i < n; ++i)
      if (unreadable[i] && !named[i] && inForce(i)) {
        named[i] = true;
        namedMarks[i] = marks[i];
        names.push_back(marks[i].path);
      }
  }
};

// Made at static initialisation beside the tables it follows, for the program's life.
class TableFileFollower {
 public:
  TableFileFollower(std::function<bool()> follow, std::function<void(std::vector<std::string>&)> name) {
    RegisteredTableFollowers().push_back({std::move(follow), std::move(name)});
  }
};

// The judge of a change the follow finds on this thread, installed by the
// program's main window: the results calculated from the old contents go, as
// after a change of the settings. None on workers and in the core's tests.
inline std::function<void()>& TableChangeJudge() {
  thread_local std::function<void()> judge;
  return judge;
}
inline void UseTableChangeJudge(std::function<void()> judge) { TableChangeJudge() = std::move(judge); }

// The message that names the files of tables in force that cannot be read.
inline std::string UnreadableTablesText(const std::vector<std::string>& paths) {
  std::string text = paths.size() == 1 ? "The table file\n" : "The table files\n";
  for (const std::string& path : paths) text += path + "\n";
  return text + "cannot be read (missing, empty, not a regular file, too large or not readable).\n"
                "The models take no values from them until they are mended.";
}
inline constexpr const char* kUnreadableTablesCaption = "Table file";

// Follows every registered table; true when one changed. On the calling
// thread, before a calculation or judgement reads the tables; a follow a
// reading starts within a follow does nothing, and so does one under a
// calculation's hold (CalculationHeld: its workers and the calculation itself
// read the tables; a change waits for the first follow after it ends). On a
// thread with a judge (the program's main thread) a change is judged, and the
// files of tables in force that cannot be read are named in one message, each
// once until it is read.
inline bool FollowTableFiles() {
  thread_local bool following = false;
  if (following || CalculationHeld()) return false;
  following = true;
  bool changed = false;
  for (const TableFollower& follower : RegisteredTableFollowers()) changed = follower.follow() || changed;
  following = false;
  if (!TableChangeJudge()) return changed;
  if (changed) TableChangeJudge()();
  std::vector<std::string> unreadable;
  for (const TableFollower& follower : RegisteredTableFollowers()) follower.name(unreadable);
  if (!unreadable.empty()) User().MessageBox(UnreadableTablesText(unreadable), kUnreadableTablesCaption, mb::kIconWarning);
  return changed;
}

// Where a command begins on a thread with a judge (the outermost
// BackgroundWorkHold, outside any calculation): every table follows its files
// before the command prepares anything from them.
inline void FollowTableFilesAtCommand() {
  if (TableChangeJudge()) FollowTableFiles();
}

}  // namespace zefa
