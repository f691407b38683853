#include "platform/system/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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
constexpr std::size_t kTemporaryLetters = 6;

// A hidden name beside the target for mkstemp: ".<name>.zefa-XXXXXX".
std::string TemporaryPattern(const fs::path& target) {
  std::string name = ".";
  name += target.filename().string();
  name += kTemporaryMark;
  name += std::string(kTemporaryLetters, 'X');
  return (target.parent_path() / name).string();
}

// A name TemporaryPattern gives some target once mkstemp filled it in.
bool IsTemporaryName(const std::string& name) {
  const std::size_t mark = name.size() - std::min(name.size(), kTemporaryLetters + kTemporaryMark.size());
  if (name.size() < kTemporaryLetters + kTemporaryMark.size() + 2 || name[0] != '.' ||
      name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0)
    return false;
  return std::all_of(name.end() - static_cast<std::ptrdiff_t>(kTemporaryLetters), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes a temporary file unless a live writer holds its lock.
void RemoveIfAbandoned(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
  close(fd);
}

}  // namespace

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
  temporary_ = TemporaryPattern(target_);
  const int fd = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary_.clear();
    Fail(FileReplaceResult::kWriteFailed, std::strerror(errno));
    return;
  }
  // The lock, held through a second descriptor until the rename, tells a
  // clean-up that this temporary file is still being written.
  if (flock(fd, LOCK_EX) == 0) lock_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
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

void RemoveAbandonedTemporaries(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (IsTemporaryName(it->path().filename().string()) && it->is_regular_file(ignored)) RemoveIfAbandoned(it->path());
  }
}

}  // namespace zefa
