/*
 * Turns the lines of user cross sections into entries of gUserCrossSections, and brings what a
 * document announces into line with the data sections it holds. A user cross-section line goes
 * through its ranges, then its numbers read against them, then the entry set for the nucleus in
 * its key. NoteMissingData compares a block with the text, so the block's part has to be read
 * first. ReadDifferentialSections attaches tables to entries by their index, so the user
 * cross-section lines have to be applied before it.
 */
#include "documents/data_section_reader.h"

#include <algorithm>
#include <string>

#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "documents/block_key_table.h"
#include "documents/differential_sections.h"
#include "documents/model_keys.h"
#include "documents/section_parser.h"
#include "foundation/document_range.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The lines of the section of the text; 0 when it has none.
std::size_t KeyLineCount(const DocumentText& text, const std::string& section) {
  // Banner lines and lines that do not split into a key and a value are left out, so the count can
  // be compared with an announced number of terms. The loop tests the span before using it, which
  // gives 0 for a missing section.
  const std::optional<SectionLinesSpan> span = text.Find(section);
  std::size_t count = 0;
  for (std::size_t i = span ? span->begin : 0; span && i < span->end; ++i)
    if (SplitKeyLine(text.Line(i)) && !IsBannerLine(text.Line(i))) ++count;
  return count;
}

}  // namespace

std::vector<QuantityRange> UserCrossSectionRanges(bool oldLayout) {
  // The size of this list also decides how many numbers ReadUserCrossSectionValues takes from a
  // line: one in the old layout, three in the new.
  if (oldLayout) return {kUserCrossSectionRange};
  return {kUserCrossSectionRange, kUserCrossSectionRange, ChoiceRange(kMechanismCount)};
}

std::vector<double> ReadUserCrossSectionValues(ValueReader& in, bool oldLayout) {
  // The rule concerns the second number (index 1), which an old line does not have: "5 -777 2"
  // reads as 5, 0 and 2.
  if (!oldLayout) in.TakeEarlier({1, {-kInfinite, 0, true, false, ""}, 0, 0, "no error"});
  std::vector<double> values;
  for (std::size_t i = 0; i < UserCrossSectionRanges(oldLayout).size(); ++i) values.push_back(in.Number(' '));
  in.End();
  return values;
}

// The values must come from ReadUserCrossSectionValues with the same layout: the new one uses
// values[2], which an old line lacks.
void ApplyUserCrossSectionLine(const KeyLineParts& parts, const std::vector<double>& values, bool oldLayout) {
  if (!gUserCrossSections) return;
  Celement nucleus;
  // The start is held to the key's length because substr throws past the end: a new-layout key of
  // 4 characters gives an empty text.
  std::string text(parts.key.substr(std::min<std::size_t>(oldLayout ? 3 : 5, parts.key.size())));
  nucleus.Parse(text);
  if (oldLayout)
    gUserCrossSections->SetCrossSection(nucleus, values[0], 0, gOptions->MainMechanism);
  else
    gUserCrossSections->SetCrossSection(nucleus, values[0], values[1], static_cast<int>(values[2]));
}

int DifferentialCountOf(const DocumentText& text) {
  int count = 0;
  KeyTable table{ConfigSection{"cs_file", kExperimentSection, SectionLines::kKeys,
                               {IntKey({"UserDiffCS", 74, "%d"}, &count)}, nullptr}};
  ParseSections(table, text, false, true);
  return count;
}

void NoteMissingData(BLOCK* block, const DocumentText& text, ReadingNotes& notes) {
  const std::string prefix = BlockSectionPrefix(block, nullptr);
  if (auto* optic = dynamic_cast<BLOCK_Optic*>(block)) {
    // The announced count is read again from the text into a local variable, to be compared with
    // the lines held and leave the block as it is.
    int announced = 0;
    const KeyTable general{ConfigSection{prefix + "General", kCommonSection, SectionLines::kKeys,
                                         {IntKey({"ThirdOrder", 63, "%d"}, &announced)}, nullptr}};
    ParseSections(general, text, false, true);
    const std::string section = prefix + "optics3";
    const std::size_t held = KeyLineCount(text, section);
    const int read = optic->HighOrderTerms().GetCount();
    // The switch follows the terms the block really has, also when the counts agree and no note is
    // written.
    optic->SetThirdOrder(read > 0);
    // A negative announced count is taken as 0. With 10 announced and 7 lines held, the second
    // message is noted; with none held, the first.
    if (held == static_cast<std::size_t>(std::max(announced, 0))) return;
    notes.lines.push_back(
        held == 0 ? Format("[%s] is not in the file: the block has none of the %d third-order lines \"ThirdOrder\" "
                           "announces.", section.c_str(), announced)
                  : Format("[%s] holds %zu third-order lines, \"ThirdOrder\" announces %d: the block has the %d read.",
                           section.c_str(), held, announced, read));
    return;
  }
  auto* wedge = dynamic_cast<BLOCK_Wedge*>(block);
  if (!wedge) return;
  for (const bool custom : {false, true}) {
    const std::string section = prefix + (custom ? "CustomShape" : "CurvedProfile");
    // Only a profile or shape kept inside the document, and present as an object, needs a section;
    // one whose section is in the text stays as read.
    if (!(custom ? wedge->IsShapeInternal() && wedge->HasShapeObject()
                 : wedge->IsProfileInternal() && wedge->HasProfileObject()) ||
        text.Find(section))
      continue;
    if (custom)
      wedge->SetCustomShape(nullptr);
    else
      wedge->SetCurvedProfile(nullptr);
    const int shape = custom ? kCustomShape : kCurvedShape;
    const bool used = wedge->Shape() == shape;
    if (used) wedge->SetShape(kHomogeneousShape);
    notes.lines.push_back("[" + section + "] is not in the file: the wedge has no " +
                          (custom ? "custom shape" : "curved profile") + (used ? " and is homogeneous." : "."));
  }
}

void ReadDifferentialSections(const DocumentText& text, ReadingNotes& notes) {
  // The missing sections are noted before the count is replaced below, since
  // ReadDifferentialCrossSections passes over them without a note. With 3 announced, one missing
  // and two attached, the count becomes 2.
  for (int i = 0; i < gDifferentialCrossSectionCount; ++i)
    if (const std::string name = Format("DiffCS%04d", i); !text.Find(name))
      notes.lines.push_back("[" + name + "] is not in the file: its differential cross section is not attached.");
  gDifferentialCrossSectionCount = ReadDifferentialCrossSections(text, gDifferentialCrossSectionCount, notes.lines);
}

}  // namespace zefa
