/*
 * Builds the new contents under a hidden temporary name beside the target and swaps it in with one
 * rename. Up to that rename the target is only looked at for its mode, so an error on the way
 * costs no more than the temporary, which is unlinked. SyncFolder comes last, as it has to record
 * a rename already made.
 */
#include "platform/dbase/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/dbase/dbf_status.h"

namespace zefa {
namespace {

mode_t ModeForReplacement(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  // The mask can be read only by setting it, hence the second call; a mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int ReplaceFileContents(const std::string& path, std::string_view contents) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return kDbfWriteFailed;

  // mkstemp creates the file with mode 0600, so the mode is set explicitly.
  bool written = ::fchmod(fd, ModeForReplacement(path)) == 0 && WriteAll(fd, contents) &&
                 ::fsync(fd) == 0;
  // close comes first in the expression so that it runs after a failed write too.
  written = (::close(fd) == 0) && written;
  if (!written) {
    ::unlink(temporary.c_str());
    return kDbfWriteFailed;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return kDbfRenameFailed;
  }
  SyncFolder(folder);
  return kDbfOk;
}

}  // namespace zefa
