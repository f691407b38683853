/*
 * Checks the calibration table without a dialog: which files it loads, and what it returns
 * between, beyond and without data points. A lookup names the column to search and the column to
 * return, so one table answers in both directions. A read that fails must leave the table empty,
 * and lookups in it give 0.
 */
#include "beamline/calibration_table.h"

#include <gtest/gtest.h>

#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using CalibrationTableTest = BlockDialogTest;

// Current to field read: quadratic inside, linear through the end points outside.
TEST_F(CalibrationTableTest, LookupInterpolatesInsideAndExtrapolatesAtTheEnds) {
  CalibrationTable table;
  ASSERT_EQ(table.Read(WriteFile("example.cal", kExampleCalibration)), CalibrationStatus::kLoaded);
  EXPECT_EQ(table.ColumnCount(), 3);
  EXPECT_EQ(table.RowCount(), 4);
  const struct {
    double current;
    double field;
  } cases[] = {{-50, -0.1255}, {50, 0.1255}, {150, 0.3765}, {250, 0.626}, {350, 0.8725}};
  // At 250 the parabola through 100, 200 and 300 gives 0.626, where a straight line would give
  // 0.6255. At 350 the last segment continues: 0.749 + 50 * 0.00247 = 0.8725.
  for (const auto& c : cases) EXPECT_NEAR(table.Lookup(0, 1, c.current), c.field, 1e-12) << c.current;
  // The same columns the other way round, from field read back to current.
  EXPECT_NEAR(table.Lookup(1, 0, 0.502), 200, 1e-9);
}

TEST_F(CalibrationTableTest, BadFilesLeaveNoTable) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    CalibrationStatus status;
  } cases[] = {
      {"short.cal", {"3 5", "0 0 0", "100 0.251 0.250", "200 0.502 0.500", "300 0.749 0.750"},
       CalibrationStatus::kBadFormat},
      {"missing_number.cal", {"3 4", "0 0 0", "100 0.251 0.250", "200 0.502", "300 0.749 0.750"},
       CalibrationStatus::kBadFormat},
      {"falling.cal", {"3 4", "0 0 0", "100 0.251 0.250", "200 0.202 0.500", "300 0.749 0.750"},
       CalibrationStatus::kBadFormat},
      {"one_column.cal", {"1 4", "0", "1", "2", "3"}, CalibrationStatus::kBadFormat},
      {"one_row.cal", {"2 1", "0 0"}, CalibrationStatus::kBadFormat},
      {"comments.cal", {"2 2  two columns", "0, 0 ! start", "10\t1.5 end"}, CalibrationStatus::kLoaded},
  };
  // "falling.cal" fails because its second column drops from 0.251 to 0.202. "comments.cal" loads:
  // commas and tabs separate numbers, and text after them is ignored.
  for (const auto& c : cases) {
    CalibrationTable table;
    EXPECT_EQ(table.Read(WriteFile(c.name, c.lines)), c.status) << c.name;
    EXPECT_EQ(table.Empty(), c.status != CalibrationStatus::kLoaded) << c.name;
  }
  CalibrationTable table;
  EXPECT_EQ(table.Read(ScratchPath("none.cal")), CalibrationStatus::kAbsent);
  EXPECT_EQ(table.Read(ScratchPath("")), CalibrationStatus::kAbsent);  // the folder is no file
  EXPECT_EQ(table.Lookup(0, 1, 5), 0);
  ASSERT_EQ(table.Read(WriteFile("two.cal", {"2 2", "0 0", "1 1"})), CalibrationStatus::kLoaded);
  EXPECT_EQ(table.Lookup(1, 2, 0.5), 0);  // no field-set column
}

}  // namespace
}  // namespace zefa::ui
