#pragma once
// Whole-file reading and replacing. Replacing writes a temporary file beside
// the target and renames it over the target, so a failed write never leaves a
// half-written file behind.

#include <optional>
#include <string>
#include <string_view>

namespace zefa {

// The file's bytes; nullopt when it cannot be read (missing, a folder, no permission).
std::optional<std::string> ReadFileText(const std::string& path);

// Replaces the file's contents (creating it when missing). A link is followed
// and its target replaced; an existing file keeps its permissions. False, with
// the file untouched, when it cannot be written: a read-only or non-regular
// file, a missing or read-only folder, a full disk.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace zefa
