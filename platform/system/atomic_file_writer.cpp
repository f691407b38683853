#include "platform/system/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>

namespace zefa {

namespace fs = std::filesystem;

namespace {

// Permissions of a new file: the usual 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr std::string_view kTemporaryMark = ".zefa-";
constexpr std::size_t kHexDigits = 8;
// How many entries a clean-up looks at, so that a start in a huge folder stays quick.
constexpr std::size_t kMostEntriesLooked = 50000;

std::string Hex(std::uint32_t value) {
  char digits[kHexDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
  return digits;
}

// FNV-1a of the target's name and the drawn digits.
std::uint32_t NameCheck(std::string_view targetName, std::string_view drawn) {
  std::uint32_t hash = 2166136261u;
  for (std::string_view part : {targetName, kTemporaryMark, drawn})
    for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The hidden name of a temporary file for the target: ".<name>.zefa-", eight
// drawn hex digits and eight of their check with the name, so that only the
// writer's own temporary files match it.
std::string TemporaryName(std::string_view targetName, std::uint32_t drawn) {
  const std::string digits = Hex(drawn);
  std::string name = ".";
  name += targetName;
  name += kTemporaryMark;
  name += digits;
  name += Hex(NameCheck(targetName, digits));
  return name;
}

bool IsTemporaryName(std::string_view name) {
  const std::size_t tail = kTemporaryMark.size() + 2 * kHexDigits;
  if (name.size() < tail + 2 || name[0] != '.') return false;
  const std::size_t mark = name.size() - tail;
  std::uint32_t drawn = 0;
  const char* digits = name.data() + mark + kTemporaryMark.size();
  const auto parsed = std::from_chars(digits, digits + kHexDigits, drawn, 16);
  return parsed.ec == std::errc() && parsed.ptr == digits + kHexDigits &&
         TemporaryName(name.substr(1, mark - 1), drawn) == name;
}

int LockExclusive(int fd) {
  int result;
  do result = flock(fd, LOCK_EX);
  while (result != 0 && errno == EINTR);
  return result;
}

// Removes a temporary file unless a process holds its lock. The name is
// unlinked only while it still names the locked file, and before the lock
// goes, so that a writer that waited for the lock sees its file lost.
void RemoveIfAbandoned(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat held, named;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink > 0 &&
      lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
    unlink(path.c_str());
  close(fd);
}

}  // namespace

int AtomicFileWriter::CreateLockedTemporary() {
  constexpr int kAttempts = 100;
  std::random_device random;
  const std::string targetName = target_.filename().string();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary_ = (target_.parent_path() / TemporaryName(targetName, random())).string();
    const int fd = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    // The lock, held through a second descriptor until the rename, tells a
    // clean-up that this temporary file is still being written. A clean-up
    // that took the file between its creation and this lock has unlinked it.
    struct stat status;
    if (LockExclusive(fd) != 0) return fd;
    if (fstat(fd, &status) == 0 && status.st_nlink > 0) {
      lock_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      return fd;
    }
    close(fd);
  }
  const int error = errno;
  temporary_.clear();
  errno = error;
  return -1;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : target_(path) {
  std::error_code error;
  if (fs::is_symlink(target_, error)) {
    target_ = fs::canonical(target_, error);
    if (error) {
      Fail(FileReplaceResult::kNotWritable, "a link that leads nowhere");
      return;
    }
  }
  mode_t mode = NewFileMode();
  struct stat status;
  if (stat(target_.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      Fail(FileReplaceResult::kNotWritable, "not a regular file");
      return;
    }
    if (access(target_.c_str(), W_OK) != 0) {
      Fail(FileReplaceResult::kNotWritable, std::strerror(errno));
      return;
    }
    mode = status.st_mode & 07777;
  }
  const int fd = CreateLockedTemporary();
  if (fd < 0) {
    Fail(FileReplaceResult::kWriteFailed, std::strerror(errno));
    return;
  }
  if (fchmod(fd, mode) != 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
    Fail(FileReplaceResult::kWriteFailed, std::strerror(errno));
    if (stream_ == nullptr) close(fd);
  }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

int AtomicFileWriter::Descriptor() const { return stream_ != nullptr ? fileno(stream_) : -1; }

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (Failed() || stream_ == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    Fail(FileReplaceResult::kWriteFailed, std::strerror(errno));
  return !Failed();
}

void AtomicFileWriter::SetFailed(const std::string& reason) { Fail(FileReplaceResult::kWriteFailed, reason); }

void AtomicFileWriter::Fail(FileReplaceResult result, const std::string& reason) {
  if (Failed()) return;
  result_ = result;
  error_ = target_.string() + ": " + reason;
}

void AtomicFileWriter::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  ReleaseLock();
}

void AtomicFileWriter::ReleaseLock() {
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

FileReplaceResult AtomicFileWriter::Commit() {
  if (stream_ != nullptr && !Failed()) {
    errno = 0;
    const bool synced = std::fflush(stream_) == 0 && !std::ferror(stream_) && fsync(fileno(stream_)) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!synced || !closed) Fail(FileReplaceResult::kWriteFailed, errno != 0 ? std::strerror(errno) : "write error");
  }
  if (!Failed() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
    Fail(FileReplaceResult::kRenameFailed, std::strerror(errno));
  if (Failed()) {
    Discard();
    return result_;
  }
  temporary_.clear();
  ReleaseLock();
  SyncFolder(target_.parent_path());
  RemoveAbandonedTemporaries(target_.parent_path().empty() ? fs::path(".") : target_.parent_path());
  return result_;
}

void RemoveAbandonedTemporaries(const fs::path& folder, int depth) {
  std::error_code error;
  std::size_t looked = 0;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end && looked < kMostEntriesLooked; it.increment(error), ++looked) {
    std::error_code ignored;
    if (it->is_directory(ignored)) {
      if (it.depth() >= depth) it.disable_recursion_pending();
    } else if (IsTemporaryName(it->path().filename().string()) && it->is_regular_file(ignored)) {
      RemoveIfAbandoned(it->path());
    }
  }
}

}  // namespace zefa
