#include "documents/old_format_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "beamline/block_kinds.h"
#include "beamline/wedge_block.h"
#include "foundation/user_cross_sections.h"
#include "documents/experiment_writer.h"
#include "engine/spectrometer_tuning.h"
#include "platform/system/command_messages.h"
#include "settings/program_paths.h"
#include "documents/tests/document_fixture.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;

constexpr const char* kVersionFiveDocument =
    "Version 5.12.3\n\n"
    "[options]\n"
    "           NP simple = 64\n"
    "            Target Q = 1\n"
    "            Wedge  Q = 2\n"
    "       Cross Section = 4\n\n"
    "[general]\n"
    "               Title = old run\n\n"
    "[beam]\n"
    "               A,Z,Q = 40Ar18+\n"
    "              Energy = 95.5\n"
    "           Intensity = 10 pnA\n\n"
    "[target&wedge]\n"
    "     Target contents = 0,4,1,9.012\n"
    "    Target thickness = 1,500,1.848,0,0\n"
    "      Wedge contents = 0,13,1,26.98\n"
    "     Wedge thickness = 1,300,2.7,0,0\n"
    "   Angle Instr.Wedge = 2.5\n\n"
    "[settings]\n"
    "     Settings on A,Z = 32S\n\n"
    "[slits]\n"
    "  Slits intermediate = -10,20,5\n\n"
    "[acceptances]\n"
    "Theta target acceptance = 40\n\n"
    "[optics]\n"
    "             Dipole2 = 0\n\n"
    "[wien_filter]\n"
    "         Wien filter = Enable\n"
    "     Selection plane = X\n\n"
    "[materials]\n"
    "#03 material Cont. = 0,14,1,28.09\n"
    "#03 material Cont. = 1,8,2,16\n"
    "#03 thickness = 0,300,2.3,0,0\n\n"
    "[cross sections]\n"
    "1   32S = 1.5e-3\n";

// The old separator: the keys of its blocks' settings, and lines of each section kVersionFiveDocument holds.
constexpr const char* kVersionFourDocument =
    "Version 4.3.7\n\n"
    "[options]\n"
    "           NP simple = 64\n"
    "            Target Q = 0\n"
    "            Wedge  Q = 1\n"
    "       Cross Section = 1\n\n"
    "[general]\n"
    "               Title = separator run\n\n"
    "[beam]\n"
    "               A,Z,Q = 58Ni28+\n"
    "              Energy = 60\n"
    "           Intensity = 5 pnA\n\n"
    "[target&wedge]\n"
    "     Target contents = 0,4,1,9.012\n"
    "    Target thickness = 1,200,1.848,0,0\n"
    "      Wedge contents = 0,13,1,26.98\n"
    "     Wedge thickness = 1,400,2.7,0,0\n"
    "     Defect of Wedge = 0,1.5\n"
    "   Angle Instr.Wedge = 1.5\n\n"
    "[settings]\n"
    "     Settings on A,Z = 56Ni\n"
    "               Brho1 = 2.5\n"
    "               Brho2 = 2.4\n\n"
    "[slits]\n"
    " Slits before target = -5,5,5\n"
    "Slits second focus(wien) = -20,20,20\n\n"
    "[acceptances]\n"
    "Maximal momentum accept = 1.5\n"
    "Phi wedge  acceptance = 20\n\n"
    "[optics]\n"
    "                  BX = 1\n"
    "                  BD = 0.1\n"
    "             Dipole2 = 1\n"
    "                 Ra1 = 3\n"
    "                 Ra2 = 3.5\n"
    "      L target-wedge = 12\n"
    "  L wedge-detector#1 = 14\n"
    "                 M1X = 1.2\n"
    "                 D2X = 2.5\n\n"
    "[wien_filter]\n"
    "         Wien filter = Enable\n"
    "     Selection plane = X\n"
    "                 E_F = 1500\n"
    "                 B_F = 500\n"
    "                 DiC = 0.01\n\n"
    "[materials]\n"
    "#01 material Cont. = 0,14,1,28.09\n"
    "#01 thickness = 1,300,2.3,0,0\n"
    "#01 defect = 1,0.5\n\n"
    "[cross sections]\n"
    "1   56Ni = 2.5e-2\n";

