#include "platform/system/file_system.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "platform/system/text_case.h"
#include "platform/system/file_text.h"

namespace zefa {

namespace fs = std::filesystem;

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// The XDG_DOCUMENTS_DIR entry of user-dirs.dirs with $HOME expanded; empty when absent.
std::string XdgDocumentsFolder(const std::string& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string configFolder =
      configHome != nullptr && *configHome == '/' ? configHome : (fs::path(home) / ".config").string();
  const std::optional<std::string> text = ReadFileText((fs::path(configFolder) / "user-dirs.dirs").string());
  if (!text) return {};
  std::istringstream lines(*text);
  constexpr std::string_view kEntry = "XDG_DOCUMENTS_DIR=";
  for (std::string line; std::getline(lines, line);) {
    std::string_view value = line;
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    if (!value.starts_with(kEntry)) continue;
    value.remove_prefix(kEntry.size());
    value = value.substr(0, value.find_last_not_of(" \t\r") + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME")) return home + std::string(value.substr(5));
    return value.starts_with('/') ? std::string(value) : std::string();
  }
  return {};
}

}  // namespace

std::string GetMyDocumentsDir() {
  const std::string home = HomeFolder();
  if (!IsFolder(home)) return {};
  const std::string documents = XdgDocumentsFolder(home);
  return IsFolder(documents) ? documents : home;
}

bool MyCreateDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return IsFolder(path);
}

bool MyCopyFile(const std::string& source, const std::string& destination, bool overwrite) {
  std::error_code error;
  if (!overwrite && fs::exists(fs::symlink_status(destination, error))) return false;
  const std::optional<std::string> contents = ReadFileText(source);
  return contents && WriteFileAtomically(destination, *contents);
}

std::string ResolveFileCase(const std::string& path) {
  std::error_code error;
  const fs::path wanted = path;
  const std::string name = wanted.filename().string();
  if (name.empty() || fs::exists(wanted, error)) return path;

  const std::string parent = wanted.parent_path().string();
  const std::string folder = parent.empty() ? std::string() : ResolveFileCase(parent);
  std::string match;
  fs::directory_iterator entry(folder.empty() ? "." : folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    if (EqualsIgnoringCase(candidate, name) && (match.empty() || candidate < match)) match = candidate;
  }
  if (match.empty()) return path;
  return folder.empty() ? match : (fs::path(folder) / match).string();
}

namespace {

std::int64_t FileClockNanoseconds(fs::file_time_type time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Longer than any step of a file system's clock.
constexpr std::int64_t kFileClockStep = 2'000'000'000;

}  // namespace

FileMark MarkOfFile(const std::string& path) {
  FileMark mark{path};
  mark.taken = FileClockNanoseconds(fs::file_time_type::clock::now());
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return mark;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return mark;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return mark;
  mark.present = true;
  mark.size = size;
  mark.time = FileClockNanoseconds(time);
  return mark;
}

bool FileMayHaveChanged(const FileMark& mark) {
  const FileMark now = MarkOfFile(mark.path);
  if (now.present != mark.present || now.size != mark.size || now.time != mark.time) return true;
  return mark.present && mark.taken - mark.time < kFileClockStep;
}

}  // namespace zefa
