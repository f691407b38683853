/*
 * Checks the table of efficiency against rate that is read from a text file: its header of row
 * count and two scale flags, its points, and the value interpolated from them. Each test writes
 * its text to one scratch file, loads it and reads the curve or the fault. A failed load must
 * leave no table behind, even after a good one.
 */
#include "beamline/efficiency_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/mutated_inputs.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

class EfficiencyFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  // Each call replaces the file. Binary mode keeps the line ends as given, and the stream closes
  // before the path is returned for loading.
  const std::string& Write(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    return path_;
  }
  std::string path_ = (testing::RunFolder() / "efficiency.eff").string();
};

TEST_F(EfficiencyFileTest, ReadsRowsFlagsAndPointsWithSeparatorsAndComments) {
  EfficiencyFile file;
  file.SetFileName("rate.eff");
  // The header gives three rows, a logarithmic rate and a plain efficiency. Commas and tabs
  // separate numbers like blanks, and text after the needed numbers is ignored.
  ASSERT_EQ(file.Load(Write("3 1 0  header comment\n2, 0.9\n3\t0.5 pps\n4 , 0.25 last\n")), kEfficiencyLoaded);
  EXPECT_EQ(file.Rows(), 3);
  EXPECT_TRUE(file.LogRate());
  EXPECT_FALSE(file.LogEfficiency());
  ASSERT_EQ(file.Curve().size(), 3u);
  EXPECT_DOUBLE_EQ(file.Curve()[1].rate, 3);
  EXPECT_DOUBLE_EQ(file.Curve()[2].efficiency, 0.25);
  EXPECT_EQ(file.Name(), "rate.eff");
  file.SetFileName("other.eff\nsecond line");  // a new name drops the table
  EXPECT_EQ(file.Name(), "other.eff");
  EXPECT_FALSE(file.HasCurve());
}

TEST_F(EfficiencyFileTest, EfficiencyAtARate) {
  EfficiencyFile file;
  EXPECT_EQ(file.EfficiencyAt(100), 1.0);  // no table
  // log10 of the rate against the efficiency; the parabola through the three
  // points is 0.9 - 0.4 (x - 2) + 0.075 (x - 2)(x - 3).
  ASSERT_EQ(file.Load(Write("3 1 0\n2 0.9\n4 0.25\n3 0.5\n")), kEfficiencyLoaded);
  // The rows in the file are out of order and must be sorted first. At sqrt(1e5) x is 2.5, so the
  // parabola gives 0.9 - 0.2 - 0.01875 = 0.68125. Beyond the ends the nearest point holds, and a
  // rate of zero or less, which has no logarithm, gives 1.
  const struct {
    double rate, efficiency;
  } cases[] = {{0, 1.0}, {-5, 1.0}, {10, 0.9}, {100, 0.9}, {1e3, 0.5}, {std::sqrt(1e5), 0.68125}, {1e4, 0.25}, {1e9, 0.25}};
  for (const auto& c : cases) EXPECT_NEAR(file.EfficiencyAt(c.rate), c.efficiency, 1e-9) << c.rate;
  // log10 of the efficiency is taken back.
  ASSERT_EQ(file.Load(Write("2 0 1\n1 -1\n100 -1\n")), kEfficiencyLoaded);
  EXPECT_NEAR(file.EfficiencyAt(50), 0.1, 1e-12);
}

TEST_F(EfficiencyFileTest, EachFaultHasItsResultAndLeavesNoTable) {
  const struct {
    const char* text;
    int result;
    const char* message;
  } cases[] = {
      {"", kEfficiencyNoRowCount, "wrong 1-st string (first arguments)"},
      {"rows 0 0\n", kEfficiencyNoRowCount, "wrong 1-st string (first arguments)"},
      {"5\n", kEfficiencyNoScaleFlag, "wrong 1-st string (last arguments)"},
      {"1 0 0\n1 1\n", kEfficiencyTooFewRows, "wrong \"number of rows\" value"},
      {"-3 0 0\n", kEfficiencyTooFewRows, "wrong \"number of rows\" value"},
      {"5 0 0\n1 1\n2 1\n3 1\n", kEfficiencyMissingRows, "n_row parameter > actual row number"},
      {"2 0 0\n1 1\nabc 1\n", kEfficiencyBadData, "wrong data"},
      {"2 0 0\n1 1\n2\n", kEfficiencyBadData, "wrong data"},
  };
  for (const auto& c : cases) {
    EfficiencyFile file;
    // A good table is loaded first, so HasCurve() below shows that the failed load removed it.
    ASSERT_EQ(file.Load(Write("2 0 0\n1 1\n2 1\n")), kEfficiencyLoaded);
    EXPECT_EQ(file.Load(Write(c.text)), c.result) << c.text;
    EXPECT_FALSE(file.HasCurve()) << c.text;
    EXPECT_EQ(EfficiencyLoadMessage(c.result), c.message);
  }
  EfficiencyFile file;
  EXPECT_EQ(file.Load(path_ + ".absent"), kEfficiencyOpenError);
  EXPECT_EQ(EfficiencyLoadMessage(kEfficiencyOpenError), "File  open error!\nCheck path");
  EXPECT_EQ(EfficiencyLoadMessage(kEfficiencyLoaded), "");
}

