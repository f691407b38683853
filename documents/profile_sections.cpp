/*
 * Checks the lines of one wedge profile section and returns the message for the first fault found,
 * or nothing when the section reads. One pass over the span parses the point count and then the
 * point lines, ticking off each index in a vector sized by that count, and a last loop looks for
 * indexes left unticked. Nothing of what is read is kept, so the check can run before a document
 * is applied.
 */
#include "documents/profile_sections.h"

#include <vector>

#include "beamline/degrader_profile.h"
#include "documents/value_reader.h"
#include "foundation/line_fault.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr std::size_t kCountLine = 5;  // the header line holding the point count

// "line 9: the number 3 of the point line "4" in [W1_CurvedProfile] (...) is missing or out of range."
std::string ProfileLineFault(std::size_t line, std::string_view name, std::string_view what,
                             const KeyNumberFault& fault) {
  std::string field = Format("%.*s in [%.*s]", static_cast<int>(what.size()), what.data(), static_cast<int>(name.size()),
                             name.data());
  if (!fault.what.empty()) field = fault.what + " of the " + field;
  if (!fault.range.empty()) field += " (" + fault.range + ")";
  return LineFaultTail(static_cast<int>(line + 1), field);
}

}  // namespace

std::optional<std::string> ProfileSectionFault(const DocumentText& text, const SectionLinesSpan& span,
                                               std::string_view name) {
  const QuantityRange count{CurvedProfileBase::kMinPoints, CurvedProfileBase::kMaxPoints, true, true, "", true};
  std::size_t header = 0;
  int points = -1;
  std::vector<bool> seen;
  std::size_t countLine = span.begin;
  for (std::size_t i = span.begin; i < span.end; ++i) {
    const std::string_view line = text.Line(i);
    if (header < CurvedProfileBase::kHeaderLines) {
      if (header++ != kCountLine) continue;
      // The first two characters are skipped before parsing; the min keeps substr from throwing on
      // a line shorter than that.
      ValueReader in(line.substr(std::min<std::size_t>(2, line.size())), {count});
      points = in.Whole(' ');
      for (int k = 0; k < 4 && !in.AtEnd(); ++k) in.Number(' ');
      in.End();
      if (in.Fault()) return ProfileLineFault(i, name, "point count line", *in.Fault());
      // Index 0 counts as well, so a count of 16 takes 17 point lines, 0 to 16.
      seen.assign(static_cast<std::size_t>(points) + 1, false);
      countLine = i;
      continue;
    }
    if (line.find_first_not_of(" \t\r") == std::string_view::npos || line.starts_with(';') || IsBannerLine(line))
      continue;
    if (points < 0) break;
    ValueReader in(line, {QuantityRange{0, static_cast<double>(points), true, true, "", true}});
    const int index = in.Whole(' ');
    for (int k = 0; k < 3; ++k) in.Number(' ');
    if (!in.AtEnd()) in.Number(' ');
    in.End();
    const std::string what = Format("point line \"%d\"", index);
    // The fault has to be returned before the index is used: only a read without fault has it
    // within 0 to points, the bounds of seen.
    if (in.Fault()) return ProfileLineFault(i, name, what, *in.Fault());
    if (seen[static_cast<std::size_t>(index)])
      return ProfileLineFault(i, name, what, KeyNumberFault{{}, "each index once"});
    seen[static_cast<std::size_t>(index)] = true;
  }
  for (std::size_t k = 0; k < seen.size(); ++k)
    if (!seen[k])
      return ProfileLineFault(countLine, name, "point count line",
                              KeyNumberFault{{}, Format("a line for each point; point %zu has none", k)});
  // Points is still -1 when the section ends before its sixth line; seen is then empty and the
  // loop above found nothing to tell.
  if (points < 0) return ProfileLineFault(span.begin, name, "point count line", KeyNumberFault{});
  return std::nullopt;
}

}  // namespace zefa
