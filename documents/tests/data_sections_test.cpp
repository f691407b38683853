// The data sections of a document (the calculations, the differential cross
// sections and the wedge profiles kept inside) are read through the value
// reader: a number it refuses refuses the document naming the line and what
// the number is, and nothing of the document is taken.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
#include "foundation/differential_cross_section.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;

// A document with a calculated result, a differential cross section and a curved wedge profile kept inside.
class DataSectionsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    auto result = std::make_unique<Ccalc>(16, 26);
    result->ResizeResults();
    for (int i = 0; i < result->GetResultCount(); ++i) result->SetResult(i, i == 0 ? 2.5e3 : i);
    results_.results.push_back(std::move(result));
    DifCcross differential;
    differential.SetExcitationInterval(10, 20);
    differential.SetAngularTable({{0, 4}, {90, 2}, {180, 1}});
    gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &differential);
    ASSERT_NE(testing::FirstWedgeWithProfileInside(), nullptr);
  }
};

// The index of the first line that starts with `start` after the section's header.
std::size_t LineInSection(const std::vector<std::string>& lines, const std::string& section, const std::string& start) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "[" + section + "]") ++i;
  for (++i; i < lines.size() && !lines[i].starts_with('['); ++i)
    if (lines[i].starts_with(start)) return i;
  return std::string::npos;
}

TEST_F(DataSectionsTest, ARefusedNumberInADataSectionRefusesTheDocumentNamingLineAndNumber) {
  const std::string written = FormatExperimentText("experiment.zpp", false);
  const std::vector<std::string> lines = testing::SplitLines(written);
  struct Case {
    const char* section;
    const char* start;      // the line's first characters
    std::string line;       // what replaces it
    const char* named;      // in the refusal
  };
  const std::string minus = "\u2212";
  const Case cases[] = {
      {"Calculations", "42S", "42S 16+ 16+ 16+ =2.5e+03,0x1p3", "\"42S 16+ 16+ 16+\" in [Calculations]"},
      {"Calculations", "42S", "42S 16+ 16+ 16+ =2.5e+03,1e999", "\"42S 16+ 16+ 16+\" in [Calculations]"},
      {"Calculations", "42S", "42S 16+ 16+ 16+ =2.5e+03,x", "\"42S 16+ 16+ 16+\" in [Calculations]"},
      {"DiffCS0000", "90", "0x1p3 2", "number 1 of the value of \"point 2\" in [DiffCS0000] (from 0 to 180 deg)"},
      {"DiffCS0000", "90", minus + "1 2", "\"point 2\" in [DiffCS0000]"},
      {"DiffCS0000", "90", "90 -2", "number 2 of the value of \"point 2\" in [DiffCS0000]"},
      {"DiffCS0000", "90", "190 2", "\"point 2\" in [DiffCS0000]"},
      {"DiffCS0000", "Ex12", "Ex12 = 10 x", "number 2 of the value of \"Ex12\" in [DiffCS0000]"},
      {"DiffCS0000", "NofPoints", "NofPoints  = 4", "\"NofPoints\" in [DiffCS0000]"},
      {"DiffCS0000", "CorrelatedTo", "CorrelatedTo=-1", "\"CorrelatedTo\" in [DiffCS0000]"},
      {"W1_CurvedProfile", "3\t", "3\t0x1p3\t1\t0.3\t0.06", "point line \"3\" in [W1_CurvedProfile]"},
      {"W1_CurvedProfile", "3\t", "3\t-3.125\t1e999\t0.3\t0.06", "point line \"3\" in [W1_CurvedProfile]"},
      {"W1_CurvedProfile", "4\t", "3\t-2.5\t1\t0.4\t0.08", "point line \"3\" in [W1_CurvedProfile] (each index once)"},
      {"W1_CurvedProfile", "; 16", "; 15 5 10 0 100", "point count line in [W1_CurvedProfile] (a whole number from 16"},
  };
  const std::vector<std::string> before = DocumentLines(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + ": " + c.line);
    const std::size_t at = LineInSection(lines, c.section, c.start);
    ASSERT_NE(at, std::string::npos);
    std::string damaged;
    for (std::size_t i = 0; i < lines.size(); ++i) damaged += (i == at ? c.line : lines[i]) + "\n";
    const DocumentReadResult result = ReadExperimentText(damaged, false);
    ASSERT_EQ(result.code, -1);
    EXPECT_EQ(result.error.find(Format("line %zu: ", at + 1)), 0u) << result.error;
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
    ExpectSameLines(DocumentLines(false), before);
  }
  ASSERT_EQ(ReadExperimentText(written, false).code, 1);
  ExpectSameLines(DocumentLines(false), before);
}

// A configuration passes over the experiment's data sections as over its
// other experiment sections: none is named as a section the file should not hold.
TEST_F(DataSectionsTest, AnExperimentReadAsAConfigurationPassesOverItsDataSections) {
  const std::string written = FormatExperimentText("experiment.zpp", false);
  ASSERT_NE(written.find("[DiffCS0000]"), std::string::npos);
  const auto [read, told] = testing::ReadExperimentTextTelling(written, true);
  ASSERT_EQ(read.code, 1) << read.error;
  EXPECT_EQ(told.find("is no section"), std::string::npos) << told;
}

}  // namespace
}  // namespace zefa