// The old text with `line` in the section: in place of the section's line of the same key, else
// after the section's header; and the number of the line.
std::pair<std::string, long> WithOldLine(const std::string& text, const std::string& section, const std::string& line) {
  std::vector<std::string> lines = testing::SplitLines(text);
  const auto keyOf = [](const std::string& l) {
    std::string key = l.substr(0, l.find('='));
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    return key;
  };
  const auto header = std::ranges::find(lines, "[" + section + "]");
  if (header == lines.end()) return {text, 0};
  auto at = header + 1;
  for (auto i = at; i != lines.end() && !i->starts_with('['); ++i)
    if (i->find('=') != std::string::npos && keyOf(*i) == keyOf(line)) {
      at = lines.erase(i);
      break;
    }
  const long number = at - lines.begin() + 1;
  lines.insert(at, line);
  return {testing::JoinedLines(lines), number};
}

class OldDocumentTest : public DocumentTest {
 protected:
  // Saves the experiment, reopens the save and expects it equal, "Prim.beam scatter" aside (the
  // reader of the current layout clears it).
  static void ExpectSaveReopensEqual() {
    gOptions->PrimaryBeamScatter = 0;
    const std::vector<std::string> converted = DocumentLines(false);
    const DocumentReadResult reopened = ReadExperimentText(FormatExperimentText("converted.zpp", false), false);
    ASSERT_EQ(reopened.code, 1) << reopened.error;
    ExpectSameLines(DocumentLines(false), converted);
  }
};

