#include "platform/system/atomic_file_writer.h"

#include <fcntl.h>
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
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    temporary_.clear();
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
  SyncFolder(target_.parent_path());
  RemoveStaleTemporaries(target_);
  return result_;
}

}  // namespace zefa
