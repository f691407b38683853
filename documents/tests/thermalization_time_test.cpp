// The equilibration time coefficient of a document: a number below its range
// is a time in seconds, as older files held it, read scaled with a note and
// refused when the scaled number still lies below; what the writer writes
// reopens unchanged.

#include <gtest/gtest.h>

#include <string>

#include "deexcitation/prefragment_excitation.h"
#include "documents/tests/document_fixture.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::ReadExperimentTextTelling;

// The document with the value of the time coefficient's line replaced.
std::string WithTimeCoefficient(std::string text, const std::string& value) {
  const std::size_t line = text.find("ThermaTimeCoef");
  const std::size_t from = text.find("= ", line) + 2;
  return text.replace(from, text.find(' ', from) - from, value);
}

TEST_F(DocumentTest, TheTimeCoefficientReadsAsItsRangeAndTheRuleForSecondsSay) {
  const std::string text = FormatExperimentText("experiment.zpp", false);
  struct Case {
    const char* value;
    double taken;  // 0: refused
    bool noted;
  };
  const Case cases[] = {
      {"3.000e+00", 3, false},  {"1e-20", 1e-20, false}, {"1e+20", 1e20, false},
      {"3e-22", 3, true},       {"1e-21", 10, true},     {"1e-42", 1e-20, true},
      {"9e-43", 0, false},      {"1e-50", 0, false},     {"0", 0, false},          {"-1", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gFireballSettings.thermalizationTime = 7;
    const auto [read, told] = ReadExperimentTextTelling(WithTimeCoefficient(text, c.value));
    if (c.taken == 0) {
      ASSERT_EQ(read.code, -1);
      EXPECT_NE(read.error.find("\"ThermaTimeCoef\" in [excitation_energy]"), std::string::npos) << read.error;
      EXPECT_EQ(gFireballSettings.thermalizationTime, 7);
      continue;
    }
    ASSERT_EQ(read.code, 1) << read.error;
    EXPECT_NEAR(gFireballSettings.thermalizationTime, c.taken, c.taken * 1e-12);
    EXPECT_EQ(told.find("ThermaTimeCoef") != std::string::npos, c.noted) << told;
  }
  // Whatever the writer writes reopens unchanged.
  for (const double written : {1.23456789, 1e-20, 1.2345678901234e-20, 3.0}) {
    SCOPED_TRACE(written);
    gFireballSettings.thermalizationTime = written;
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    gFireballSettings.thermalizationTime = 7;
    ASSERT_EQ(ReadExperimentText(saved, false).code, 1);
    EXPECT_EQ(gFireballSettings.thermalizationTime, written);
  }
}

}  // namespace
}  // namespace zefa
