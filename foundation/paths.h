#pragma once
// Splitting and joining of file paths. The separator is '/'; paths that come
// from files written on Windows are turned to it with NativeSeparators (done
// by MakeAbsolutePath for every path it is given).

#include <string>
#include <string_view>

namespace zefa {

// The path with every '\' turned into '/'.
std::string NativeSeparators(std::string path);

// directory + '/' + name, without doubling a '/' the directory ends with;
// the name alone when the directory is empty.
std::string JoinPath(std::string_view directory, std::string_view name);

// A path is absolute when it starts with '/' or with a drive ("C:").
bool IsAbsolutePath(std::string_view path);

// The path made absolute (against the current folder) and lexically normal:
// "." and "dir/.." parts and doubled separators removed, links kept.
std::string NormalPath(std::string_view path);

// Turns the path to native separators; a relative path gets the directory put
// in front. Then the first newline of the path is removed unless it is its
// first character. Returns the position of the removed newline, -1 when none.
int MakeAbsolutePath(std::string& path, std::string_view directory);

// Removes a leading directory + '/' from the path (names compare exactly, as
// the file system does). Returns the number of characters removed, or -1 with
// the path unchanged when it does not start with them.
int MakeRelativePath(std::string& path, std::string_view directory);

// Removes the text from the last '.' on when that '.' is not the first
// character and lies in the last path element. Returns the old length, or 0
// when nothing was removed.
int RemoveExtension(std::string& path);

// The path without everything up to and including its last '/' (unless that
// is the first character) and, unless withExtension, without the text from
// its last '.' on (unless that is the first character left).
std::string ExtractFileName(std::string_view path, bool withExtension);

// The text before the last '/', empty when there is none or it is the first character.
std::string DirectoryPart(std::string_view path);

// The text after the last '.' (the whole path when there is none); empty when
// it is longer than kMaxExtensionLength characters.
inline constexpr std::size_t kMaxExtensionLength = 29;
std::string GetExtension(std::string_view path);

// The path of a file that a document names, kept inside the folder: a
// relative name is put in the folder with "." and ".." resolved; an absolute
// name inside the folder stays; any other name (absolute elsewhere, or one
// whose ".." would climb out) is taken as its file name in the folder.
// Empty when the name holds no usable file name.
std::string PathInsideFolder(std::string_view name, std::string_view folder);
// The same place named relative to the folder, as a document keeps it.
std::string NameInsideFolder(std::string_view name, std::string_view folder);
// The file a kept name stands for: a path from '/' (the user's own choice) as
// it stands, any other name inside the folder as PathInsideFolder puts it.
std::string KeptNamePath(std::string_view name, std::string_view folder);

// Copies the text before the path's last '/' into the path table's last
// used directory (gLastDirectory); a path without '/' leaves it unchanged.
void StoreLastDirectory(std::string_view path);

}  // namespace zefa
