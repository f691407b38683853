/*
 * Runs the solver's example problems and reads back the text they write. The series test works on
 * log files in a temporary folder, while tests of single reports hand a writing callback to one
 * helper that returns its output as a string. Layout is compared with fixed text, and the check of
 * Meyer's minimum parses its numbers out of the report, so new wording there can break tests
 * although the solver is unchanged.
 */
#include "tools/fitting/levmar_examples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "testing/temp_folder.h"
#include "tools/fitting/levmar_report.h"

namespace zefa {
namespace {

using testing::TempFolder;

// What a callback writes into a temporary file.
template <typename Write>
std::string Captured(Write write) {
  std::FILE* file = std::tmpfile();
  write(file);
  // The write position after the callback is the text's length. The rewind that follows is also
  // what permits reading after writing on one stream.
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

TEST(LevmarExamples, SeriesWritesFourLogsAndChecksTheJacobianOnlyWhereItIsUsed) {
  TempFolder folder;
  const std::vector<std::string> logs =
      RunLevmarExampleSeries(4, 1000, kLevmarDefaultOptions.data(), folder.Path());
  ASSERT_EQ(logs.size(), 4u);
  // The digit after the problem number stands for the Jacobian and the last one for the box, so
  // "10" is a run with Jacobian and without bounds.
  EXPECT_EQ(folder.Listing(), "LevMar 4 00.log;LevMar 4 01.log;LevMar 4 10.log;LevMar 4 11.log;");
  EXPECT_EQ(logs[1], folder / "LevMar 4 01.log");
  for (const char* name : {"LevMar 4 00.log", "LevMar 4 01.log"}) {
    const std::string text = folder.Read(name);
    EXPECT_EQ(text.find("gradient"), std::string::npos) << name;
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Jacob: No,  Box: ", 0), 0u) << name;
  }
  for (const char* name : {"LevMar 4 10.log", "LevMar 4 11.log"}) {
    const std::string text = folder.Read(name);
    EXPECT_EQ(text.rfind("---- gradient start \ngradient 0, err ", 0), 0u) << name;
    // The problem has 16 measurements, reported as 0 to 15. If the last line is missing, this is
    // npos, which is below nothing, and the comparison fails.
    const std::size_t stop = text.find("gradient 15, err ");
    EXPECT_LT(stop, text.find("---- gradient stop \n\nJacob: Yes,  Box: ")) << name;
  }
  const std::string boxed = folder.Read("LevMar 4 11.log");
  EXPECT_NE(boxed.find("Box: Yes\nLow Bounds:+1  +1  +1  \nUpp Bounds:+9  +9  +9  \n\n"
                       "-----------------------------------\n==>  Results for Meyer's (reformulated) problem(4):\n"
                       "Levenberg-Marquardt returned "),
            std::string::npos);
  EXPECT_NE(boxed.find("\n\nOptions info:\n0: 1.000e-03\tmu\n"), std::string::npos);
  EXPECT_NE(boxed.find("4: 1.000e-06\tdelta      aprrox.step\n\nMinimization info:\n0: "), std::string::npos);
  EXPECT_NE(boxed.find("\n5: "), std::string::npos);
  EXPECT_NE(boxed.find(" \t\t# iterations\n"), std::string::npos);
  EXPECT_NE(boxed.find("\nTermination reason: "), std::string::npos);
  EXPECT_NE(boxed.find("\n\nCovariance of the fit :\n+"), std::string::npos);
}

// Meyer's problem has its published minimum x = (0.0056096, 6181.35, 345.224)
// (Moré, Garbow and Hillstrom 1981); the reformulation y/1000 = x1 exp(10 x2 /
// (t/100 + x3) - 13) moves it to (0.0056096e-3 e^13, 6181.35/1000, 345.224/100).
TEST(LevmarExamples, MeyersProblemReachesItsPublishedMinimum) {
  // e^13 is about 442413, so the first value becomes 5.6096e-6 * 442413 = 2.48176.
  const double published[3] = {0.0056096e-3 * std::exp(13.0), 6.18135, 3.45224};
  for (int useBox : {0, 1}) {
    const std::string text =
        Captured([useBox](std::FILE* f) { RunLevmarExample(f, 4, 1, useBox, 1000, kLevmarDefaultOptions.data()); });
    const std::size_t at = text.find("Solution: ");
    ASSERT_NE(at, std::string::npos);
    double x[3] = {};
    ASSERT_EQ(std::sscanf(text.c_str() + at, "Solution: %lf %lf %lf", &x[0], &x[1], &x[2]), 3);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], published[j], 2e-4 * published[j]) << j << " box " << useBox;
  }
}

TEST(LevmarExamples, WoodsFunctionAlwaysRunsOnDifferences) {
  // The 1 after the problem number asks for the Jacobian, yet the report has to say No.
  const std::string text = Captured([](std::FILE* f) { RunLevmarExample(f, 3, 1, 0, 1000, nullptr); });
  EXPECT_EQ(text.rfind("Jacob: No,  Box: No\n", 0), 0u);
  EXPECT_NE(text.find("Results for Wood's function(3):"), std::string::npos);
}

TEST(LevmarExamples, ProblemNumbersOutsideTheTableRunRosenbrock) {
  // The table ends at 15, so -1 and 16 are the nearest numbers outside it.
  for (int problem : {-1, 16}) EXPECT_STREQ(GetLevmarExample(problem).name, "Rosenbrock function");
  EXPECT_STREQ(GetLevmarExample(15).name, "equilibrium combustion problem");
}

TEST(LevmarReport, TerminationLineOnlyForKnownReasons) {
  for (double reason : {0.0, -1.0, 8.0, 0.5}) {
    double info[kLevmarInfoSize] = {};
    info[kInfoReason] = reason;
    // 0, -1 and 8 lie outside the reasons 1 to 7 and print nothing. 0.5 is above 0 but names no
    // reason, so the line appears with a single blank as its text.
    const std::string expected = reason == 0.5 ? "T:  \n" : "";
    EXPECT_EQ(Captured([&](std::FILE* f) { WriteLevmarTermination(f, info, "T: %s\n"); }), expected)
        << reason;
  }
  double info[kLevmarInfoSize] = {};
  info[kInfoReason] = 7;
  EXPECT_EQ(Captured([&](std::FILE* f) { WriteLevmarTermination(f, info, "T: %s\n"); }),
            "T: 7 - stopped by invalid (i.e. NaN or Inf) \"func\" values. This is a user error\n");
}

}  // namespace
}  // namespace zefa
