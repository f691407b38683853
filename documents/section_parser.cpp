/*
 * Walks a table of sections over a document's text and either only checks the lines or applies
 * them too. ParseSections finds each section, sends wedge profiles to their own check or loader,
 * and passes other key lines to ReadSectionLine, which picks the reader by the section's kind of
 * lines. A fault ends the walk and is returned; a lesser matter, such as an unknown or repeated
 * key, becomes a line in ReadingNotes. The names collected there in sought are what
 * NoteUnreadSections compares with the headers, so it belongs after the parsing.
 */
#include "documents/section_parser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "beamline/wedge_block.h"
#include "documents/block_part_reader.h"
#include "documents/data_section_reader.h"
#include "documents/results_reader.h"
#include "foundation/line_fault.h"
#include "foundation/text_format.h"
#include "platform/system/number_conversion.h"

namespace zefa {

namespace {

// The characters of a refused value the message quotes, and of them those before the refused number.
constexpr std::size_t kQuotedValueLength = 60;
constexpr std::size_t kQuotedBeforeNumber = 20;

// The value as the refusal quotes it: whole when short, else the part around the refused
// number, the cuts marked "...".
std::string QuotedValue(std::string_view value, std::optional<std::size_t> at) {
  if (value.size() <= kQuotedValueLength) return std::string(value);
  // A value of 100 characters refused at 50 is quoted from 30 to 89 with dots on both sides;
  // refused at 10 it is quoted from 0. The value is longer than 60 here, so the subtraction cannot
  // wrap and from stays inside it.
  const std::size_t from = at && *at > kQuotedBeforeNumber ? std::min(*at, value.size()) - kQuotedBeforeNumber : 0;
  const std::string_view part = value.substr(from, kQuotedValueLength);
  return (from > 0 ? "..." : "") + std::string(part) + (from + part.size() < value.size() ? "..." : "");
}

// "line 12: the number 3 of the value of "row1" in [D1_optics] (from -1e+10 to 1e+10) is missing or out of
// range. The line holds "1,2,3e12"."
std::string LineFault(std::size_t line, std::string_view section, std::string_view key, const KeyNumberFault& fault,
                      std::string_view value) {
  value = TrimRight(value);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  return LineFaultTail(static_cast<int>(line + 1), KeyFieldName(section, key, fault.what, fault.range)) +
         " The line holds \"" + QuotedValue(value, fault.at) + "\".";
}

// Reads one line of a section; applies it when `apply`. The fault of the line, if any.
std::optional<std::string> ReadSectionLine(const ConfigSection& section, std::string_view name, std::size_t line,
                                           const KeyLineParts& parts, bool apply, ReadingNotes* notes) {
  std::string_view text = TrimRight(parts.key);
  // For a blank key find_first_not_of gives npos, and the min turns that into an empty name.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // The stamp line of the calculations is read by CalculationsStamp.
  if (section.lines == SectionLines::kCalculations && text == kResultsStampKey) return std::nullopt;
  const auto noteUnread = [&] {
    if (!notes) return;
    notes->lines.push_back(Format("line %zu: \"%.*s\" is no key of [%.*s] and was not read.", line + 1,
                                  static_cast<int>(text.size()), text.data(), static_cast<int>(name.size()),
                                  name.data()));
  };
  const auto noteTaken = [&](std::string_view key, const std::optional<std::string>& taken) {
    if (!notes || !taken) return;
    notes->lines.push_back(Format("line %zu: the value of \"%.*s\" in [%.*s] %s", line + 1, static_cast<int>(key.size()),
                                  key.data(), static_cast<int>(name.size()), name.data(), taken->c_str()));
  };
  if (section.lines == SectionLines::kKeys) {
    const ConfigKey* key = FindLineKey(section, parts.key);
    if (!key) {
      // An unknown key is noted and skipped; it does not refuse the document.
      noteUnread();
      return std::nullopt;
    }
    // Both views must point into the same line, since the column is the distance between their
    // starts.
    const std::size_t column = static_cast<std::size_t>(parts.value.data() - parts.key.data());
    KeyValueRead read = ReadKeyValue(*key, key->keepsSemicolons ? parts.rawValue : parts.value, column);
    if (read.fault) return LineFault(line, name, key->name, *read.fault, parts.value);
    // The change comes back as a call still to be made: it is reached only after the fault check,
    // so a refused value alters nothing, and a checking pass leaves it uncalled.
    if (apply && read.change) read.change();
    noteTaken(key->name, read.taken);
    return std::nullopt;
  }
  if (!StartsWithCount(parts.key)) {
    noteUnread();
    return std::nullopt;
  }
  if (section.lines == SectionLines::kCalculations) {
    ValueReader in = ValueReader::Computed(parts.value);
    const std::vector<double> values = ReadDataValues(in);
    // The reader's own fault is replaced by one that gives the range as a finite number; only its
    // position is kept, for the quote.
    if (in.Fault())
      return LineFault(line, name, TrimRight(parts.key), KeyNumberFault{{}, "a finite number", in.Fault()->at},
                       parts.value);
    // The count of numbers follows the line read, so only a line applied can be judged.
    if (apply) noteTaken(TrimRight(parts.key), ReadCalculationLine(parts, values));
    return std::nullopt;
  }
  const bool oldLayout = section.lines == SectionLines::kOldUserCrossSections;
  ValueReader in(parts.value, UserCrossSectionRanges(oldLayout));
  const std::vector<double> values = ReadUserCrossSectionValues(in, oldLayout);
  // The whole line is read before it is applied, so a fault in its last number leaves the line
  // without effect.
  if (in.Fault()) return LineFault(line, name, TrimRight(parts.key), *in.Fault(), parts.value);
  noteTaken(TrimRight(parts.key), in.Taken());
  if (apply) ApplyUserCrossSectionLine(parts, values, oldLayout);
  return std::nullopt;
}

// Notes a key line whose key an earlier line of the section holds: the later value is in force.
// Keys the table holds several of (a material's components) take one line each.
void NoteRepeatedKey(std::map<std::string_view, std::size_t>& keyLines, const ConfigSection& table,
                     std::string_view section, std::size_t line, const KeyLineParts& parts, ReadingNotes& notes) {
  const ConfigKey* found = FindLineKey(table, parts.key);
  if (!found || std::count_if(table.keys.begin(), table.keys.end(),
                              [found](const ConfigKey& key) { return key.name == found->name; }) > 1)
    return;
  std::string_view key = TrimRight(parts.key);
  key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
  // An existing entry is left alone by emplace, so earlier still holds the previous line for the
  // message. The map's keys are views into the document text, which must outlive the map.
  const auto [earlier, first] = keyLines.emplace(key, line);
  if (first) return;
  notes.lines.push_back(Format("line %zu: \"%.*s\" in [%.*s] repeats line %zu: the later value was taken.", line + 1,
                               static_cast<int>(key.size()), key.data(), static_cast<int>(section.size()),
                               section.data(), earlier->second + 1));
  earlier->second = line;
}

}  // namespace

// Gives the zero-based index of the first line whose trimmed key equals the given one exactly,
// case included.
std::optional<std::size_t> FindKeyLine(const DocumentText& text, const std::string& section, std::string_view key) {
  const std::optional<SectionLinesSpan> span = text.Find(section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->begin; i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (!parts) continue;
    std::string_view name = TrimRight(parts->key);
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    if (name == key) return i;
  }
  return std::nullopt;
}

std::size_t KeyLineIndex(const DocumentText& text, const std::string& section, std::string_view key) {
  if (const std::optional<std::size_t> line = FindKeyLine(text, section, key)) return *line;
  const std::optional<SectionLinesSpan> span = text.Find(section);
  // A key without a line is placed at the start of its section, and at 0 when the section is
  // missing too, so a message can still name a line.
  return span ? span->begin : 0;
}

std::string KeyNote(const DocumentText& text, const std::string& section, std::string_view key,
                    const std::string& what) {
  return Format("line %zu: the value of \"%.*s\" in [%s] %s", KeyLineIndex(text, section, key) + 1,
                static_cast<int>(key.size()), key.data(), section.c_str(), what.c_str());
}

void NoteUnreadSections(const DocumentText& text, ReadingNotes& notes, bool unsought) {
  std::set<std::string_view> seen;
  for (const DocumentText::Header& header : text.Headers()) {
    const std::string name(header.name);
    // The repeat is tested first, so a second header of an unknown section gets one note, not two.
    if (!seen.insert(header.name).second)
      notes.lines.push_back(Format("line %zu: [%s] repeats a section and was not read.", header.line + 1, name.c_str()));
    else if (unsought && !notes.sought.contains(name))
      notes.lines.push_back(Format("line %zu: [%s] is no section of the file and was not read.", header.line + 1,
                                   name.c_str()));
  }
}

std::string ReadingNotesText(const std::vector<std::string>& lines) {
  constexpr std::size_t kMaxNotesTold = 20;
  std::string text;
  for (std::size_t i = 0; i < std::min(lines.size(), kMaxNotesTold); ++i) text += lines[i] + "\n";
  // With 25 notes the text has 20 of them and a last line telling of 5 more.
  if (lines.size() > kMaxNotesTold) text += Format("... and %zu more such lines.\n", lines.size() - kMaxNotesTold);
  return text;
}

bool StartsWithCount(std::string_view key) { return ValueToInt(key) >= 1; }

// Without apply the lines are read but their changes are not made. A fault returns at once and
// lines applied before it stay applied, so a caller that must change all or nothing needs a
// checking pass first. Unknown keys are noted in either kind of pass, so giving the same notes to
// both tells them twice. A section the text lacks is no fault.
SectionsRead ParseSections(const KeyTable& table, const DocumentText& text, bool configOnly, bool apply,
                           std::string_view prefix, ReadingNotes* notes) {
  SectionsRead read;
  for (const ConfigSection& section : table) {
    const std::string name = std::string(prefix) + section.name;
    // Recorded before the search, so a section that the text lacks or that configOnly skips still
    // counts as sought.
    if (notes) notes->sought.insert(name);
    const std::optional<SectionLinesSpan> span = text.Find(name);
    if (!span) continue;
    read.found = true;
    if (configOnly && section.kind == kExperimentSection) continue;
    if (section.entered) section.entered();
    if (section.kind == kCurvedProfileSection || section.kind == kCustomShapeSection) {
      // The lines of a profile are checked only here: with apply set these sections return no
      // fault and go on to the loader.
      if (!apply) {
        if ((read.fault = ProfileSectionFault(text, *span, name))) return read;
        continue;
      }
      BLOCK_Wedge* wedge = section.wedge;
      const bool custom = section.kind == kCustomShapeSection;
      // A wedge whose profile or shape is not internal, or that has no object for it, passes the
      // section over without a note.
      if (apply && wedge && (custom ? wedge->IsShapeInternal() : wedge->IsProfileInternal()) &&
          (custom ? wedge->HasShapeObject() : wedge->HasProfileObject()))
        LoadWedgeProfile(wedge, custom, text, span->begin);
      continue;
    }
    // The map is new for each section, so the same key in two sections is no repeat.
    std::map<std::string_view, std::size_t> keyLines;
    for (std::size_t i = span->begin; i < span->end; ++i) {
      const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
      if (!parts || IsBannerLine(text.Line(i))) continue;
      if ((read.fault = ReadSectionLine(section, name, i, *parts, apply, notes))) return read;
      if (notes && section.lines == SectionLines::kKeys) NoteRepeatedKey(keyLines, section, name, i, *parts, *notes);
    }
  }
  return read;
}

}  // namespace zefa
