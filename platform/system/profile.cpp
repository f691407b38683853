/*
 * Keeps a profile file as a list of lines, each with its own line end, beside a rising list of the
 * indices of its section headers. Lookups go from the section's header line to the key's line and
 * parse that line afresh, so no parsed values can fall out of step with the text. SetString edits
 * or inserts single lines in memory; nothing reaches the disk before Save. The free functions at
 * the end build a ProfileFile for one call each, so every call reads the file again.
 */
#include "platform/system/profile.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <utility>

#include "platform/system/number_conversion.h"
#include "platform/system/text_case.h"
#include "platform/system/file_text.h"

namespace zefa {

namespace {

// The CR matters for a last line that ends in CR without LF: the constructor leaves it in the
// text, and trimming drops it from the value.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The name of a section header line "[name]".
std::optional<std::string_view> SectionNameOf(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  // Without a closing ']' the find gives npos and the rest of the line is the name: "[main" names
  // "main", as "[ main ] x" does.
  return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  // Kept as a position, not a view, so that SetString can keep everything before the value, blanks
  // included.
  std::size_t valueStart;  // position in the line
};

std::optional<KeyLine> KeyLineOf(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // In " Key = 5" the '=' is at 5 and the value starts at 7. When only blanks follow the '=', the
  // value starts right after it, so a new value replaces those blanks.
  const std::size_t valueStart = line.find_first_not_of(" \t", equals + 1);
  return KeyLine{Trim(line.substr(0, equals)), valueStart == std::string_view::npos ? equals + 1 : valueStart};
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Refuses what would read back as something else: a ']' would end the section name early, a '='
// would end the key early, and a leading ';' or '[' would make the line a comment or a header.
bool IsValidEntry(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (section.find(']') != std::string_view::npos) return false;
  const std::string_view name = Trim(key);
  return !name.empty() && name.front() != '[' && name.front() != ';' && name.find('=') == std::string_view::npos;
}

std::string KeyText(std::string_view key, std::string_view value) {
  return std::string(key).append("=").append(value);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  const std::optional<std::string> text = ReadFileText(path_);
  if (!text) {
    std::error_code error;
    // Only a file that is known not to exist counts as an empty profile. If it exists, or the
    // check itself fails, Save must not replace contents that were never read.
    readable_ = !std::filesystem::exists(path_, error) && !error;
    return;
  }
  std::string_view rest = *text;
  // Splits at each LF and remembers the line end: "a=1\r\nb=2" gives "a=1" with "\r\n" and "b=2"
  // with "". Text can then give back an unchanged file byte for byte.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    std::string ending;
    if (end != std::string_view::npos) {
      const bool crlf = line.ends_with('\r');
      if (crlf) line.remove_suffix(1);
      ending = crlf ? "\r\n" : "\n";
    }
    lines_.push_back({std::string(line), ending});
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  // The first line's end stands for the whole file; a file without a line end keeps the default
  // "\n".
  if (!lines_.empty() && !lines_.front().ending.empty()) newline_ = lines_.front().ending;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (SectionNameOf(lines_[i].text)) headers_.push_back(i);
}

void ProfileFile::Clear() {
  lines_.clear();
  // The header indices point into lines_, so both must be emptied together.
  headers_.clear();
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
  section = Trim(section);
  for (const std::size_t header : headers_) {
    // The dereference relies on headers_ holding only lines that parse as headers, which the
    // constructor and InsertLine see to.
    if (EqualsIgnoringCase(*SectionNameOf(lines_[header].text), section)) return header;
  }
  return std::nullopt;
}

// The section runs up to the next header or the end of the lines: with headers at 0 and 4 among 9
// lines, the end is 4 for header 0 and 9 for header 4.
std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  const auto next = std::upper_bound(headers_.begin(), headers_.end(), header);
  return next == headers_.end() ? lines_.size() : *next;
}

std::optional<std::size_t> ProfileFile::FindKey(std::size_t header, std::string_view key) const {
  key = Trim(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::optional<KeyLine> line = KeyLineOf(lines_[i].text);
    if (line && EqualsIgnoringCase(line->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  const std::optional<std::size_t> index = FindKey(*header, key);
  if (!index) return std::nullopt;
  const std::string_view line = lines_[*index].text;
  return std::string(Trim(line.substr(KeyLineOf(line)->valueStart)));
}

std::optional<int> ProfileFile::LineOf(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  const std::optional<std::size_t> index = FindKey(*header, key);
  if (!index) return std::nullopt;
  return static_cast<int>(*index) + 1;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t maxLength) const {
  std::string value = Find(section, key).value_or(std::string(defaultValue));
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = Find(section, key);
  if (!value || value->empty()) return defaultValue;
  // strtol stops at the range of long, which may be wider than int, so "99999999999" becomes
  // INT_MAX here instead of wrapping in the cast.
  return static_cast<int>(std::clamp<long>(TextToLong(*value), INT_MIN, INT_MAX));
}

void ProfileFile::InsertLine(std::size_t position, std::string text) {
  // A last line without a line end gets one first, or the new text would run on in the same line.
  if (position > 0 && lines_[position - 1].ending.empty()) lines_[position - 1].ending = newline_;
  const bool header = SectionNameOf(text).has_value();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), Line{std::move(text), newline_});
  // Headers at or after the position move down by one before a new header takes its place among
  // them, which keeps the list rising: with headers 0 and 3, a key inserted at 3 gives 0 and 4, a
  // header inserted there 0, 3 and 4.
  const auto later = std::lower_bound(headers_.begin(), headers_.end(), position);
  for (auto shifted = later; shifted != headers_.end(); ++shifted) ++*shifted;
  if (header) headers_.insert(later, position);
}

bool ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsValidEntry(section, key, value)) return false;
  const std::optional<std::size_t> header = FindSection(section);
  if (!header) {
    // Sets the new section off with an empty line unless the text is empty or already ends in a
    // blank one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) InsertLine(lines_.size(), "");
    InsertLine(lines_.size(), std::string("[").append(section).append("]"));
    InsertLine(lines_.size(), KeyText(key, value));
    return true;
  }
  if (const std::optional<std::size_t> index = FindKey(*header, key)) {
    std::string& text = lines_[*index].text;
    // Setting "12" in " Key = 5" gives " Key = 12": the spelling and spacing before the value
    // stay, while everything after it, a trailing comment too, goes.
    text = text.substr(0, KeyLineOf(text)->valueStart) + std::string(value);
    return true;
  }
  // Starts at the header, so a section without keys gets the new one right below it. Blank lines
  // and comments after the last key stay below the new key: with keys at 1 and 2 and a blank line
  // at 3, it goes in at 3.
  std::size_t after = *header;
  const std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    if (KeyLineOf(lines_[i].text)) after = i;
  }
  InsertLine(after + 1, KeyText(key, value));
  return true;
}

std::string ProfileFile::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.ending;
  return text;
}

bool ProfileFile::Save() const { return readable_ && WriteFileAtomically(path_, Text()); }

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& fileName,
                                    std::size_t maxLength) {
  return ProfileFile(fileName).GetString(section, key, defaultValue, maxLength);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& fileName) {
  return ProfileFile(fileName).GetInt(section, key, defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& fileName) {
  ProfileFile profile(fileName);
  // A refused entry ends here, before Save, and leaves the file alone.
  return profile.SetString(section, key, value) && profile.Save();
}

}  // namespace zefa
