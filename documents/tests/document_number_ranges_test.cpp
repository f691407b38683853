// Numbers of a document outside the range of their key: the document is
// refused whole, naming the file, line, key and range, and the open
// experiment stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
#include "beamline/optical_block.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "testing/document_number_lines.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::NumberLine;
using testing::NumberLines;
using testing::SplitLines;

std::string WrittenDocument() { return FormatExperimentText("experiment.zpp", false); }

// Joins the lines with a newline each and has NumberLineText put the value in place of the old
// one. The line must come from the same list, since its index and position are only valid there.
std::string WithValue(const std::vector<std::string>& lines, const NumberLine& line, const std::string& value) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return ::zefa::testing::NumberLineText(text).WithValue(line, value);
}

// Gives the way an error message names a key: FieldOf("settings", "Energy") is "Energy" in quotes,
// followed by in [settings].
std::string FieldOf(const std::string& section, const std::string& key) {
  return "\"" + key + "\" in [" + section + "]";
}

TEST_F(DocumentTest, BeamEnergiesNoFieldAllowsAreRefusedNamingTheFieldAndItsRange) {
  // A known energy inside the range; each refused reading below must leave exactly this value.
  gProjectile->SetEnergy(140);
  const std::string text = WrittenDocument();
  const std::vector<std::string> lines = SplitLines(text);
  const std::vector<NumberLine> numbers = NumberLines(lines);
  const auto energy = std::find_if(numbers.begin(), numbers.end(),
                                   [](const NumberLine& l) { return l.section == "settings" && l.key == "Energy"; });
  ASSERT_NE(energy, numbers.end());
  const std::vector<std::string> before = DocumentLines(false);
  ::zefa::testing::TempFolder folder;
  // 50001 lies just above the upper limit, while 0 and -0 sit on the lower one, which is itself
  // excluded. A nan compares false with both limits, so a check that only looked for values below
  // or above the range would let it through.
  for (const char* value : {"1e200", "1e6", "50001", "-5", "0", "nan", "-0"}) {
    SCOPED_TRACE(value);
    const std::string path = folder.Write("energy.zpp", WithValue(lines, *energy, value));
    const DocumentReadResult result = ReadExperimentFile(path, false);
    ASSERT_EQ(result.code, -1);
    // The index counts lines from 0 and the message from 1. The path stands in front because a
    // file was read; an error from ReadExperimentText begins with the line.
    EXPECT_EQ(result.error, Format("%s, line %zu: the value of \"Energy\" in [settings] (above 0 and at most 50000 "
                                   "MeV/u) is missing or out of range. The line holds \"%s\".",
                                   path.c_str(), energy->index + 1, value));
    EXPECT_EQ(gProjectile->GetEnergy(), 140);
    ExpectSameLines(DocumentLines(false), before);
  }
  // The upper limit itself is allowed, and so is a small value above 0. These readings succeed and
  // replace the energy, so they must follow the refusals that expect 140.
  for (const char* value : {"50000", "1e-3"}) {
    ASSERT_EQ(ReadExperimentText(WithValue(lines, *energy, value), false).code, 1) << value;
    EXPECT_EQ(gProjectile->GetEnergy(), std::strtod(value, nullptr));
  }
}

TEST_F(DocumentTest, ANumberOfSeveralIsNamedWithItsPlaceAndRange) {
  BuildEveryKindLine();
  const std::vector<std::string> lines = SplitLines(WrittenDocument());
  for (const NumberLine& line : NumberLines(lines)) {
    if (line.key != "row1") continue;
    // Only the third of the six numbers is out of range, -2e20 being below -1e+20, so the message
    // must say number 3 and not merely name the key.
    const DocumentReadResult result = ReadExperimentText(WithValue(lines, line, "1, 0, -2e20, 0, 0, 0"), false);
    ASSERT_EQ(result.code, -1);
    EXPECT_EQ(result.error, Format("line %zu: the number 3 of the value of %s (from -1e+20 to 1e+20) is missing or out "
                                   "of range. The line holds \"1, 0, -2e20, 0, 0, 0\".",
                                   line.index + 1, FieldOf(line.section, "row1").c_str()));
    return;
  }
  // Reached only if the loop met no row1 line; without it the test would pass having checked
  // nothing.
  FAIL() << "no row1";
}

// A high-order term multiplies and adds to the six coordinates: an index of 6
// or more, or below 0, is refused naming the term's line; one in range reads.
TEST_F(DocumentTest, HighOrderTermsWithIndicesOutOfRangeAreRefusedNamingTheLine) {
  auto* dipole = static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1));
  HighOrderElement term;
  term.Set(3, 1, kUnitMm, {1, 1, 5, 0, 0, 0}, 4.5e-4);
  // The term is added only so that the writer produces a Line0000 to alter. It is cleared again
  // after the writing, so a count other than 0 after a refusal shows that a refused document left
  // a term behind.
  dipole->HighOrderTerms().Add(term);
  const std::vector<std::string> lines = SplitLines(WrittenDocument());
  dipole->HighOrderTerms().Clear();
  const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Line0000") != std::string::npos; });
  ASSERT_NE(line, lines.end());
  const std::size_t index = static_cast<std::size_t>(line - lines.begin());
  // Built by hand for the term's line: the value starts two characters behind the '=', past the
  // blank that follows it.
  const NumberLine number{index, "D1_optics3", "Line0000", line->find('=') + 2};
  const struct {
    const char* value;
    const char* what;
  } cases[] = {
      {"3, 6,  1 1 5 0 0 0  +4.5e-4", "number 2"},        {"3, 1,  1 1 6 0 0 0  +4.5e-4", "number 5"},
      {"3, 1,  1 1 99999999 0 0 0  +4.5e-4", "number 5"}, {"3, -1,  1 1 5 0 0 0  +4.5e-4", "number 2"},
      {"3, 1,  1 1 5 0 0 6  +4.5e-4", "number 8"},        {"7, 1,  1 1 5 0 0 0  +4.5e-4", "number 1"},
  };
  // The message counts the numbers of the value from 1: the two before the commas are 1 and 2, the
  // six that follow are 3 to 8. In "3, 1,  1 1 6 0 0 0" the 6 is therefore number 5.
  for (const auto& c : cases) {
    const DocumentReadResult result = ReadExperimentText(WithValue(lines, number, c.value), false);
    ASSERT_EQ(result.code, -1) << c.value;
    EXPECT_EQ(result.error.find(Format("line %zu: the %s of the value of \"Line\" in [D1_optics3]", index + 1, c.what)), 0u)
        << result.error;
    EXPECT_EQ(dipole->HighOrderTerms().GetCount(), 0);
  }
  ASSERT_EQ(ReadExperimentText(WithValue(lines, number, "3, 1,  1 1 5 0 0 0  +4.5e-4"), false).code, 1);
  // The block is looked up anew after the successful reading instead of using the earlier pointer.
  auto* read = static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1));
  ASSERT_EQ(read->HighOrderTerms().GetCount(), 1);
  EXPECT_EQ(read->HighOrderTerms().begin()->factors[2], 5);
}

}  // namespace
}  // namespace zefa
