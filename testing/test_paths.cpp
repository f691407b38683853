#include "testing/test_paths.h"

#include <stdlib.h>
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

// The run's folder, removed when the process that made it ends (not when a death
// test's forked child does).
class RunFolderOwner {
 public:
  RunFolderOwner() : owner_(::getpid()) {
    std::string pattern = (fs::temp_directory_path() / "zefa-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
    renderings_ = path_ / "renderings";
    fs::create_directory(renderings_);
  }
  ~RunFolderOwner() {
    if (::getpid() != owner_) return;
    std::error_code error;
    if (!KeepRenderings() || fs::is_empty(renderings_, error)) {
      fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
      fs::remove_all(path_, error);
      return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, error))
      if (entry.path() != renderings_) fs::remove_all(entry.path(), error);
    std::fprintf(stderr, "Renderings kept in %s\n", renderings_.c_str());
  }
  RunFolderOwner(const RunFolderOwner&) = delete;
  RunFolderOwner& operator=(const RunFolderOwner&) = delete;

  const fs::path& Path() const { return path_; }
  const fs::path& Renderings() const { return renderings_; }

 private:
  pid_t owner_;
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