// The keys of the old separator's blocks at the ends of the ranges of the keys that take their
// values now, and beyond: each refused or noted naming its line and key as the reader of the
// current layout names them, each that opens saved and reopened equal.
TEST_F(OldDocumentTest, OldValuesAreTakenOnlyAsTheCurrentKeysTakeThem) {
  enum Outcome { kOpens, kNoted, kRefused };
  struct Case {
    const char* section;
    const char* line;
    const char* key;
    Outcome outcome;
  };
  const Case cases[] = {
      {"options", "Target Q = 0", "Target Q", kOpens},
      {"options", "Target Q = 200", "Target Q", kOpens},
      {"options", "Target Q = -1", "Target Q", kOpens},  // not applied: the dipole keeps its own
      {"options", "Target Q = 201", "Target Q", kRefused},
      {"options", "Target Q = 2147483647", "Target Q", kRefused},
      {"options", "Wedge  Q = 200", "Wedge  Q", kOpens},
      {"options", "Wedge  Q = 2147483647", "Wedge  Q", kRefused},
      {"optics", "Ra1 = 0.001", "Ra1", kOpens},
      {"optics", "Ra1 = 0.0009", "Ra1", kRefused},
      {"optics", "Ra1 = 1e20", "Ra1", kRefused},        // the arc of the bend
      {"optics", "Ra2 = 2147483648", "Ra2", kRefused},  // the arc of the bend
      {"optics", "L target-wedge = 0", "L target-wedge", kOpens},
      {"optics", "L target-wedge = 1e6", "L target-wedge", kOpens},
      {"optics", "L target-wedge = 1000001", "L target-wedge", kRefused},
      {"optics", "L wedge-detector#1 = 2147483648", "L wedge-detector#1", kRefused},
      {"wien_filter", "E_F = 0.01", "E_F", kOpens},
      {"wien_filter", "E_F = 1e15", "E_F", kOpens},
      {"wien_filter", "E_F = 1.1e15", "E_F", kRefused},
      {"wien_filter", "E_F = 1e20", "E_F", kRefused},
      {"wien_filter", "E_F = 0", "E_F", kNoted},
      {"wien_filter", "E_F = -5", "E_F", kNoted},
      {"target&wedge", "Defect of Wedge = 1,5", "Defect of Wedge", kOpens},
      {"target&wedge", "Defect of Wedge = 1", "Defect of Wedge", kOpens},
      {"target&wedge", "Defect of Wedge = -1,5", "Defect of Wedge", kRefused},
      {"target&wedge", "Defect of Wedge = 2,5", "Defect of Wedge", kRefused},
      {"target&wedge", "Defect of Wedge = 1e20", "Defect of Wedge", kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto [text, number] = WithOldLine(kVersionFourDocument, c.section, c.line);
    ASSERT_GT(number, 0);
    const std::string named = "line " + std::to_string(number) + ": ";
    const std::string field = "\"" + std::string(c.key) + "\" in [" + c.section + "]";
    const std::vector<std::string> before = DocumentLines(false);
    std::vector<std::string> notes;
    const DocumentReadResult result = ReadOldFormatText(text, false, &notes);
    if (c.outcome == kRefused) {
      ASSERT_EQ(result.code, -1);
      EXPECT_TRUE(result.error.starts_with(named)) << result.error;
      EXPECT_NE(result.error.find(field), std::string::npos) << result.error;
      ExpectSameLines(DocumentLines(false), before);
      continue;
    }
    ASSERT_EQ(result.code, 1) << result.error;
    const bool noted = std::ranges::any_of(
        notes, [&](const std::string& note) { return note.starts_with(named + "the value of " + field); });
    EXPECT_EQ(noted, c.outcome == kNoted);
    ExpectSaveReopensEqual();
  }
}

// "Dipole2" puts the second dipole out of use only for 0; any other whole number leaves it in
// use, noted where it is not 1. A bend's arc out of range names the old radius it follows from,
// also in a file of no "Angle" line.
TEST_F(OldDocumentTest, TheSecondDipoleIsOffOnlyForZeroAndARefusedArcNamesItsRadius) {
  const struct {
    const char* line;
    bool enabled;
    bool noted;
  } switches[] = {{"Dipole2 = 0", false, false}, {"Dipole2 = 1", true, false}, {"Dipole2 = 2", true, true},
                  {"Dipole2 = -1", true, true},  {"Dipole2 = 5", true, true}};
  for (const auto& c : switches) {
    SCOPED_TRACE(c.line);
    const auto [text, number] = WithOldLine(kVersionFiveDocument, "optics", c.line);
    std::vector<std::string> notes;
    const DocumentReadResult result = ReadOldFormatText(text, false, &notes);
    ASSERT_EQ(result.code, 1) << result.error;
    EXPECT_EQ(FindBlockOfKind(kDipoleBlock, 2)->IsEnabled(), c.enabled);
    const std::string named = "line " + std::to_string(number) + ": the value of \"Dipole2\" in [optics] holds ";
    EXPECT_EQ(std::ranges::any_of(notes, [&](const std::string& note) { return note.starts_with(named); }), c.noted);
    ExpectSaveReopensEqual();
  }
  for (const char* document : {kVersionFiveDocument, kVersionFourDocument}) {
    const auto [text, number] = WithOldLine(document, "optics", "Ra1 = 1e20");
    ASSERT_EQ(text.find("Angle ="), std::string::npos);
    const DocumentReadResult result = ReadOldFormatText(text, false);
    ASSERT_EQ(result.code, -1);
    EXPECT_TRUE(result.error.starts_with("line " + std::to_string(number) + ": ")) << result.error;
    EXPECT_NE(result.error.find("\"Ra1\" in [optics]"), std::string::npos) << result.error;
  }
}

// A section written twice is named as the reader of the current layout names it; the first copy,
// here empty, is the one read.
TEST_F(OldDocumentTest, ARepeatedOldSectionIsNamed) {
  std::string text = kVersionFourDocument;
  text.insert(text.find("[beam]"), "[beam]\n\n");
  const long line = std::count(text.begin(), text.begin() + text.rfind("[beam]"), '\n') + 1;
  std::vector<std::string> notes;
  ASSERT_EQ(ReadOldFormatText(text, false, &notes).code, 1);
  EXPECT_NE(std::ranges::find(notes, "line " + std::to_string(line) + ": [beam] repeats a section and was not read."),
            notes.end());
  EXPECT_EQ(gProjectile->GetZ(), 20);
  ExpectSaveReopensEqual();
}

// The old text with its key line `index` varied.
class OldLineVariants {
 public:
  OldLineVariants(const std::string& text, std::size_t index)
      : lines_(text), index_(index), line_(lines_.Lines()[index]),
        numbered_{index, "", "", line_.find_first_not_of(' ', line_.find('=') + 1)},
        numbers_(testing::NumbersOf(line_, numbered_.valueStart)) {}
  // The line's first number (its value when it has none) replaced.
  std::string WithNumber(const std::string& number) const {
    return numbers_.empty() ? lines_.WithValue(numbered_, number)
                            : lines_.WithNumber(numbered_, numbers_.front(), number);
  }
  std::string WithValue(const std::string& value) const { return lines_.WithValue(numbered_, value); }
  std::string LeftOut() const {
    std::vector<std::string> lines = lines_.Lines();
    lines.erase(lines.begin() + static_cast<long>(index_));
    return testing::JoinedLines(lines);
  }
  std::string Twice() const {
    std::vector<std::string> lines = lines_.Lines();
    lines.insert(lines.begin() + static_cast<long>(index_), line_);
    return testing::JoinedLines(lines);
  }

 private:
  testing::NumberLineText lines_;
  std::size_t index_;
  std::string line_;
  testing::NumberLine numbered_;
  std::vector<testing::NumberPlace> numbers_;
};

// The end of the range a refusal names ("(from 0.001 to 1e+20 m)"), the upper one for a number
// above it; empty when it names none.
std::string RefusedRangeEnd(const std::string& error, bool upper) {
  const std::size_t from = error.find("(from ");
  const std::size_t to = error.find(" to ", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  return upper ? error.substr(to + 4, error.find_first_of(" )", to + 4) - to - 4) : error.substr(from + 6, to - from - 6);
}

// Every key line of the old document in turn, its first number at 1e20, 2^31 and -1 and at the
// end of the range that refuses one of them, its value a word, the line left out and given twice:
// no variant crashes or hangs, and each either is refused or converts into a document whose save
// reopens equal (each such document reopened once). The key lines are read in four slices.
class VariedOldLineTest : public OldDocumentTest, public ::testing::WithParamInterface<int> {};

TEST_P(VariedOldLineTest, AreRefusedOrConvertIntoDocumentsThatReopen) {
  constexpr int kSlices = 4;
  std::set<std::vector<std::string>> reopened;
  const std::vector<std::string> lines = testing::SplitLines(kVersionFourDocument);
  int keyLine = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find('=') == std::string::npos || keyLine++ % kSlices != GetParam()) continue;
    const OldLineVariants line(kVersionFourDocument, i);
    std::vector<std::pair<std::string, std::string>> variants{
        {line.WithNumber("1e20"), "upper"}, {line.WithNumber("2147483648"), "upper"}, {line.WithNumber("-1"), "lower"},
        {line.WithValue("word"), ""},       {line.LeftOut(), ""},                      {line.Twice(), ""}};
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const auto [variant, end] = variants[v];
      SCOPED_TRACE(variant);
      const DocumentReadResult converted = ReadOldFormatText(variant, false);
      if (converted.code != 1) {
        if (const std::string number = RefusedRangeEnd(converted.error, end == "upper"); !end.empty() && !number.empty())
          variants.push_back({line.WithNumber(number), ""});
        continue;
      }
      gOptions->PrimaryBeamScatter = 0;
      const std::string saved = FormatExperimentText("experiment.zpp", false);
      if (!reopened.insert(LinesOf(saved)).second) continue;
      const DocumentReadResult result = ReadExperimentText(saved, false);
      ASSERT_EQ(result.code, 1) << result.error;
      ExpectSameLines(DocumentLines(false), LinesOf(saved));
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Quarters, VariedOldLineTest, ::testing::Range(0, 4));

TEST_F(DocumentTest, AVersionFiveDocumentConvertsAndThenRoundTrips) {
  const DocumentReadResult result = ReadOldFormatText(kVersionFiveDocument, false);
  ASSERT_EQ(result.code, 1) << result.error;
  EXPECT_EQ(LineBehindStripper(), kOldLayoutBlocks);
  BLOCK* d1 = FindBlockOfKind(kDipoleBlock, 1);
  BLOCK* d2 = FindBlockOfKind(kDipoleBlock, 2);
  auto* wien = static_cast<BLOCK_Wien*>(FindBlockOfKind(kWienBlock, 1));
  EXPECT_EQ(static_cast<BLOCK_Optic*>(d1)->ChargeChange(), 1);
  EXPECT_EQ(static_cast<BLOCK_Optic*>(d2)->ChargeChange(), 2);
  EXPECT_EQ(wien->ChargeChange(), 2);
  EXPECT_FALSE(d2->IsEnabled());
  EXPECT_EQ(wien->SelectionPlane(), 0);
  EXPECT_EQ(gOptions->CrossSectionMethod, 2);
  EXPECT_EQ(gDocumentComment, "old run");
  EXPECT_EQ(gProjectile->GetZ(), 18);
  EXPECT_DOUBLE_EQ(gProjectile->GetEnergy(), 95.5);
  EXPECT_DOUBLE_EQ(d1->X().slits.Lower(), -15);
  EXPECT_DOUBLE_EQ(d1->X().slits.Upper(), 15);
  EXPECT_DOUBLE_EQ(d1->Plane(0).angularAcceptance, 40);
  EXPECT_DOUBLE_EQ(static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1))->GetWedgeAngle(), 2.5);
  const Compound& third = static_cast<BLOCK_M*>(FindBlockOfKind(kMaterialBlock, 3))->Material();
  EXPECT_EQ(third.GetComponentZ(0), 14);
  EXPECT_EQ(third.GetComponentZ(1), 8);
  EXPECT_EQ(third.GetComponentAtoms(1), 2);
  EXPECT_EQ(gUserCrossSections->Count(), 1);

  EXPECT_EQ(gOptions->PrimaryBeamScatter, 1);
  gOptions->PrimaryBeamScatter = 0;  // the reader of the current layout always clears it
  const std::vector<std::string> converted = DocumentLines(false);
  ASSERT_EQ(ReadExperimentText(FormatExperimentText("converted.zpp", false), false).code, 1);
  ExpectSameLines(DocumentLines(false), converted);
}