TEST_F(EfficiencyFileTest, FlagsAndPointsOutOfRangeAreRefusedByLineAndField) {
  // Flags are 0 or 1. An efficiency lies between 0 and 1, so its logarithm may not exceed 0: with
  // the flag set, -1 passes and 0.5 is refused. A plain rate may not be negative, and 1e999
  // overflows a double. Lines count from 1 with the header included.
  const struct {
    const char* text;
    int result;
    int line;
    const char* field;
  } cases[] = {
      {"2 -100 0\n1 1\n2 1\n", kEfficiencyNoScaleFlag, 1, "rate scale flag"},
      {"2 0.5 0\n1 1\n2 1\n", kEfficiencyNoScaleFlag, 1, "rate scale flag"},
      {"2 0 7\n1 1\n2 1\n", kEfficiencyNoScaleFlag, 1, "efficiency scale flag"},
      {"2 0 0\n1 1\n2 1.5\n", kEfficiencyBadData, 3, "efficiency"},
      {"2 0 0\n1 -0.1\n2 1\n", kEfficiencyBadData, 2, "efficiency"},
      {"2 0 1\n1 -1\n2 0.5\n", kEfficiencyBadData, 3, "efficiency"},
      {"2 0 0\n-1 0.5\n2 1\n", kEfficiencyBadData, 2, "rate"},
      {"2 1 0\n1 0.5\n1e999 1\n", kEfficiencyBadData, 3, "rate"},
  };
  for (const auto& c : cases) {
    EfficiencyFile file;
    EXPECT_EQ(file.Load(Write(c.text)), c.result) << c.text;
    EXPECT_FALSE(file.HasCurve()) << c.text;
    EXPECT_EQ(file.Fault(), path_ + ", line " + std::to_string(c.line) + ": the " + c.field +
                                " is missing or out of range.")
        << c.text;
  }
  EfficiencyFile file;
  ASSERT_EQ(file.Load(Write("3 1 0\n-1 0\n0 1\n2 0.5\n")), kEfficiencyLoaded);  // log10 rates may be negative
  EXPECT_EQ(file.Fault(), "");
}

TEST_F(EfficiencyFileTest, SurvivesMutatedFiles) {
  // Counts accepted texts; without the check at the end the test would also pass if every mutation
  // were refused.
  int loaded = 0;
  for (const std::string& text : testing::MutatedInputs("4 0 1\n10 -0.1\n100 -0.2\n1000 -0.4\n10000 -1\n", 300)) {
    EfficiencyFile file;
    if (file.Load(Write(text)) != kEfficiencyLoaded) {
      EXPECT_FALSE(file.HasCurve());
      continue;
    }
    ++loaded;
    EXPECT_GE(file.Rows(), 2);
    EXPECT_EQ(static_cast<int>(file.Curve().size()), file.Rows());
    for (const EfficiencyPoint& point : file.Curve()) {
      // A stored rate may be negative if it is a logarithm. The efficiency is taken back from its
      // logarithm first, so one range check serves both scales.
      EXPECT_TRUE(std::isfinite(point.rate) && (file.LogRate() || point.rate >= 0)) << text;
      const double efficiency = file.LogEfficiency() ? std::pow(10.0, point.efficiency) : point.efficiency;
      EXPECT_TRUE(efficiency >= 0 && efficiency <= 1) << text;
    }
  }
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace zefa
