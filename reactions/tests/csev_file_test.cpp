/*
 * Tests the reader of initial sets of nuclei, text lines with Z, N, cross section, its error, a
 * shape and two excitation energies. Accepted lines are gathered into one statistics record with
 * count, extremes and means weighted by cross section. A line that fails a check is skipped, the
 * first such line is described in the fault text, and reading goes on. Most tests pass strings
 * through Read; the others go through a path.
 */
#include "reactions/csev_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/user_file_limits.h"
#include "testing/refused_files.h"

#include "testing/mutated_inputs.h"

namespace zefa {
namespace {

InitialSetStatistics Read(const std::string& text) {
  std::istringstream in(text);
  // The name is used only for the fault message, which begins with it.
  return ReadInitialSetStatistics(in, "set.csev");
}

TEST(CsevFile, CountedLinesAndTheirStatistics) {
  struct Case {
    const char* text;
    int count;
    double sum, meanExcitation;
  };
  // Blanks, tabs and commas all separate fields, and a carriage return at the end does no harm.
  // The shape may be a bare digit or a letter R with a digit, even set apart as in "r 3".
  const Case cases[] = {
      {"50 70 12.5 0 0 20 40\n", 1, 12.5, 30},
      {"50\t70\t12.5\t0\tR0\t20.000\t40.000\n", 1, 12.5, 30},
      {"50,70,12.5,0,1,20,40\r\n", 1, 12.5, 30},
      {"50 70 12.5 0 r 3 20 40\n", 1, 12.5, 30},
      {"! only a comment\n!Z N CS\n", 0, 0, 0},
      {"50 70 -1 0 0 20 40\n", 0, 0, 0},
      {"0 70 12.5 0 0 20 40\n", 0, 0, 0},
      {"50 -1 12.5 0 0 20 40\n", 0, 0, 0},
      {"50 70 12.5 0 0 20\n", 0, 0, 0},
      {"50 70 12.5 0 0 20 x40\n", 0, 0, 0},
      {"50 70 10 0 0 20 40\n40 50 30 0 3 0 20\n", 2, 40, (10 * 30 + 30 * 10) / 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InitialSetStatistics s = Read(c.text);
    EXPECT_EQ(s.count, c.count);
    EXPECT_DOUBLE_EQ(s.crossSectionSum, c.sum);
    // The mean uses the middle of each energy interval: 30 and 10 MeV with weights 10 and 30 give
    // 600 / 40 = 15. Without counted lines it must be 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(s.meanExcitation, c.meanExcitation);
  }
}

TEST(CsevFile, ExtremesAndMeansOfTheNuclei) {
  const InitialSetStatistics s = Read("50 70 10 0 0 20 40\n40 250 30 0 3 0 20\n");
  EXPECT_EQ(s.largestZ, 50);
  EXPECT_EQ(s.smallestZ, 40);
  EXPECT_EQ(s.largestN, 250);
  EXPECT_EQ(s.smallestN, 70);
  // Weighted by cross section: (500 + 1200) / 40 = 42.5 for Z, and 205 for N in the same way.
  EXPECT_DOUBLE_EQ(s.meanZ, (10 * 50 + 30 * 40) / 40.0);
  EXPECT_DOUBLE_EQ(s.meanN, (10 * 70 + 30 * 250) / 40.0);
  EXPECT_EQ(Read("20 210 1 0 0 1 2\n").smallestN, 200);
  InitialSetStatistics missing;
  // The old count shows that a failed read resets the record.
  missing.count = 5;
  EXPECT_FALSE(ReadCsevFile("/nonexistent/no file", missing));
  EXPECT_EQ(missing.count, 0);
}

TEST(CsevFile, FilesThatAreNotInitialSetsAreRefusedAtOnce) {
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly({{"initial set", kCsevFileLimit,
                                                                           [](const std::string& path) {
                                                                             InitialSetStatistics statistics;
                                                                             // The helper wants true for a refused file, hence
                                                                             // the negation; it returns the names of readers that
                                                                             // did not refuse in time.
                                                                             return !ReadCsevFile(path, statistics);
                                                                           }}});
  EXPECT_EQ(taken, std::vector<std::string>{});
}

TEST(CsevFile, LinesOutOfRangeAreNotCountedAndTheFirstIsNamed) {
  // The rows step just over the limits, Z 201 and N 501, or use values that are not finite,
  // negative energies, an upper energy below the lower one, and shapes outside the known set.
  const struct {
    const char* line;
    const char* field;
  } cases[] = {
      {"0 70 12.5 0 0 20 40", "Z"},
      {"201 70 12.5 0 0 20 40", "Z"},
      {"nan 70 12.5 0 0 20 40", "Z"},
      {"50 -1 12.5 0 0 20 40", "N"},
      {"50 501 12.5 0 0 20 40", "N"},
      {"50 70 -1 0 0 20 40", "cross section"},
      {"50 70 inf 0 0 20 40", "cross section"},
      {"50 70 12.5 0 0 -inf 40", "lower excitation energy"},
      {"50 70 12.5 0 0 nan 40", "lower excitation energy"},
      {"50 70 12.5 0 0 -1 40", "lower excitation energy"},
      {"50 70 12.5 0 0 20 nan", "upper excitation energy"},
      {"50 70 12.5 0 0 20 inf", "upper excitation energy"},
      {"50 70 12.5 0 0 20 10", "upper excitation energy"},
      {"50 70 12.5 0 0 20", "upper excitation energy"},
      {"50 70 12.5 x 0 20 40", "cross-section error"},
      {"50 70 12.5 0 4 20 40", "shape"},
      {"50 70 12.5 0 0.5 20 40", "shape"},
      {"50 70 12.5 0 R 20 40", "shape"},
      {"50 70 12.5 0 S0 20 40", "shape"},
  };
  for (const auto& c : cases) {
    // The tested line is the fourth because the comment and the blank line count too. The sound
    // line after it shows that reading continues, so two nuclei are counted.
    const InitialSetStatistics s = Read(std::string("! set\n\n50 70 1 0 0 20 40\n") + c.line + "\n40 50 1 0 0 1 2\n");
    EXPECT_EQ(s.count, 2) << c.line;
    EXPECT_EQ(s.fault, std::string("set.csev, line 4: the ") + c.field + " is missing or out of range.") << c.line;
  }
  EXPECT_EQ(Read("! only\n\n50 70 1 0 0 20 40\n").fault, "");
}

TEST(CsevFile, MutatedFilesCountOnlyNucleiOnTheChart) {
  const std::string sound = "! Z N CS dCS shape ExLow ExHigh\n50 70 12.5 0.1 R0 20 40\n92 146 3e-3 0 1 0 2.5\n";
  for (const std::string& text : testing::MutatedInputs(sound, 400)) {
    const InitialSetStatistics s = Read(text);
    // The sound text has two nuclei; the limit leaves room for mutations that duplicate or split
    // lines.
    ASSERT_LE(s.count, 6) << text;
    EXPECT_TRUE(std::isfinite(s.crossSectionSum) && s.crossSectionSum >= 0) << text;
    EXPECT_TRUE(std::isfinite(s.meanExcitation) && s.meanExcitation >= 0) << text;
    // Without a counted nucleus the extremes describe nothing, so they are not checked.
    if (s.count == 0) continue;
    EXPECT_TRUE(s.smallestZ >= 1 && s.largestZ <= 200 && s.smallestN >= 0 && s.largestN <= 500) << text;
  }
}

}  // namespace
}  // namespace zefa