// A converted document whose optics the file gave otherwise than a recalculation derives them,
// and a check that refuses any other rigidity of Dipole 1: a refused tune of that dipole
// ("Next") and of every element ("ALL") leave the document exactly as it was read, its optics
// put back as found, not derived anew.
TEST_F(DocumentTest, RefusedTuningsLeaveAConvertedDocumentAsItWasRead) {
  ASSERT_EQ(ReadOldFormatText(kVersionFiveDocument, false).code, 1);
  const std::vector<std::string> read = DocumentLines(false);
  auto* first = static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1));
  const double brho = first->MainField();
  struct RefusingCheck {
    explicit RefusingCheck(std::function<std::optional<std::string>()> check) { UseTunedLineCheck(std::move(check)); }
    ~RefusingCheck() { UseTunedLineCheck({}); }
  } check([first, brho]() -> std::optional<std::string> {
    if (first->MainField() == brho) return std::nullopt;
    return "Dipole 1 would get another \"Brho\"";
  });
  const CommandMessages command;
  TuneBlockFromUpstream(first);
  {
    const TuningStep step;
    for (BLOCK* b = gStripperBlock; b != nullptr; b = b->Next())
      if (b->IsFieldElement()) TuneBlockFromUpstream(b);
    EXPECT_TRUE(TuningStep::Refused());
  }
  ExpectSameLines(DocumentLines(false), read);
}

