#pragma once
// File-system services of the start-up paths: the user's documents folder,
// folder creation, file copies, finding installation files whose names
// differ in letter case from the names the program asks for, and the marks
// that tell whether a file changed since it was read.

#include <cstdint>
#include <memory>
#include <string>

namespace zefa {

// The user's documents folder: the XDG documents folder (user-dirs.dirs) when
// it exists, else the home folder; empty when there is no home folder.
std::string GetMyDocumentsDir();

// Creates the folder and any missing parents; true when it exists afterwards.
bool MyCreateDirectory(const std::string& path);

// Copies a file. An existing destination is replaced only when overwrite is
// set, and never when it is read-only. True when the file was copied.
bool MyCopyFile(const std::string& source, const std::string& destination, bool overwrite);

// The path itself when it exists; otherwise the path whose elements are the
// existing names that match its elements without regard to letter case (the
// first in name order where several do). The path unchanged when none matches.
std::string ResolveFileCase(const std::string& path);

// The path with what tells its file's contents apart (nothing when the path
// names no regular file), taken before the file is read: the size, the
// modification time, the status-change time (which every write moves, one
// that puts the modification time back too) and the file's identity (a file
// renamed over it is another).
struct FileMark {
  std::string path;
  bool present = false;
  std::uintmax_t size = 0;
  std::int64_t time = 0;        // of the last modification, nanoseconds since the epoch
  std::int64_t statusTime = 0;  // of the last status change, the same clock
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t taken = 0;  // when the mark was taken, the same clock
  // The bytes the file's reader took after the mark was taken, where it keeps
  // the mark with them: what it holds is what those bytes give.
  std::shared_ptr<const std::string> text;
};
FileMark MarkOfFile(const std::string& path);
// Whether two marks of a path tell the same file with the same contents as
// far as a mark tells (the time each was taken aside).
bool SameFileState(const FileMark& a, const FileMark& b);
// Whether the file may differ from what was read after the mark was taken:
// any of its mark differs now, or its status changed so shortly before the
// mark that a write of the same size after it need not move the times (the
// clock's steps), so that only its contents tell. A time after the mark (a
// clock set back, a time put forward) is no change while it stays.
bool FileMayHaveChanged(const FileMark& mark);
// FileMayHaveChanged, but a file that only its contents could tell and that
// holds the mark's text has not changed: its mark is then taken anew, the
// text kept, as reading the file again would take it.
bool FileMayDifferFromText(FileMark& mark);

}  // namespace zefa
