/*
 * Opens files for reading only after checking them through the descriptor itself. OpenRegularFile
 * does the work, the other functions wrap it, and each refusal after opening closes the descriptor
 * first.
 */
#include "platform/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zefa {

int OpenRegularFile(const std::string& path, std::size_t limit, std::string* why) {
  auto refuse = [&](const std::string& reason) {
    if (why) *why = path + ": " + reason;
    return -1;
  };
  // O_NONBLOCK: opening a named pipe without a writer would wait forever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  struct stat status;
  // Asking the descriptor rather than the path makes sure that the file checked is the one later
  // read, even if the path is replaced in between.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return refuse("not a regular file");
  }
  if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    close(fd);
    return refuse("larger than " + std::to_string(limit) + " bytes");
  }
  // Only the opening had to be non-blocking; the caller's reads expect to wait for their data.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return refuse(std::strerror(errno));
  }
  return fd;
}

bool IsReadableRegularFile(const std::string& path) {
  const int fd = OpenRegularFile(path, std::numeric_limits<std::size_t>::max());
  if (fd < 0) return false;
  close(fd);
  return true;
}

RegularFileStream OpenRegularFileStream(const std::string& path, std::size_t limit, std::string* why) {
  const int fd = OpenRegularFile(path, limit, why);
  if (fd < 0) return nullptr;
  RegularFileStream file(fdopen(fd, "rb"));
  // A stream that was made owns the descriptor and closes it; when fdopen fails, it is still ours
  // to close.
  if (!file) {
    close(fd);
    if (why) *why = path + ": " + std::strerror(errno);
  }
  return file;
}

}  // namespace zefa