// A number outside the range of its key is refused naming the line and the key, before the
// experiment changes: the beam energy, the beam's extent and offset, a dipole's rigidity and
// matrix element, the wedge angle, slits and a material component.
TEST_F(DocumentTest, AnOldDocumentWithANumberOutOfRangeIsRefusedNamingTheKey) {
  struct Case {
    const char* section;
    const char* line;
    const char* field;
  };
  const Case cases[] = {
      {"[beam]", "Energy = 1e200", "\"Energy\" in [beam]"},
      {"[beam]", "Energy = -5", "\"Energy\" in [beam]"},
      {"[optics]", "BX = 1e200", "\"BX\" in [optics]"},
      {"[optics]", "Angle = 1e200", "\"Angle\" in [optics]"},
      {"[optics]", "M1X = 1e200", "\"M1X\" in [optics]"},
      {"[settings]", "Brho1 = nan", "\"Brho1\" in [settings]"},
      {"[target&wedge]", "Angle Instr.Wedge = 1e200", "\"Angle Instr.Wedge\" in [target&wedge]"},
      {"[slits]", "Slits intermediate = -10,1e200,5", "number 2 of the value of \"Slits intermediate\" in [slits]"},
      {"[target&wedge]", "Target contents = 0,4,1,inf", "number 4 of the value of \"Target contents\""},
  };
  const std::vector<std::string> before = DocumentLines(false);
  const std::string document = kVersionFiveDocument;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t header = document.find(std::string(c.section) + "\n");
    ASSERT_NE(header, std::string::npos);
    const std::size_t at = document.find('\n', header) + 1;
    const std::string text = document.substr(0, at) + c.line + "\n" + document.substr(at);
    const long lineNumber = std::count(text.begin(), text.begin() + at, '\n') + 1;
    const DocumentReadResult result = ReadOldFormatText(text, false);
    ASSERT_EQ(result.code, -1);
    EXPECT_TRUE(result.error.starts_with("line " + std::to_string(lineNumber) + ": ")) << result.error;
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
    ExpectSameLines(DocumentLines(false), before);
  }
}

