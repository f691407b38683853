/*
 * Checks the share of the first decay branch as it is read, saved and printed. The chart fixture
 * supplies nuclides and branching values, so each test sets just the entries it needs. The save
 * test redirects the global table path to a temporary folder, and the report tests compare lines
 * of BranchingReport by position and text.
 */
#include "tools/nucleardata/branching_ratios.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

class BranchingRatios : public testing_fixtures::RadiationChartTest {};

TEST_F(BranchingRatios, FirstShareIsTheClampedTableValueOrAHalf) {
  SetBranching(29, 35, 0.25);
  SetBranching(29, 37, 1.3);
  // The value 1.3 is cut to 1, and N = 36, for which the test sets no value, gives one half.
  const struct { int N; double share; } cases[] = {{35, 0.25}, {37, 1.0}, {36, 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FirstBranchShare(Celement(29, c.N, 29)), c.share) << c.N;
}

TEST_F(BranchingRatios, SaveWritesTheWholeTable) {
  testing::TempFolder folder;
  // The path is global, so it is kept here and put back at the end for the other tests.
  const std::string saved = gHalfLifeTableFiles[kBranchingRatioTable];
  gHalfLifeTableFiles[kBranchingRatioTable] = folder.Path() + "branching_ratio.zbase";
  // The value is passed in percent but stored as a share: 61.52 becomes 0.6152, under the key 1000
  // Z + N = 29035.
  ASSERT_TRUE(SaveFirstBranch(Celement(29, 35, 29), 61.52));
  std::ifstream file(gHalfLifeTableFiles[kBranchingRatioTable]);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("29035 6.152000e-01"), std::string::npos) << text.str();
  EXPECT_NEAR(FirstBranchShare(Celement(29, 35, 29)), 0.6152, 1e-7);

  // The subfolder does not exist, so the file cannot be created and the save must report failure.
  gHalfLifeTableFiles[kBranchingRatioTable] = folder.Path() + "missing/branching_ratio.zbase";
  EXPECT_FALSE(SaveFirstBranch(Celement(29, 35, 29), 50));
  gHalfLifeTableFiles[kBranchingRatioTable] = saved;
}

TEST_F(BranchingRatios, ReportOfAnElement) {
  // Five nuclides are added but three rows are expected: the absent and the unbound one get no
  // row, so the table starts at A = 29 + 34 = 63.
  AddNuclide(29, 30, kStateAbsent);
  AddNuclide(29, 31, kStateUnbound, 1);
  AddNuclide(29, 34, kStateStable);
  AddNuclide(29, 35, 4, 45720);  // beta+ and beta-
  AddNuclide(29, 36, kStateBetaMinus, 1e-20);
  SetBranching(29, 35, 0.6152);
  const std::vector<std::string> lines = BranchingReport(29);
  ASSERT_EQ(lines.size(), 6u + 3u + 5u);
  EXPECT_EQ(lines[1], "  Z=29  (Copper)");
  EXPECT_EQ(lines[3], std::string(70, '-'));
  EXPECT_EQ(lines[6], std::string("| 63 | ") + gDecayNames[kRadDecayStable] +
                          " |..100...|..........|........|...........|...........|");
  // The second share is the remainder, 100 - 61.52 = 38.48.
  EXPECT_EQ(lines[7], std::string("| 64 | ") + gDecayNames[gDecayPairs[4][0]] + " |  61.52 | " +
                          gDecayNames[gDecayPairs[4][1]] + " |  38.48 | 4.572e+04 |...........|");
  EXPECT_EQ(lines[8], std::string("| 65 | ") + gDecayNames[kRadDecayBetaMinus] +
                          " |..100...|..........|........|..<.1e-20..|...........|");
  EXPECT_EQ(lines.back(), "See the AME dialog for details");
}

// A stable nucleus's abundance comes from its database record; the database
// window's record and its unsaved edit stay as they are.
TEST_F(BranchingRatios, AbundanceFromTheDatabaseLeavesTheWindowsRecord) {
  std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
  // Database fields count from 1 and the first holds the key, so field f is found at position f -
  // 2 of this list.
  fields[kFieldHalfLife - 2] = "69.15";
  fields[kFieldHalfLifeUnit - 2] = "stable";
  testing::OpenedTable table(gNuclideDatabase, kNuclideFieldCount, 7, {{29034, fields}, {29036, fields}});
  ASSERT_EQ(d_getrec(table.Dbf(), 2), 0);
  // The edit stays unsaved in the record buffer; a report that moved the table to another record
  // would lose it.
  ASSERT_EQ(d_putfld(table.Dbf(), kFieldHalfLife, "9"), 0);
  const std::string edit = table.Dbf().record;
  AddNuclide(29, 34, kStateStable);
  const std::vector<std::string> lines = BranchingReport(29);
  ASSERT_GE(lines.size(), 7u);
  // The last twelve characters are the end of the abundance column, filled from the half-life
  // field because its unit says stable.
  EXPECT_EQ(lines[6].substr(lines[6].size() - 12), ".. 69.150..|");
  EXPECT_EQ(table.Dbf().currentRecord, 2);
  EXPECT_EQ(table.Dbf().record, edit);
}

}  // namespace
}  // namespace zefa
