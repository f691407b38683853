/*
 * Writes the angular tables of the user cross sections as numbered sections "DiffCS0000",
 * "DiffCS0001" and so on, and reads them back into the entries of gUserCrossSections. Reading and
 * checking share ParseSection, which fills a DifferentialSection without touching any entry, so a
 * document can be checked before it is applied. ReadSection then builds a DifCcross from the
 * result and attaches it to the entry the section names. The entries must exist by then, since a
 * section refers to its entry by index.
 */
#include "documents/differential_sections.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/constants.h"
#include "foundation/differential_cross_section.h"
#include "foundation/document_range.h"
#include "foundation/line_fault.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "numerics/distribution2.h"
#include "documents/document_key.h"
#include "documents/document_text.h"
#include "documents/value_reader.h"

namespace zefa {

namespace {

// In degrees, the upper end of the range of a point's angle.
constexpr double kLargestAngle = 180;
// Both the size of the header arrays and the distance from a section's first line to where its
// points may start.
constexpr int kHeaderLines = 5;

// The value after the '=' of the line; nullopt without one.
std::optional<std::string_view> ValueOf(std::string_view line) {
  // The first '=' ends the key, so a file name or comment may itself contain '='. Blanks after it
  // are kept and only trailing ones are cut.
  const std::size_t equal = line.find('=');
  if (equal == std::string_view::npos) return std::nullopt;
  return TrimRight(line.substr(equal + 1));
}

// A text value as written: blanks alone (one is written for an empty text) are the empty text,
// any other value is kept with its leading blanks (a comment read after its '!').
std::string TextOf(std::string_view value) {
  return value.find_first_not_of(' ') == std::string_view::npos ? std::string() : std::string(value);
}

// "%-7g", or with all the digits the value needs to read back unchanged.
std::string PointNumber(double value) {
  // Six significant digits are kept when they give the same double: 0.25 stays "0.25", while 1/3
  // would come back as 0.333333 and is written with 17 digits, enough for any finite double. The
  // blanks that pad to the width do not disturb strtod.
  std::string text = Format("%-7g", value);
  if (std::strtod(text.c_str(), nullptr) != value) text = Format("%-7.17g", value);
  return text;
}

// A section as it reads: the entry, texts, excitation interval and points.
struct DifferentialSection {
  // Index from 0 in the list of user cross sections, not the number in the section's name.
  int entry = 0;
  std::string file;
  std::string comment;
  double ex1 = 0;
  double ex2 = 0;
  std::vector<std::pair<double, double>> points;
  std::optional<std::string> taken;  // what was taken for a number the section lacks
};

// "line 7: the number 2 of the value of "Ex12" in [DiffCS0000] (from 0 MeV) is missing or out of range."
std::string SectionFault(std::size_t line, std::string_view name, std::string_view key, const KeyNumberFault& fault) {
  // Line indexes count from 0 in the document and from 1 in messages.
  return LineFaultTail(static_cast<int>(line + 1), KeyFieldName(name, key, fault.what, fault.range));
}

// Reads the section's five header lines and its points, every number through the value
// reader; the fault of the first line that cannot be read.
std::optional<std::string> ParseSection(const DocumentText& document, std::string_view name, std::size_t begin,
                                        std::size_t end, DifferentialSection& section) {
  // The header lines are taken by position, in the order FormatDifferentialCrossSections writes
  // them; these names only serve the fault messages. A new header line has to be added in both
  // places and in kHeaderLines.
  static const char* const kHeaderKeys[kHeaderLines] = {"CorrelatedTo", "Filename", "Comment", "Ex12", "NofPoints"};
  std::optional<std::string_view> values[kHeaderLines];
  for (int i = 0; i < kHeaderLines; ++i) {
    const std::size_t line = begin + static_cast<std::size_t>(i);
    if (line >= end || !(values[i] = ValueOf(document.Line(line))))
      return SectionFault(std::min(line, end - 1), name, kHeaderKeys[i], KeyNumberFault{});
  }
  // Only the form and range of the number are checked here; whether the list has such an entry is
  // found out when ReadSection attaches the table.
  ValueReader entry(*values[0], {QuantityRange{0, kDocumentWholeNumberRange.hi, true, true, "", true}});
  section.entry = entry.Whole();
  entry.End();
  if (entry.Fault()) return SectionFault(begin, name, kHeaderKeys[0], *entry.Fault());
  section.file = TextOf(*values[1]);
  section.comment = TextOf(*values[2]);
  ValueReader excitation(*values[3], {kProductExcitationRange, kProductExcitationRange});
  section.ex1 = excitation.Number(' ');
  // This has to be asked after the first number is taken and before the second, which would
  // otherwise be a fault. "Ex12 = 5" gives the interval 5 and 0, with ex2 keeping its initial
  // value.
  if (excitation.AtEnd())
    section.taken = Format("line %zu: the value of \"Ex12\" in [%.*s] holds one number: 0 was taken as its second.",
                           begin + 4, static_cast<int>(name.size()), name.data());
  else
    section.ex2 = excitation.Number(' ');
  excitation.End();
  if (excitation.Fault()) return SectionFault(begin + 3, name, kHeaderKeys[3], *excitation.Fault());
  // A table needs at least two points.
  ValueReader count(*values[4], {QuantityRange{2, kMaxDifferentialPoints, true, true, "", true}});
  const int announced = count.Whole();
  count.End();
  if (count.Fault()) return SectionFault(begin + 4, name, kHeaderKeys[4], *count.Fault());
  // Blank and banner lines between the points are passed over. Their indexes in the document are
  // kept so that a faulty point is reported at its true line.
  std::vector<std::size_t> lines;
  for (std::size_t line = begin + kHeaderLines; line < end; ++line)
    if (!IsBannerLine(document.Line(line)) && document.Line(line).find_first_not_of(" \t") != std::string_view::npos)
      lines.push_back(line);
  // Fewer lines than announced is a fault of the count; lines beyond the announced number are not
  // read.
  if (lines.size() < static_cast<std::size_t>(announced))
    return SectionFault(begin + 4, name, kHeaderKeys[4],
                        KeyNumberFault{{}, Format("as many points as the %zu lines that follow", lines.size())});
  // The line before the section's first one is its "[DiffCS...]" heading, which names the table in
  // the report.
  if (announced > kMaxAngularPoints) ReportIgnoredAngularPoints(std::string(document.Line(begin - 1)), announced);
  const int m = std::min(announced, kMaxAngularPoints);
  section.points.resize(static_cast<std::size_t>(m));
  const QuantityRange angle{0, kLargestAngle, true, true, "deg"};
  // Every announced point is read, also those past the first m that are not stored, so a bad
  // number there still makes the section faulty.
  for (int i = 0; i < announced; ++i) {
    const std::size_t line = lines[static_cast<std::size_t>(i)];
    ValueReader point(document.Line(line), {angle, kNonNegativeRange});
    const double a = point.Number(' ');
    const double value = point.Number(' ');
    point.End();
    if (point.Fault()) return SectionFault(line, name, Format("point %d", i + 1), *point.Fault());
    if (i < m) section.points[static_cast<std::size_t>(i)] = {a, value};
  }
  return std::nullopt;
}

// Attaches the section's table to its entry, noting what was taken for a number it lacks; why it
// attached to none, or nullopt.
std::optional<std::string> ReadSection(const DocumentText& document, std::string_view name, std::size_t begin,
                                       std::size_t end, std::vector<std::string>& notes) {
  // The caller must have made sure that gUserCrossSections is not null. A section with a fault
  // returns before anything is attached or noted.
  DifferentialSection section;
  if (std::optional<std::string> fault = ParseSection(document, name, begin, end, section)) return fault;
  // Noted before attaching, so the note stays even when the entry then refuses the table.
  if (section.taken) notes.push_back(*section.taken);
  DifCcross differential;
  differential.SetFileName(section.file);
  differential.SetComment(section.comment);
  differential.SetExcitationInterval(section.ex1, section.ex2);
  differential.SetAngularTable(section.points);
  // 1 means attached. Of the two messages below, the first gives the line of the section's heading
  // (begin counts from 0, so it equals the heading's number from 1), the second the line of
  // "CorrelatedTo".
  switch (gUserCrossSections->SetDifferentialAt(section.entry, &differential)) {
    case 1:
      return std::nullopt;
    case CSfile::kTotalOutOfRange:
      return Format("line %zu: [%.*s] gives a total cross section outside %s: it is not attached.", begin,
                    static_cast<int>(name.size()), name.data(), kUserCrossSectionRange.Describe().c_str());
    default:
      return Format("line %zu: [%.*s] names entry %d, but the file has %d user cross sections: it is not attached.",
                    begin + 1, static_cast<int>(name.size()), name.data(), section.entry,
                    gUserCrossSections->Count());
  }
}

}  // namespace

std::string FormatDifferentialCrossSections() {
  std::string out;
  CSfile* u = gUserCrossSections;
  if (!u) return out;
  // e runs over all entries while k counts only the sections written, so the names have no gaps:
  // tables at entries 0 and 3 become DiffCS0000 with CorrelatedTo=0 and DiffCS0001 with
  // CorrelatedTo=3. The readers rely on this, as they look for the numbers from 0 up to the count.
  for (int e = 0, k = 0; e < u->Count(); ++e) {
    DifCcross* differential = u->GetEntryType(e) == 2 ? u->GetDifferential(e) : nullptr;
    distribution2* table = differential ? differential->GetOmegaDistribution() : nullptr;
    if (!table) continue;
    // An empty file name or comment is written as one blank, which TextOf turns back into an empty
    // text.
    const std::string file = differential->GetFilePath(false);
    out += Format("\n[DiffCS%04d]\nCorrelatedTo=%d\nFilename=%s\nComment=%s\n", k++, e,
                  file.empty() ? " " : file.c_str(),
                  differential->GetComment().empty() ? " " : differential->GetComment().c_str());
    out += Format("Ex12 = %s %s\nNofPoints  = %d\n", ExactNumberText("%.3f", differential->GetExLow()).c_str(),
                  ExactNumberText("%.3f", differential->GetExHigh()).c_str(), table->GetN() + 1);
    // GetN() is the index of the last point, hence the inclusive bound here and the + 1 in
    // "NofPoints".
    for (int i = 0; i <= table->GetN(); ++i)
      out += PointNumber(table->GetXAt(i)) + " " + PointNumber(table->GetValue(i)) + "\n";
  }
  return out;
}

// Returns how many tables were attached, 0 without a list of user cross sections. A failing
// section adds its reason to the notes and the next ones are still read; a missing section is
// passed over, and ReadDifferentialSections notes it.
int ReadDifferentialCrossSections(const DocumentText& document, int count, std::vector<std::string>& notes) {
  if (!gUserCrossSections) return 0;
  int attached = 0;
  for (int i = 0; i < count; ++i) {
    const std::string name = Format("DiffCS%04d", i);
    if (const std::optional<SectionLinesSpan> span = document.Find(name)) {
      if (std::optional<std::string> why = ReadSection(document, name, span->begin, span->end, notes))
        notes.push_back(std::move(*why));
      else
        ++attached;
    }
  }
  return attached;
}

// Stops at the first fault in the order of the section numbers and attaches nothing. A missing
// section or a single number in "Ex12" is no fault here, and neither is an entry the list does not
// have, which only attaching reveals.
std::optional<std::string> DifferentialSectionsFault(const DocumentText& document, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = Format("DiffCS%04d", i);
    DifferentialSection section;
    if (const std::optional<SectionLinesSpan> span = document.Find(name))
      if (std::optional<std::string> fault = ParseSection(document, name, span->begin, span->end, section)) return fault;
  }
  return std::nullopt;
}

}  // namespace zefa
