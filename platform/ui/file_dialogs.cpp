/*
 * Runs a file-dialog record through the installed system dialogs. ChooseFile turns the record into
 * a request, asks, completes the answer to a path and lets Acceptable judge it; a refusal asks
 * again, and the record changes only on success. QtFilter translates the filter separately, by
 * splitting it at the bars into pairs.
 */
#include "platform/ui/file_dialogs.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system/user_channel.h"
#include "platform/ui/system_dialogs.h"

namespace zefa::ui {
namespace {

namespace fs = std::filesystem;

// The parts between separators; an empty last part (a trailing separator) is dropped.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // Empty parts in the middle stay, so descriptions and patterns keep their places: "a||b|" gives
  // "a", "" and "b".
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    // npos + 1 wraps to 0, so without this break the text would never shrink and the loop never
    // end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// "*.txt;*.dat" as "*.txt *.dat", "*.*" as "*".
std::string QtPatterns(std::string_view pattern) {
  std::string patterns;
  for (std::string_view one : Split(pattern, ';')) {
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    one = TrimmedRight(one);
    if (one.empty()) continue;
    if (!patterns.empty()) patterns += ' ';
    patterns += one == "*.*" ? "*" : one;
  }
  return patterns;
}

// The description as it stands when it ends with these patterns in
// parentheses; otherwise without its own parentheses at the end, followed by them.
std::string QtEntry(std::string_view description, const std::string& patterns) {
  if (patterns.empty()) return std::string(description);
  const std::string suffix = "(" + patterns + ")";
  if (description.ends_with(suffix)) return std::string(description);
  if (description.ends_with(')')) {
    // "All files (*.*)" with the patterns "*" does not end with "(*)", so its "(*.*)" is cut off
    // here and the result is "All files (*)".
    if (const std::size_t open = description.rfind('('); open != std::string_view::npos) {
      description = description.substr(0, open);
    }
  }
  description = TrimmedRight(description);
  return description.empty() ? suffix : std::string(description) + " " + suffix;
}

fs::path WithDefaultExtension(fs::path path, const std::string& extension) {
  if (extension.empty() || extension == "*") return path;
  // Any dot in the name counts as an extension: with the default "txt", "run1" becomes "run1.txt"
  // but "run.1" stays.
  if (path.filename().string().find('.') != std::string::npos) return path;
  path += "." + extension;
  return path;
}

// Whether the dialog may close with this path; tells the user why not.
bool Acceptable(const fs::path& path, unsigned flags, bool save, const std::string& caption) {
  // With an error code the file queries return false on failure instead of throwing, so a folder
  // that cannot be examined counts as missing.
  std::error_code error;
  const fs::path folder = path.parent_path();
  if ((flags & ofn::kPathMustExist) && !folder.empty() && !fs::is_directory(folder, error)) {
    User().MessageBox(folder.string() + "\nThe folder does not exist.", caption,
                      mb::kOk | mb::kIconWarning);
    return false;
  }
  if (!save && (flags & ofn::kFileMustExist) && !fs::is_regular_file(path, error)) {
    User().MessageBox(path.string() + "\nThe file does not exist.", caption,
                      mb::kOk | mb::kIconWarning);
    return false;
  }
  if (save && (flags & ofn::kOverwritePrompt) && fs::exists(path, error)) {
    // No is the default button, and any answer but Yes refuses the path.
    return User().MessageBox(path.string() + "\nThe file exists already. Replace it?", caption,
                             mb::kYesNo | mb::kIconWarning | mb::kDefaultButton2) == kIdYes;
  }
  return true;
}

// The folder itself, or the nearest folder above it that exists (a dialog
// would take the missing part for a file name).
std::string ExistingFolder(const std::string& folder) {
  std::error_code error;
  fs::path existing(folder);
  while (!existing.empty() && !fs::is_directory(existing, error)) {
    const fs::path parent = existing.parent_path();
    // A root is its own parent, so the climb must stop here when even the root does not exist; a
    // relative path runs out to empty instead.
    if (parent == existing) break;
    existing = parent;
  }
  return existing.string();
}

bool ChooseFile(FileDialogData& data, bool save) {
  FileRequest request;
  request.save = save;
  request.title = save ? "Save As" : "Open";
  request.filter = QtFilter(data.filter);
  request.folder = ExistingFolder(data.initialFolder);
  request.fileName = data.fileName;
  while (const std::optional<std::string> answer = Dialogs().AskFileName(request)) {
    // The / operator drops the folder when the answer is an absolute path, so a full path stands
    // as given and a bare name joins the folder.
    const fs::path path = WithDefaultExtension(fs::path(request.folder) / *answer, data.defaultExtension);
    if (Acceptable(path, data.flags, save, request.title)) {
      data.fileName = path.string();
      return true;
    }
  }
  return false;
}

}  // namespace

std::string QtFilter(std::string_view filter) {
  const std::vector<std::string_view> parts = Split(filter, '|');
  std::string qt;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    if (!qt.empty()) qt += ";;";
    // A last description without a pattern part is passed on alone, with no parentheses added.
    qt += QtEntry(parts[i], i + 1 < parts.size() ? QtPatterns(parts[i + 1]) : std::string());
  }
  return qt;
}

bool ChooseFileToOpen(FileDialogData& data) { return ChooseFile(data, false); }
bool ChooseFileToSave(FileDialogData& data) { return ChooseFile(data, true); }

}  // namespace zefa::ui
