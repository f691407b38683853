#include "documents/document_text.h"

#include "foundation/line_fault.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "documents/block_key_table.h"
#include "documents/document_key.h"
#include "documents/main_key_table.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

constexpr int kFirstOldMajor = 4;
constexpr int kFirstCurrentMajor = 6;
constexpr int kMaxDifferentialCrossSections = 9999;

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Sections whose lines are data rather than key lines.
bool HoldsDataLines(std::string_view name) {
  return name.ends_with("CurvedProfile") || name.ends_with("CustomShape") || name.starts_with("DiffCS");
}

// A count the reader bounds: the key in sections whose name matches.
struct CountLimit {
  std::string_view section;  // a name, or "*_General" for every block's General section
  std::string_view key;
  int min;
  int max;
};

constexpr CountLimit kCountLimits[] = {
    {"options", "NP simple", kMinPointCount, kMaxPointCount},
    {"options", "NP charge states", kMinPointCount, kMaxPointCount},
    {"options", "NP wedge", kMinPointCount, kMaxPointCount},
    {"sec_reactions", "NP sec.reactions", kMinPointCount, kMaxPointCount},
    {"evaporation", "NP evaporation", kMinPointCount, kMaxPointCount},
    {"sec_target", "NP2", kMinPointCount, kMaxPointCount},
    {"cs_file", "UserDiffCS", 0, kMaxDifferentialCrossSections},
    {"*_General", "ThirdOrder", 0, kMaxHighOrderLines},
    {"DiffCS*", "NofPoints", 0, kMaxDifferentialPoints},
};

// The number the text starts with (NaN when it starts with none), as the range check reads it.
double ReadNumberPrefix(std::string_view text) {
  const std::vector<double> numbers = ValueNumbers(text);
  return numbers.empty() ? std::nan("") : numbers.front();
}

bool SectionMatches(std::string_view pattern, std::string_view name) {
  if (pattern.starts_with('*')) return name.ends_with(pattern.substr(1));
  if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == name;
}

}  // namespace

DocumentText::DocumentText(std::string text) : text_(std::move(text)) {
  std::string_view rest = text_;
  if (rest.starts_with(kUtf8ByteOrderMark)) rest.remove_prefix(kUtf8ByteOrderMark.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    if (!line.starts_with('[')) continue;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
      if (!brokenHeader_) brokenHeader_ = i;
      continue;
    }
    headers_.emplace(line.substr(1, close - 1), i);
  }
}

std::optional<SectionLinesSpan> DocumentText::Find(std::string_view name) const {
  const auto found = headers_.find(name);
  if (found == headers_.end()) return std::nullopt;
  SectionLinesSpan span{found->second + 1, found->second + 1, true};
  while (span.end < lines_.size() && !lines_[span.end].starts_with('[')) ++span.end;
  span.reachesEnd = span.end >= lines_.size();
  return span;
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
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
        return Format("line %zu: not a text line (control character)", i + 1);
    if (brokenHeader_ == i) return Format("line %zu: section header without ']'", i + 1);
    if (line.starts_with('[')) {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    if (section.empty() || IsBlank(line) || HoldsDataLines(section)) continue;
    const std::optional<KeyLineParts> parts = SplitKeyLine(line);
    if (!parts) return Format("line %zu: a line of [%.*s] without '='", i + 1, static_cast<int>(section.size()),
                              section.data());
    for (const CountLimit& limit : kCountLimits) {
      if (!SectionMatches(limit.section, section) || parts->key.find(limit.key) == std::string_view::npos) continue;
      const int value = ValueToInt(parts->value);
      const QuantityRange range{static_cast<double>(limit.min), static_cast<double>(limit.max), true, true, "", true};
      if (value < limit.min || value > limit.max || !range.Contains(ReadNumberPrefix(parts->value)))
        return LineFaultTail(static_cast<int>(i + 1),
                             KeyFieldName(section, limit.key, {}, "a whole number " + range.Describe()));
    }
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
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  parts.rawValue = value;
  parts.value = value.substr(0, value.find(';'));
  return parts;
}

}  // namespace zefa
