#pragma once
// Profile (INI) files with the Windows profile semantics the settings files
// rely on. Section and key names match without regard to letter case and
// blanks around them; the first matching section, and in it the first matching
// key, wins. Values are raw text: everything after the '=' with the blanks
// around it (and a CR of a CR LF line end) dropped, comments included. Lines
// starting with ';' and lines without '=' are not keys. Writing changes only
// the line of the key (or adds one) and keeps the rest of the text as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zefa {

class ProfileFile {
 public:
  // Reads the file. A missing file gives an empty profile that Save creates;
  // a file that exists but cannot be read gives one that Save refuses to write.
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }
  // False for a file that exists but cannot be read (a folder, a pipe, no permission, too large).
  bool IsReadable() const { return readable_; }

  // The value of the key; nullopt when the section or the key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The line of the key, counted from 1; nullopt when the section or the key is missing.
  std::optional<int> LineOf(std::string_view section, std::string_view key) const;
  // The value, or the default when the key is missing; cut to maxLength characters.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        std::size_t maxLength = std::string::npos) const;
  // The value's leading integer (with its sign; 0 when it has none), the
  // default when the key is missing or its value empty.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Sets the value of the key. A missing key is added after the last key of
  // its section, a missing section at the end of the text. False, with nothing
  // changed, for text that would break the lines: a line break anywhere, a key
  // that is empty, holds '=' or starts with '[' or ';', a section holding ']'.
  bool SetString(std::string_view section, std::string_view key, std::string_view value);

  // Writes the text through a temporary file and a rename; false when the file
  // cannot be written or could not be read.
  bool Save() const;
  // The text as Save writes it.
  std::string Text() const;
  // Drops every line: the next Save writes only what is set afterwards.
  void Clear();

 private:
  struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\r\n", "\n", or "" for a last line without one
  };

  std::optional<std::size_t> FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
  void InsertLine(std::size_t position, std::string text);

  std::string path_;
  bool readable_ = true;
  std::vector<Line> lines_;
  std::vector<std::size_t> headers_;  // indices of the section header lines, rising
  std::string newline_ = "\n";  // line end of added lines: the file's own
};

// The profile functions of the settings files, one file access per call.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& fileName,
                                    std::size_t maxLength = std::string::npos);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& fileName);
// False when the value could not be stored (see ProfileFile::SetString and Save).
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& fileName);

}  // namespace zefa
