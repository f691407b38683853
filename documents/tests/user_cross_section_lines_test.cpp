// The lines of the user cross sections kept in a document: each is taken as
// written or refused naming line and key; what is taken is what the
// production cross sections then use.

#include <gtest/gtest.h>

#include <string>

#include "documents/tests/document_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/user_cross_sections.h"
#include "reactions/mechanism_cross_sections.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::ReadExperimentTextTelling;

TEST_F(DocumentTest, UserCrossSectionLinesAreTakenAsWrittenOrRefused) {
  const Celement sulphur(16, 26, 16);
  gUserCrossSections->SetCrossSection(sulphur, 1.23e-3, 0.25, 0);
  gUserCrossSections->SetCrossSection(Celement(16, 27, 16), 5, 0, 0);
  const std::string text = FormatExperimentText("experiment.zpp", false);
  const std::string written = "1     42S   = 0.00123 0.25 0\n";
  const std::size_t at = text.find(written);
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t lineNumber = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
  struct Case {
    const char* value;
    const char* refused;  // what the refusal names; null when taken
    double crossSection, error;
    int mechanism;
  };
  const Case cases[] = {
      {"0.00123 0.25 0", nullptr, 1.23e-3, 0.25, 0},
      {"0.00123 0.25 3", nullptr, 1.23e-3, 0.25, 3},
      // An error below 0, as earlier writers wrote none, is none (0), with a note.
      {"0.00123 -777 0", nullptr, 1.23e-3, 0, 0},
      {"-0.00123 0.25 0", "number 1", 0, 0, 0},
      {"1e21 0.25 0", "number 1", 0, 0, 0},
      {"0.00123 0.25 12", "number 3", 0, 0, 0},
      {"0.00123 0.25 -1", "number 3", 0, 0, 0},
      {"0.00123 0.25 2.5", "number 3", 0, 0, 0},
      // The first number missing: the error would have become the cross section.
      {"0.25 0", "number 3", 0, 0, 0},
      {"", "number 1", 0, 0, 0},
      {"0.00123 0.25 0 7", "number 3", 0, 0, 0},
      {"0.00123 mb 0.25 0", "number 2", 0, 0, 0},
  };
  gOptions->CrossSectionFitFile = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gUserCrossSections->Clear();
    gUserCrossSections->SetCrossSection(Celement(20, 28, 20), 9, 0, 0);  // the previous document's
    std::string damaged = text;
    damaged.replace(at, written.size(), std::string("1     42S   = ") + c.value + "\n");
    const auto [read, told] = ReadExperimentTextTelling(damaged);
    if (c.refused) {
      ASSERT_EQ(read.code, -1);
      EXPECT_NE(read.error.find(Format("line %zu: the %s of the value of \"1     42S\" in [cross sections]",
                                       lineNumber, c.refused)),
                std::string::npos)
          << read.error;
      EXPECT_EQ(gUserCrossSections->Count(), 1);
      EXPECT_EQ(gUserCrossSections->FindCrossSection(Celement(20, 28, 20), 0), 9);
      continue;
    }
    ASSERT_EQ(read.code, 1) << read.error;
    ASSERT_EQ(gUserCrossSections->Count(), 2);
    EXPECT_EQ(gUserCrossSections->FindCrossSection(sulphur, c.mechanism), c.crossSection);
    EXPECT_EQ(gUserCrossSections->FindError(sulphur, c.mechanism), c.error);
    EXPECT_EQ(told.find(Format("line %zu", lineNumber)) != std::string::npos, c.error != 0.25) << told;
    if (c.mechanism != 0) continue;
    // The production cross section in the target is the one taken.
    gOptions->MainMechanism = 0;
    const Creglage nucleus(sulphur);
    double target = 0, stripper = 0;
    ProductionCrossSections(target, stripper, &nucleus);
    EXPECT_EQ(target, c.crossSection);
  }
}

}  // namespace
}  // namespace zefa
