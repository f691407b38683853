#pragma once
// File-system services of the start-up paths: the user's documents folder,
// folder creation, file copies, and finding installation files whose names
// differ in letter case from the names the program asks for.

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

}  // namespace zefa
