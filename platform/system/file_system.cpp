/*
 * Locates the user's documents folder, creates folders, copies files, finds files whose names
 * differ only in letter case, and detects changes to a file. Failures come back as an empty
 * string, false or the path as given. Change detection starts with a mark from MarkOfFile;
 * FileMayHaveChanged compares it with a fresh one, and FileMayDifferFromText turns to the contents
 * when the mark alone leaves doubt.
 */
#include "platform/system/file_system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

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
  // Only an absolute XDG_CONFIG_HOME counts; otherwise .config in the home folder is used.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string configFolder =
      configHome != nullptr && *configHome == '/' ? configHome : (fs::path(home) / ".config").string();
  const std::optional<std::string> text = ReadFileText((fs::path(configFolder) / "user-dirs.dirs").string());
  if (!text) return {};
  std::istringstream lines(*text);
  constexpr std::string_view kEntry = "XDG_DOCUMENTS_DIR=";
  for (std::string line; std::getline(lines, line);) {
    std::string_view value = line;
    // A blank line makes the search return npos; the minimum limits the cut to the line's length,
    // as remove_prefix requires.
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    if (!value.starts_with(kEntry)) continue;
    value.remove_prefix(kEntry.size());
    value = value.substr(0, value.find_last_not_of(" \t\r") + 1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home /home/u, "$HOME/Papers" becomes /home/u/Papers. The first matching entry decides,
    // and a relative path yields empty, so the caller falls back to home.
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
  // Judged by the outcome, because create_directories also returns false for a folder that already
  // exists.
  return IsFolder(path);
}

bool MyCopyFile(const std::string& source, const std::string& destination, bool overwrite) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as an existing
  // destination.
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
  // Resolves the folders first, from the outermost inwards: for data/run.txt, "data" may become
  // "Data", which is then searched for the file name.
  const std::string folder = parent.empty() ? std::string() : ResolveFileCase(parent);
  std::string match;
  fs::directory_iterator entry(folder.empty() ? "." : folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    // Directory order is unspecified, so the smallest name in byte order wins: "A.txt" before
    // "a.txt".
    if (EqualsIgnoringCase(candidate, name) && (match.empty() || candidate < match)) match = candidate;
  }
  if (match.empty()) return path;
  return folder.empty() ? match : (fs::path(folder) / match).string();
}

namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Longer than any step of a file system's clock.
constexpr std::int64_t kFileClockStep = 2'000'000'000;

}  // namespace

FileMark MarkOfFile(const std::string& path) {
  FileMark mark;
  mark.path = path;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  mark.taken = Nanoseconds(now);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return mark;
  mark.present = true;
  mark.size = static_cast<std::uintmax_t>(status.st_size);
  mark.time = Nanoseconds(status.st_mtim);
  // Setting a file's modification time back still advances its status-change time; device and
  // inode reveal a file replaced by another.
  mark.statusTime = Nanoseconds(status.st_ctim);
  mark.device = static_cast<std::uint64_t>(status.st_dev);
  mark.inode = static_cast<std::uint64_t>(status.st_ino);
  return mark;
}

// Leaves out taken and text, which belong to the mark and not to the file on disk.
bool SameFileState(const FileMark& a, const FileMark& b) {
  return a.path == b.path && a.present == b.present && a.size == b.size && a.time == b.time &&
         a.statusTime == b.statusTime && a.device == b.device && a.inode == b.inode;
}

bool FileMayHaveChanged(const FileMark& mark) {
  if (!SameFileState(MarkOfFile(mark.path), mark)) return true;
  // A status-change time after the mark was taken (a clock set back) is not
  // close: any write would give the file the clock's time, another one.
  const std::int64_t age = mark.taken - mark.statusTime;
  // A second write within the same clock step could leave equal times, so a recent change stays in
  // doubt: an age of 0.5 s returns true, 3 s false.
  return mark.present && age >= 0 && age < kFileClockStep;
}

bool FileMayDifferFromText(FileMark& mark) {
  if (!FileMayHaveChanged(mark)) return false;
  if (!mark.text) return true;
  FileMark now = MarkOfFile(mark.path);  // before the comparison: a write while it reads is followed
  if (!SameFileState(now, mark) || !FileHoldsText(mark.path, *mark.text)) return true;
  now.text = std::move(mark.text);
  // The later mark has a greater age, so once the file has rested for two seconds the next check
  // needs no reading. The text moves along first, since this assignment overwrites the old mark.
  mark = std::move(now);
  return false;
}

}  // namespace zefa
