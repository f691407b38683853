/*
 * Splits a document's text into lines once, indexes its section headers and answers lookups from
 * that index. Lines and header names are views into the text the object owns, so they must not
 * outlive it. Check walks the lines in order, carrying the name of the section it is in, and
 * returns the first fault it meets; it judges the first line before that walk and the presence of
 * [general] after it.
 */
#include "documents/document_text.h"

#include "foundation/line_fault.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "documents/document_key.h"
#include "documents/value_reader.h"
#include "documents/main_key_table.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

constexpr int kFirstOldMajor = 4;
constexpr int kFirstCurrentMajor = 6;

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Sections whose lines are data rather than key lines.
bool HoldsDataLines(std::string_view name) {
  return name.ends_with("CurvedProfile") || name.ends_with("CustomShape") || name.starts_with("DiffCS");
}

// The count of the points of a user differential cross section, the one number
// of its data section read before the data.
std::optional<std::string> CheckPointCount(std::string_view section, std::string_view line, std::size_t index) {
  if (!section.starts_with("DiffCS")) return std::nullopt;
  const std::optional<KeyLineParts> parts = SplitKeyLine(line);
  if (!parts || TrimRight(parts->key) != "NofPoints") return std::nullopt;
  ValueReader in(parts->value, {kDifferentialPointsRange});
  in.Number();
  in.End();
  if (!in.Fault()) return std::nullopt;
  return LineFaultTail(static_cast<int>(index + 1), KeyFieldName(section, "NofPoints", {}, in.Fault()->range));
}

}  // namespace

DocumentText::DocumentText(std::string text) : text_(std::move(text)) {
  std::string_view rest = text_;
  // Left in place, the mark would stand before "Version " and VersionCode would give -1.
  if (rest.starts_with(kUtf8ByteOrderMark)) rest.remove_prefix(kUtf8ByteOrderMark.size());
  lines_ = TextLines(rest);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    if (!line.starts_with('[')) continue;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
      // The first broken header is enough, because Check returns at it.
      if (!brokenHeader_) brokenHeader_ = i;
      continue;
    }
    headers_.emplace(line.substr(1, close - 1), i);
  }
}

std::optional<SectionLinesSpan> DocumentText::Find(std::string_view name) const {
  const auto found = headers_.find(name);
  if (found == headers_.end()) return std::nullopt;
  // With a header at index 4 and the next at 7 the span is 5 to 7, end excluded; a header directly
  // followed by another gives an empty span.
  SectionLinesSpan span{found->second + 1, found->second + 1};
  while (span.end < lines_.size() && !lines_[span.end].starts_with('[')) ++span.end;
  return span;
}

std::vector<DocumentText::Header> DocumentText::Headers() const {
  std::vector<Header> headers;
  // Goes through the lines again because headers_ holds one entry per name and has no order.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    const std::size_t close = line.find(']');
    if (line.starts_with('[') && close != std::string_view::npos) headers.push_back({i, line.substr(1, close - 1)});
  }
  return headers;
}

int DocumentText::VersionCode() const {
  constexpr std::string_view kPrefix = "Version ";
  if (lines_.empty() || !lines_[0].starts_with(kPrefix)) return -1;
  VersionNumber version;
  version.Parse(lines_[0].substr(kPrefix.size()));
  return version.Code();
}

std::optional<std::string> DocumentText::Check(bool oldLayout) const {
  const int code = VersionCode();
  if (code < 0) return std::string("line 1: not an experiment or configuration file (no \"Version\" line)");
  const int major = code / 100000;
  if (!oldLayout && major < kFirstCurrentMajor) return std::string("line 1: a version older than 6 needs the converter");
  if (oldLayout && (major < kFirstOldMajor || major >= kFirstCurrentMajor))
    return Format("line 1: version %d is not of the old layout (4 or 5)", major);
  std::string_view section;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    if (!IsTextLine(line)) return Format("line %zu: not a text line (control character)", i + 1);
    if (brokenHeader_ == i) return Format("line %zu: section header without ']'", i + 1);
    if (line.starts_with('[')) {
      // A header without ']' has already returned above, so find cannot give npos here.
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    // Has to come before the skip of data lines below, which would pass over the count.
    if (std::optional<std::string> fault = CheckPointCount(section, line, i)) return fault;
    // The section name is still empty for the lines before the first header, the version line
    // among them.
    if (section.empty() || IsBlank(line) || HoldsDataLines(section)) continue;
    const std::optional<KeyLineParts> parts = SplitKeyLine(line);
    if (!parts) return Format("line %zu: a line of [%.*s] without '='", i + 1, static_cast<int>(section.size()),
                              section.data());
    // The length of the value counts the blocks, without trailing blanks and anything from ';' on.
    if (section == "general" && parts->key.find("BlockStructure") != std::string_view::npos &&
        TrimRight(parts->value).size() > kMaxBlockStructureLength)
      return Format("line %zu: more than %zu blocks", i + 1, kMaxBlockStructureLength);
  }
  if (!Find("general")) return std::string("no [general] section: not an experiment or configuration file");
  return std::nullopt;
}

std::optional<KeyLineParts> SplitKeyLine(std::string_view line) {
  const std::size_t equal = line.find('=');
  if (equal == std::string_view::npos) return std::nullopt;
  KeyLineParts parts;
  parts.key = line.substr(0, equal);
  std::string_view value = line.substr(equal + 1);
  const std::size_t start = value.find_first_not_of(' ');
  // substr with npos would throw, so a value of blanks only becomes an empty view.
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  parts.rawValue = value;
  // "Gap = 5 ; mm" gives the key "Gap ", the value "5 " and the raw value "5 ; mm": trailing
  // blanks stay, and callers trim them where they matter.
  parts.value = value.substr(0, value.find(';'));
  return parts;
}

}  // namespace zefa
