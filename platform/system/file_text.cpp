/*
 * Reads, compares and replaces whole files. Both readers take a descriptor from OpenRegularFile,
 * which has already refused other kinds of file and files over the limit, read it in pieces of up
 * to 64 KiB, and close it before they judge the result. The replacing functions pass the contents
 * to an AtomicFileWriter, and the target changes only at its Commit.
 */
#include "platform/system/file_text.h"

#include "platform/system/atomic_file_writer.h"
#include "platform/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zefa {

std::optional<std::string> ReadFileText(const std::string& path, std::size_t limit, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = path + ": " + reason;
    return std::nullopt;
  };
  const int fd = OpenRegularFile(path, limit, why);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[1 << 16];
  bool failed = false;
  // The file can grow after its size was checked at opening, so the limit is kept here too:
  // reading stops once the text is past it, by at most one buffer.
  while (text.size() <= limit) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      failed = count < 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  if (failed) return refuse("cannot be read");
  if (text.size() > limit) return refuse("larger than " + std::to_string(limit) + " bytes");
  return text;
}

bool FileHoldsText(const std::string& path, std::string_view text) {
  const int fd = OpenRegularFile(path, text.size());
  if (fd < 0) return false;
  char buffer[1 << 16];
  std::size_t at = 0;
  bool same = true;
  while (true) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      same = count == 0 && at == text.size();
      break;
    }
    const auto length = static_cast<std::size_t>(count);
    // The length test must come first, as it keeps memcmp inside the text: with 5 bytes of text
    // and 3 matched, a piece of 4 bytes is more than the 2 left and ends the comparison.
    same = length <= text.size() - at && std::memcmp(buffer, text.data() + at, length) == 0;
    if (!same) break;
    at += length;
  }
  close(fd);
  return same;
}

FileReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents) {
  AtomicFileWriter writer(path);
  writer.Write(contents);
  return writer.Commit();
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  return ReplaceFileContents(path, contents) == FileReplaceResult::kWritten;
}

}  // namespace zefa
