#pragma once
// A fresh folder in the test process's own folder (RunFolder), removed with
// everything in it when the object goes; and whole-file reads and writes for
// looking at the bytes.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/test_paths.h"

namespace zefa::testing {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (RunFolder() / "folder-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of a file or folder inside.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file inside (bytes as given) and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const {
    const std::string path = *this / name;
    WriteBytes(path, contents);
    return path;
  }
  // The bytes of a file inside; empty when it cannot be read.
  std::string Read(const std::string& name) const { return ReadBytes(*this / name); }

  // The names of the entries inside, sorted, each followed by ';'.
  std::string Listing() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    std::string names;
    for (const std::string& name : entries) names += name + ";";
    return names;
  }

 private:
  std::string path_;
};

}  // namespace zefa::testing
