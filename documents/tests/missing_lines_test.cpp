// A document opened after another with other values: each key line it lacks
// is named in the reading message and takes a new document's (a new block's)
// value, and each data section its counts or switches announce that it lacks
// is named and the count or switch follows what was read. Nothing of the
// document open before is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "beamline/degrader_profile.h"
#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "documents/block_key_table.h"
#include "documents/main_key_table.h"
#include "documents/new_document.h"
#include "documents/tests/document_fixture.h"
#include "foundation/differential_cross_section.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "testing/document_number_lines.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::FissileRegionDocumentTest;
using testing::KeyIndex;
using testing::NumberLine;
using testing::NumberLineText;

// Keys the writer leaves out while their values say so: a material's unused
// components, a mixture without molar mass, a setting fragment not on the
// beam, an unused field fit (a fissile region's values at their defaults too,
// which the new document's are not).
const std::set<std::string> kLeftOutOnPurpose = {
    "Target contents",  "Degrader contents", "contents2",    "contents3",     "contents4", "contents5",
    "TargMixMolarMass", "DegrMixMolarMass",  "MixMolarMass", "ReglageOnBeam", "B-fitting", "S-fitting"};

// A key line of a written document.
struct KeyLine {
  std::size_t index;
  std::string section;
  std::string key;
};

bool IsDataSection(const std::string& section) {
  return section.ends_with("CurvedProfile") || section.ends_with("CustomShape") || section.ends_with("optics3") ||
         section.starts_with("DiffCS") || section == "Calculations" || section == "cross sections";
}

// The key lines of the sections of keys, by section in text order.
std::vector<std::vector<KeyLine>> KeyLinesBySection(const std::vector<std::string>& lines) {
  std::vector<std::vector<KeyLine>> sections;
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with('[')) {
      section = lines[i].substr(1, lines[i].find(']') - 1);
      if (!IsDataSection(section)) sections.emplace_back();
      continue;
    }
    const std::size_t equal = lines[i].find('=');
    if (section.empty() || IsDataSection(section) || equal == std::string::npos || lines[i].starts_with('{')) continue;
    std::string key = lines[i].substr(0, equal);
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    sections.back().push_back({i, section, key});
  }
  return sections;
}

std::string Joined(const std::vector<std::string>& lines, const std::set<std::size_t>& without = {}) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!without.contains(i)) text += lines[i] + "\n";
  return text;
}

// A number its range takes other than the value, as text.
std::optional<std::string> OtherNumber(double value, const QuantityRange& range) {
  for (const double other : {value + 1, value - 1, value * 2 + 1, range.lo, range.hi}) {
    if (!std::isfinite(other) || other == value || !range.Contains(other)) continue;
    if (range.whole && other != std::floor(other)) continue;
    return Format(range.whole ? "%.0f" : "%.9g", other);
  }
  return std::nullopt;
}

// Opens the text with the first number of each number line replaced by
// another its key takes; a line the document refuses so is put back.
void OpenWithOtherNumbers(const std::string& written) {
  const NumberLineText text(written);
  std::vector<std::string> lines = text.Lines();
  const KeyIndex keys;
  for (const NumberLine& line : testing::NumberLines(text.Lines())) {
    const ConfigKey* key = keys.Find(line.section, line.key);
    // The fixture makes no fusion compound for another main mechanism.
    if (!key || key->ranges.empty() || line.key == "Reaction") continue;
    const std::vector<testing::NumberPlace> numbers = testing::NumbersOf(text.Lines()[line.index], line.valueStart);
    if (numbers.empty()) continue;
    const testing::NumberPlace& first = numbers[0];
    const std::string number = lines[line.index].substr(first.start, first.length);
    if (const std::optional<std::string> other = OtherNumber(std::strtod(number.c_str(), nullptr), key->ranges[0]))
      lines[line.index].replace(first.start, first.length, *other);
  }
  for (int tries = 0; tries < 100; ++tries) {
    const DocumentReadResult result = ReadExperimentText(Joined(lines), false);
    if (result.code == 1) return;
    const std::size_t at = std::strtoul(result.error.c_str() + result.error.find("line ") + 5, nullptr, 10);
    ASSERT_TRUE(at >= 1 && at <= lines.size() && lines[at - 1] != text.Lines()[at - 1]) << result.error;
    lines[at - 1] = text.Lines()[at - 1];
  }
  FAIL() << "the document with other numbers does not open";
}

