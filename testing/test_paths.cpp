#include "testing/test_paths.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zefa::testing {
namespace {

namespace fs = std::filesystem;

bool KeepRenderings() {
  const char* keep = std::getenv("ZEFA_KEEP_RENDERINGS");
  return keep != nullptr && *keep != '\0' && std::strcmp(keep, "0") != 0;
}

constexpr const char* kRunFolderPrefix = "zefa-run-";
constexpr const char* kStartingPrefix = "zefa-starting-";
constexpr const char* kKeptPrefix = "zefa-renderings-";

// Removes the run folders under the temporary folder whose process has ended,
// however it ended (an abort, a death test's child, a timeout's kill): a live
// process holds the lock of its folder, a dead one no longer does.
void RemoveFoldersOfEndedRuns(const fs::path& temporary) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    if (entry.path().filename().string().rfind(kRunFolderPrefix, 0) != 0) continue;
    const int folder = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folder < 0) continue;
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      fs::remove_all(entry.path(), ignored);
    }
    ::close(folder);
  }
}

// The run's folder, removed when the process that made it ends (not when a death
// test's forked child does), and by the next run when it ends otherwise. The folder
// is locked for as long as its process lives; it is made under another name and
// renamed once locked, so that no other run takes it for one that has ended.
class RunFolderOwner {
 public:
  RunFolderOwner() : owner_(::getpid()), temporary_(fs::temp_directory_path()) {
    RemoveFoldersOfEndedRuns(temporary_);
    std::string pattern = (temporary_ / (std::string(kStartingPrefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot lock " + pattern);
    path_ = temporary_ / (kRunFolderPrefix + pattern.substr(pattern.size() - 6));
    fs::rename(pattern, path_);
    renderings_ = path_ / "renderings";
    fs::create_directory(renderings_);
  }
  ~RunFolderOwner() {
    if (::getpid() != owner_) return;
    std::error_code error;
    if (!KeepRenderings() || fs::is_empty(renderings_, error)) {
      fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
      fs::remove_all(path_, error);
    } else {
      for (const fs::directory_entry& entry : fs::directory_iterator(path_, error))
        if (entry.path() != renderings_) fs::remove_all(entry.path(), error);
      const fs::path kept = temporary_ / (kKeptPrefix + path_.filename().string().substr(std::strlen(kRunFolderPrefix)));
      fs::rename(path_, kept, error);
      std::fprintf(stderr, "Renderings kept in %s\n", (kept / "renderings").c_str());
    }
    ::close(lock_);
    RemoveFoldersOfEndedRuns(temporary_);
  }
  RunFolderOwner(const RunFolderOwner&) = delete;
  RunFolderOwner& operator=(const RunFolderOwner&) = delete;

  const fs::path& Path() const { return path_; }
  const fs::path& Renderings() const { return renderings_; }

 private:
  pid_t owner_;
  fs::path temporary_;
  int lock_ = -1;
  fs::path path_;
  fs::path renderings_;
};

const RunFolderOwner& TheRunFolder() {
  static const RunFolderOwner folder;
  return folder;
}

}  // namespace

const std::string& SourceDir() {
  static const std::string dir = ZEFA_SOURCE_DIR;
  return dir;
}

const std::string& ProgramDir() {
  static const std::string dir = ZEFA_PROGRAM_DIR;
  return dir;
}

std::string ReadSourceFile(const std::string& relative) {
  std::ifstream file(SourceDir() + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

const std::filesystem::path& RunFolder() { return TheRunFolder().Path(); }

const std::filesystem::path& RenderingsFolder() { return TheRunFolder().Renderings(); }

}  // namespace zefa::testing
