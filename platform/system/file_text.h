#pragma once
// Whole-file reading and replacing. Replacing writes a temporary file beside
// the target, syncs it to disk and renames it over the target, so a failure
// never leaves a half-written file behind.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zefa {

// The largest file a reader takes unless it names a limit of its own.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{64} << 20;

// The bytes of a regular file of at most `limit` bytes; nullopt when it cannot
// be read (missing, a folder, a pipe or device, larger than the limit, no
// permission), and then `why`, when given, says which. Never blocks on a pipe.
std::optional<std::string> ReadFileText(const std::string& path, std::size_t limit = kMaxReadFileBytes,
                                        std::string* why = nullptr);

// Whether the regular file at `path` holds exactly `text`, compared as it is
// read, nothing kept.
bool FileHoldsText(const std::string& path, std::string_view text);

enum class FileReplaceResult {
  kWritten,
  kNotWritable,   // the target is read-only, not a regular file, or a link that leads nowhere
  kWriteFailed,   // the new contents could not be written (missing or read-only folder, full disk)
  kRenameFailed,  // the new contents could not take the target's place
};

// Replaces the file's contents (creating it when missing). A link is followed
// and its target replaced; an existing file keeps its permissions, a new one
// gets 0666 less the umask. On any failure the file is untouched and no
// temporary file is left; after a success the temporary files that earlier,
// interrupted replacements of the same target left behind are removed.
FileReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents);

// ReplaceFileContents succeeded.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace zefa
