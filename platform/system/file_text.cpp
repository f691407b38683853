#include "platform/system/file_text.h"

#include "platform/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>

namespace zefa {

namespace fs = std::filesystem;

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

namespace {

// Permissions of a new file: the usual 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A hidden name beside the target for mkstemp.
std::string TemporaryPattern(const fs::path& target) {
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  return (target.parent_path() / name).string();
}

// A name TemporaryPattern gives the target once mkstemp filled it in.
bool IsTemporaryOf(const std::string& name, const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code error;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (IsTemporaryOf(it->path().filename().string(), target) && it->is_regular_file(ignored))
      fs::remove(it->path(), ignored);
  }
}

}  // namespace

FileReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents) {
  std::error_code error;
  fs::path target = path;
  if (fs::is_symlink(target, error)) {
    target = fs::canonical(target, error);
    if (error) return FileReplaceResult::kNotWritable;
  }
  mode_t mode = NewFileMode();
  struct stat status;
  if (stat(target.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode) || access(target.c_str(), W_OK) != 0)
      return FileReplaceResult::kNotWritable;
    mode = status.st_mode & 07777;
  }

  std::string temporary = TemporaryPattern(target);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return FileReplaceResult::kWriteFailed;
  bool written = fchmod(fd, mode) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written) {
    unlink(temporary.c_str());
    return FileReplaceResult::kWriteFailed;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return FileReplaceResult::kRenameFailed;
  }
  SyncFolder(target.parent_path());
  RemoveStaleTemporaries(target);
  return FileReplaceResult::kWritten;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  return ReplaceFileContents(path, contents) == FileReplaceResult::kWritten;
}

}  // namespace zefa
