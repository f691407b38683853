#pragma once
// The text of an experiment document or configuration split into lines, with
// its section headers indexed ("[name]", the first header of a name wins), and
// the check that refuses a damaged or foreign file before its keys are read.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/quantity_ranges.h"

namespace zefa {

// The lines of one section: from the line after its header up to the next
// header or the end of the text.
struct SectionLinesSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

class DocumentText {
 public:
  // Splits into lines as TextLines does; a UTF-8 byte-order mark at the start
  // is dropped.
  explicit DocumentText(std::string text);

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t i) const { return lines_[i]; }
  std::optional<SectionLinesSpan> Find(std::string_view name) const;
  // Every section header in text order, repeated ones too: its line and name.
  struct Header {
    std::size_t line;
    std::string_view name;
  };
  std::vector<Header> Headers() const;
  // The text is empty or its last line ends with a line feed.
  bool EndsWithLineEnd() const { return text_.empty() || text_.back() == '\n'; }

  // The version code of the first line "Version major.minor.build"; -1 when
  // the first line is not such a line.
  int VersionCode() const;

  // Why the text cannot be read as a document of the current layout (or with
  // oldLayout of versions 4 and 5), naming the line ("line 12: ..."); nullopt
  // when it can.
  std::optional<std::string> Check(bool oldLayout = false) const;

 private:
  std::string text_;
  std::vector<std::string_view> lines_;
  std::unordered_map<std::string_view, std::size_t> headers_;  // name -> header line
  std::optional<std::size_t> brokenHeader_;                     // first "[" line without "]"
};

// The text before the first '=' of a key line and the value after it: leading
// blanks skipped, cut at the first ';' unless the key keeps them.
struct KeyLineParts {
  std::string_view key;
  std::string_view value;
  std::string_view rawValue;  // not cut at ';'
};
std::optional<KeyLineParts> SplitKeyLine(std::string_view line);

// The banner that opens a part ("{==== BLOCK D1 - Dipole ====}"), no key line.
inline bool IsBannerLine(std::string_view line) { return line.starts_with('{'); }

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Limits of point numbers read from documents.
inline constexpr int kMinPointCount = static_cast<int>(kPointCountRange.lo);
inline constexpr int kMaxPointCount = static_cast<int>(kPointCountRange.hi);
inline constexpr int kMaxDifferentialPoints = static_cast<int>(kDifferentialPointsRange.hi);

}  // namespace zefa