// What the conversion takes otherwise than written is named with line and key; a configuration,
// which holds no method, leaves the method in force as it is.
TEST_F(DocumentTest, AnOldDocumentsRepairsAreNamedWithLineAndKey) {
  std::string text = kVersionFiveDocument;
  const std::string slits = "  Slits intermediate = -10,20,5\n";
  text.replace(text.find(slits), slits.size(), slits + "Slits second focus(wien) = -30,30,7\n");
  std::vector<std::string> notes;
  ASSERT_EQ(ReadOldFormatText(text, false, &notes).code, 1);
  const std::vector<std::string> expected{
      "line 28: the value of \"Slits intermediate\" in [slits] holds the edges -10 and 20, which the old separator "
      "centred on the axis: -15 and 15 were taken.",
      "line 29: the value of \"Slits second focus(wien)\" in [slits] holds the height 7, where the old separator's "
      "Wien filter took the half-width of its X slits: 30 was taken.",
      "line 7: the value of \"Cross Section\" in [options] holds 4, a method the old layout's files do not carry "
      "over: 2 was taken."};
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(gOptions->CrossSectionMethod, 2);

  gOptions->CrossSectionMethod = 4;
  ASSERT_EQ(ReadOldFormatText(text, true, &notes).code, 1);
  EXPECT_EQ(gOptions->CrossSectionMethod, 4);
}

TEST_F(DocumentTest, TheConverterRefusesOtherVersions) {
  EXPECT_EQ(ReadOldFormatText("Version 11.2.122\n\n[general]\n", false).code, -1);
  EXPECT_EQ(ReadOldFormatText("Version 3.1.1\n\n[general]\n", false).code, -1);
  EXPECT_EQ(LineBehindStripper(), "DWDNMMMMMMM");
}

}  // namespace
}  // namespace zefa
