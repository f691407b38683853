#pragma once
// File-system services of the start-up paths: the user's documents folder,
// folder creation, file copies, finding installation files whose names
// differ in letter case from the names the program asks for, and the marks
// that tell whether a file changed since it was read.

#include <cstdint>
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

// The path with the size and modification time of its file (neither when the
// path names no regular file), taken before the file is read.
struct FileMark {
  std::string path;
  bool present = false;
  std::uintmax_t size = 0;
  std::int64_t time = 0;   // of the last modification, nanoseconds of the file clock
  std::int64_t taken = 0;  // when the mark was taken, the same clock
};
FileMark MarkOfFile(const std::string& path);
// Whether the file may differ from what was read after the mark was taken:
// its size, time or presence differ now, or it was modified so shortly before
// the mark that a write of the same size after it need not move the time (the
// clock's steps), so that only its contents tell.
bool FileMayHaveChanged(const FileMark& mark);

}  // namespace zefa
