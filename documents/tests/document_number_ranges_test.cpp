// Numbers of a document outside the range of their key: the document is
// refused whole, naming the file, line, key and range, and the open
// experiment stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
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

std::string WithValue(const std::vector<std::string>& lines, const NumberLine& line, const std::string& value) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return ::zefa::testing::NumberLineText(text).WithValue(line, value);
}

std::string FieldOf(const std::string& section, const std::string& key) {
  return "\"" + key + "\" in [" + section + "]";
}

TEST_F(DocumentTest, BeamEnergiesNoFieldAllowsAreRefusedNamingTheFieldAndItsRange) {
  gProjectile->SetEnergy(140);
  const std::string text = WrittenDocument();
  const std::vector<std::string> lines = SplitLines(text);
  const std::vector<NumberLine> numbers = NumberLines(lines);
  const auto energy = std::find_if(numbers.begin(), numbers.end(),
                                   [](const NumberLine& l) { return l.section == "settings" && l.key == "Energy"; });
  ASSERT_NE(energy, numbers.end());
  const std::vector<std::string> before = DocumentLines(false);
  ::zefa::testing::TempFolder folder;
  for (const char* value : {"1e200", "1e6", "50001", "-5", "0", "nan", "-0"}) {
    SCOPED_TRACE(value);
    const std::string path = folder.Write("energy.zpp", WithValue(lines, *energy, value));
    const DocumentReadResult result = ReadExperimentFile(path, false);
    ASSERT_EQ(result.code, -1);
    EXPECT_EQ(result.error, Format("%s, line %zu: the value of \"Energy\" in [settings] (above 0 and at most 50000 "
                                   "MeV/u) is missing or out of range.",
                                   path.c_str(), energy->index + 1));
    EXPECT_EQ(gProjectile->GetEnergy(), 140);
    ExpectSameLines(DocumentLines(false), before);
  }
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
    const DocumentReadResult result = ReadExperimentText(WithValue(lines, line, "1, 0, -2e10, 0, 0, 0"), false);
    ASSERT_EQ(result.code, -1);
    EXPECT_EQ(result.error, Format("line %zu: the number 3 of the value of %s (from -1e+10 to 1e+10) is missing or out "
                                   "of range.",
                                   line.index + 1, FieldOf(line.section, "row1").c_str()));
    return;
  }
  FAIL() << "no row1";
}

// Every numeric key of the default document and of one with every block kind,
// set in turn to a huge or non-finite number: refused naming the key and its
// line, the experiment as it was; or a text that merely starts with a digit.
class EveryNumberKeyTest : public DocumentTest, public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(EveryNumberKeyTest, IsRefusedNamingItOrIsAText) {
  const auto [everyKind, value] = GetParam();
  const std::set<std::string> textKeys = {"Date", "Time", "Configuration", "Title", "File", "Optionsfile"};
  if (everyKind) {
    BuildEveryKindLine();
    // Matrices that follow from settings are rebuilt on reading.
    ASSERT_EQ(ReadExperimentText(WrittenDocument(), false).code, 1);
  }
  const testing::NumberLineText text(WrittenDocument());
  const std::vector<std::string> before = DocumentLines(false);
  int refused = 0;
  for (const NumberLine& line : NumberLines(text.Lines())) {
    const DocumentReadResult result = ReadExperimentText(text.WithValue(line, value), false);
    if (result.code == 1) {
      EXPECT_TRUE(textKeys.contains(line.key)) << line.section << " " << line.key;
      ASSERT_EQ(ReadExperimentText(text.Text(), false).code, 1);
      continue;
    }
    ++refused;
    EXPECT_EQ(result.error.find(Format("line %zu: ", line.index + 1)), 0u) << result.error;
    EXPECT_NE(result.error.find(FieldOf(line.section, line.key)), std::string::npos) << result.error;
  }
  EXPECT_GT(refused, everyKind ? 700 : 300);
  ExpectSameLines(DocumentLines(false), before);
}

INSTANTIATE_TEST_SUITE_P(BothDocuments, EveryNumberKeyTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("1e200", "-1e200", "nan", "inf")));

}  // namespace
}  // namespace zefa