// Gives the experiment values of the keys the writer leaves out at their defaults.
void SetLeftOutValues() {
  gSettingNucleus->SetSettingFlag(true);
  Compound& target = gTargetBlock->Material();
  target.SetComponentUsed(1, true, true);
  target.SetComponentZ(1, 6, true);
  target.SetComponentAtoms(1, 1, true);
  target.SetComponentMass(1, 12);
  target.SetMixtureMolarMass(50);
  gAfFissileRegion->Nucleus(0).SetValues(1, 2, 3);
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next())
    if (auto* optic = dynamic_cast<BLOCK_Optic*>(b)) optic->FieldFit().use = 1;
}

// The keys of the written tables the writer leaves out now.
std::set<std::string> KeysLeftOut() {
  std::vector<KeyTable> tables{BuildMainKeyTable(MainTableMode::kAll)};
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) tables.push_back(BuildBlockKeyTable(b, nullptr, true));
  std::set<std::string> names;
  for (const KeyTable& table : tables)
    for (const ConfigSection& section : table)
      for (const ConfigKey& key : section.keys)
        if (section.lines == SectionLines::kKeys && !FormatConfigKeyLine(key)) names.insert(key.name);
  return names;
}

class MissingLinesTest : public FissileRegionDocumentTest {
 protected:
  // A line of every kind opened once (opening builds some matrices from settings), which the
  // new document then is.
  void SetUp() override {
    FissileRegionDocumentTest::SetUp();
    BuildEveryKindLine();
    ASSERT_EQ(ReadExperimentText(FormatExperimentText("experiment.zpp", false), false).code, 1);
    RememberNewDocument();
  }
};

// Every key line of every section removed, after a document with other
// values was open: each is named and the document reopens as a new one. To
// keep it cheap, a round removes every kRounds-th key line of the document;
// what they lack all takes the new document's values, as each would alone.
TEST_F(MissingLinesTest, EachKeyLineMissingIsNamedAndTakesANewDocumentsValue) {
  const std::string written = FormatExperimentText("experiment.zpp", false);
  const std::vector<std::string> lines = testing::SplitLines(written);
  const std::vector<std::string> expected = DocumentLines(false);
  EXPECT_EQ(KeysLeftOut(), kLeftOutOnPurpose);

  OpenWithOtherNumbers(written);
  SetLeftOutValues();
  const std::string previous = FormatExperimentText("previous.zpp", false);
  ASSERT_NE(LinesOf(previous), expected);

  constexpr std::size_t kRounds = 4;
  std::vector<KeyLine> keyLines;
  for (const std::vector<KeyLine>& section : KeyLinesBySection(lines))
    keyLines.insert(keyLines.end(), section.begin(), section.end());
  for (std::size_t round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::set<std::size_t> without;
    for (std::size_t i = round; i < keyLines.size(); i += kRounds) without.insert(keyLines[i].index);
    ASSERT_EQ(ReadExperimentText(previous, false).code, 1);
    std::vector<std::string> notes;
    const DocumentReadResult result = ReadExperimentText(Joined(lines, without), false, &notes);
    ASSERT_EQ(result.code, 1) << result.error;
    std::string told;
    for (const std::string& note : notes) told += note + "\n";
    for (std::size_t i = round; i < keyLines.size(); i += kRounds)
      EXPECT_NE(told.find("\"" + keyLines[i].key + "\" is not in [" + keyLines[i].section + "]: its value is that of a new "),
                std::string::npos)
          << keyLines[i].section << "/" << keyLines[i].key;
    EXPECT_EQ(notes.size(), without.size()) << told;
    ExpectSameLines(DocumentLines(false), expected);
  }
  EXPECT_GT(keyLines.size(), 700u);
  RecordProperty("keyLines", static_cast<int>(keyLines.size()));
}

// The value of the key's line in the section of the lines, up to its comment, blanks trimmed.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.starts_with('[')) inside = line == "[" + section + "]";
    const std::size_t equal = line.find('=');
    if (!inside || equal == std::string::npos || line.substr(0, equal).find(key) == std::string::npos) continue;
    std::string value = line.substr(equal + 1, line.find(';') - equal - 1);
    value.erase(0, value.find_first_not_of(' '));
    return value.erase(value.find_last_not_of(' ') + 1);
  }
  return "none";
}

// The lines without the section: its header up to the next header or banner.
std::vector<std::string> WithoutSection(const std::vector<std::string>& lines, const std::string& section) {
  std::vector<std::string> kept;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.starts_with('[') || line.starts_with('{')) inside = line == "[" + section + "]";
    if (!inside) kept.push_back(line);
  }
  return kept;
}

