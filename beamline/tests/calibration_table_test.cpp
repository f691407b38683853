/*
 * Feeds the calibration reader small text files from a temporary folder, first with chosen faults
 * and then with mutated copies of a good table. A refused file has to leave the table empty and a
 * fault text behind, while a loaded one has to interpolate to finite numbers in both directions.
 */
#include "beamline/calibration_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

TEST(CalibrationTableRead, RefusesFlatStepsAndNonNumbersByLineAndColumn) {
  const testing::TempFolder folder;
  const struct {
    const char* text;
    int line;
    const char* field;
  } cases[] = {
      {"2 3\n0 0\n1e-320 1\n2 2\n", 3, "current"},
      {"2 3\n1000000 0\n1000000.0000001 1\n1000001 2\n", 3, "current"},
      {"2 3\n0 0\n1 1\n1 2\n", 4, "current"},
      {"2 3\n0 0\n1 1\n2 1\n", 4, "field read"},
      {"2 2\n0 0\n1 inf\n", 3, "field read"},
      {"2 3\n0 0\n1\n2 2\n", 3, "field read"},
      {"3 2\n0 0 0\n1 1 nan\n", 3, "field set"},
      {"4 2\n0 0 0 0\n1 1 1 -1\n", 3, "column 4"},
      {"2 3\n0 0\n1 1\n", 4, "row"},
      {"1 3\n0\n1\n2\n", 1, "column or row count"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Write("magnet.cal", c.text);
    CalibrationTable table;
    EXPECT_EQ(table.Read(path), CalibrationStatus::kBadFormat) << c.text;
    EXPECT_TRUE(table.Empty()) << c.text;
    EXPECT_EQ(table.Fault(), path + ", line " + std::to_string(c.line) + ": the " + c.field +
                                 " is missing or out of range.")
        << c.text;
  }
  CalibrationTable table;
  ASSERT_EQ(table.Read(folder.Write("small.cal", "2 3\n0 0\n1e-3 1\n2e-3 2\n")), CalibrationStatus::kLoaded);
  EXPECT_EQ(table.Fault(), "");
  // Tiny currents are fine as long as the steps are distinct: field 1.5 lies midway between 1 and
  // 2, so the current is midway between 1e-3 and 2e-3.
  EXPECT_NEAR(table.Interpolate(kCalibrationField, kCalibrationCurrent, 1.5), 1.5e-3, 1e-15);
}

TEST(CalibrationTableRead, MutatedTablesHoldOnlyFiniteIncreasingColumns) {
  const testing::TempFolder folder;
  const std::string sound = "3 4  current, field read, field set\n0 0 0\n10 1 1.1\n20 2 2.2\n30 3 3.3\n";
  int loaded = 0;
  for (const std::string& text : testing::MutatedInputs(sound, 400)) {
    CalibrationTable table;
    if (table.Read(folder.Write("magnet.cal", text)) != CalibrationStatus::kLoaded) {
      EXPECT_TRUE(table.Empty()) << text;
      EXPECT_FALSE(table.Fault().empty()) << text;
      continue;
    }
    ++loaded;
    for (double x : {0.0, 5.0, 15.0, 25.0, 30.0}) {
      EXPECT_TRUE(std::isfinite(table.Interpolate(kCalibrationCurrent, kCalibrationField, x))) << text;
      // Fields in the good table are about a tenth of the currents, so x / 10 probes the same
      // region in the inverse direction.
      EXPECT_TRUE(std::isfinite(table.Interpolate(kCalibrationField, kCalibrationCurrent, x / 10))) << text;
    }
  }
  // Without this check the test would pass even if each mutated table were refused and no
  // interpolation ever ran.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace zefa
