/*
 * Handles paths as text with '/' as separator: joining, splitting, making them absolute or
 * relative, and fitting names into a folder. Most functions look only at the characters;
 * NormalPath also needs the current directory. PathInsideFolder and NameInsideFolder share
 * PlaceInsideFolder, and KeptNamePath builds on the former. StoreLastDirectory writes the shared
 * gLastDirectory.
 */
#include "foundation/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "settings/program_paths.h"

namespace zefa {

std::string NativeSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // An empty directory adds no slash, since that would turn a relative name into an absolute path.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return true;
  // A drive letter counts as absolute too, so "C:/data" is not joined to a directory.
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

int MakeAbsolutePath(std::string& path, std::string_view directory) {
  path = NativeSeparators(std::move(path));
  if (!IsAbsolutePath(path)) path = JoinPath(directory, path);
  // A newline left in the path, as from a line of a file, is removed and its index returned; -1
  // means that nothing was removed.
  const std::size_t newline = path.find('\n');
  if (newline == std::string::npos || newline == 0) return -1;
  path.erase(newline, 1);
  return static_cast<int>(newline);
}

int MakeRelativePath(std::string& path, std::string_view directory) {
  // Joining with an empty name ends the prefix in a slash, so "/data" does not match
  // "/database/x".
  const std::string prefix = JoinPath(directory, "");
  if (prefix.empty() || !path.starts_with(prefix)) return -1;
  path.erase(0, prefix.size());
  return static_cast<int>(prefix.size());
}

int RemoveExtension(std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot at the very start is part of the name, and a dot before the last slash belongs to a
  // directory: "/a.b/c" stays whole and gives 0.
  if (dot == std::string::npos || dot == 0) return 0;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash >= dot) return 0;
  const int oldLength = static_cast<int>(path.size());
  path.erase(dot);
  return oldLength;
}

std::string ExtractFileName(std::string_view path, bool withExtension) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos && slash > 0) path.remove_prefix(slash + 1);
  if (!withExtension) {
    const std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  }
  return std::string(path);
}

std::string DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return {};
  return std::string(path.substr(0, slash));
}

std::string GetExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  if (extension.size() > kMaxExtensionLength) return {};
  return std::string(extension);
}

std::string NormalPath(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(std::string(path)), error);
  // When no absolute path can be formed, the given path is normalised as it stands.
  return (error ? fs::path(std::string(path)) : absolute).lexically_normal().string();
}

namespace {

// Where PathInsideFolder puts the name, relative to the normalised folder; empty when nowhere.
std::filesystem::path PlaceInsideFolder(std::string_view name, const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  const std::string native = NativeSeparators(std::string(name));
  // Normalising first resolves inner ".." steps, so that "sub/../../x" shows where it really
  // leads.
  const fs::path candidate =
      (IsAbsolutePath(native) ? fs::path(native) : base / fs::path(native)).lexically_normal();
  const fs::path inside = candidate.lexically_relative(base);
  // A relative path that starts with ".." lies outside the folder, and "." is the folder itself.
  // Then only the file name is kept: "../other/a.txt" becomes "a.txt".
  if (!inside.empty() && *inside.begin() != ".." && inside != ".") return inside;
  const fs::path fileName = fs::path(native).filename();
  if (fileName.empty() || fileName == "." || fileName == "..") return {};
  return fileName;
}

}  // namespace

std::string PathInsideFolder(std::string_view name, std::string_view folder) {
  const std::filesystem::path base = std::filesystem::path(std::string(folder)).lexically_normal();
  const std::filesystem::path inside = PlaceInsideFolder(name, base);
  return inside.empty() ? std::string() : (base / inside).string();
}

std::string NameInsideFolder(std::string_view name, std::string_view folder) {
  return PlaceInsideFolder(name, std::filesystem::path(std::string(folder)).lexically_normal()).string();
}

std::string KeptNamePath(std::string_view name, std::string_view folder) {
  const std::string native = NativeSeparators(std::string(name));
  // A name starting with '/' is returned where it points, while others, drive-letter paths
  // included, are placed inside the folder.
  return native.starts_with('/') ? native : PathInsideFolder(native, folder);
}

void StoreLastDirectory(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A bare file name leaves the remembered directory unchanged.
  if (slash == std::string_view::npos) return;
  gLastDirectory = slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

}  // namespace zefa