// Each data section a count or switch announces removed in turn (or, for a
// differential cross section, attached to no entry), after the whole document
// was open: named, and the count or switch the next save writes follows what
// was read.
TEST_F(DocumentTest, EachDataSectionMissingIsNamedAndItsCountFollows) {
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  CreateBlock(kWedgeBlock, nullptr, nullptr);
  CreateBlock(kDipoleBlock, nullptr, nullptr);
  auto* optic = static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1));
  ASSERT_NE(optic, nullptr);
  for (int order : {3, 4}) {
    HighOrderElement term;
    term.Set(order, 1, kUnitMm, {order - 2, 2, 0, 0, 0, 0}, 0.5);
    optic->HighOrderTerms().Add(term);
  }
  optic->SetThirdOrder(true);
  BLOCK_Wedge* wedge = testing::FirstWedgeWithProfileInside();
  ASSERT_NE(wedge, nullptr);
  {
    testing::TempFolder folder;
    auto shape = std::make_unique<CustomShape>();
    ASSERT_EQ(shape->Load(folder.Write("shape.txt", testing::SixteenStepProfileText(0.2))), 1);
    wedge->SetShapeInternal(1);
    wedge->SetShapeFileName("shape.txt");
    wedge->SetCustomShape(std::move(shape));
  }
  DifCcross differential;
  differential.SetExcitationInterval(10, 20);
  differential.SetAngularTable({{0, 4}, {90, 2}, {180, 1}});
  gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &differential);
  const std::vector<std::string> lines = testing::SplitLines(FormatExperimentText("experiment.zpp", false));
  std::vector<std::string> oneLineLess = lines;
  oneLineLess.erase(std::find_if(oneLineLess.begin(), oneLineLess.end(),
                                 [](const std::string& line) { return line.find("Line0001") != std::string::npos; }));
  // The differential section names an entry past the user cross sections the file holds.
  std::vector<std::string> noEntry = lines;
  const auto correlated = std::find_if(noEntry.begin(), noEntry.end(),
                                       [](const std::string& line) { return line.starts_with("CorrelatedTo="); });
  ASSERT_NE(correlated, noEntry.end());
  *correlated = "CorrelatedTo=7";
  const std::size_t correlatedLine = static_cast<std::size_t>(correlated - noEntry.begin()) + 1;

  struct Case {
    std::vector<std::string> text;
    std::string told;
    std::string section;  // of the key that follows
    std::string key;
    std::string value;
  };
  const Case cases[] = {
      {WithoutSection(lines, "D1_optics3"),
       "[D1_optics3] is not in the file: the block has none of the 2 third-order lines \"ThirdOrder\" announces.",
       "D1_General", "ThirdOrder", "0"},
      {oneLineLess, "[D1_optics3] holds 1 third-order lines, \"ThirdOrder\" announces 2: the block has the 1 read.",
       "D1_General", "ThirdOrder", "1"},
      {WithoutSection(lines, "W1_CurvedProfile"),
       "[W1_CurvedProfile] is not in the file: the wedge has no curved profile and is homogeneous.", "W1_WedgeSettings",
       "ReadInternal", "0"},
      {WithoutSection(lines, "W1_CustomShape"), "[W1_CustomShape] is not in the file: the wedge has no custom shape.",
       "W1_WedgeSettings", "CustReadInter", "0"},
      {WithoutSection(lines, "DiffCS0000"),
       "[DiffCS0000] is not in the file: its differential cross section is not attached.", "cs_file", "UserDiffCS", "0"},
      {noEntry,
       Format("line %zu: [DiffCS0000] names entry 7, but the file has %d user cross sections: it is not attached.",
              correlatedLine, gUserCrossSections->Count()),
       "cs_file", "UserDiffCS", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    ASSERT_EQ(ReadExperimentText(Joined(lines), false).code, 1);
    std::vector<std::string> notes;
    ASSERT_EQ(ReadExperimentText(Joined(c.text), false, &notes).code, 1);
    EXPECT_EQ(notes, std::vector<std::string>{c.told});
    const std::vector<std::string> saved = LinesOf(FormatExperimentText("experiment.zpp", false));
    EXPECT_EQ(ValueOf(saved, c.section, c.key), c.value);
    if (c.key == "ReadInternal") {
      EXPECT_EQ(ValueOf(saved, c.section, "ProfileMode"), "1");
    }
  }
}

}  // namespace
}  // namespace zefa
