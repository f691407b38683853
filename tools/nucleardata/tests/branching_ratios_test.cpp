#include "tools/nucleardata/branching_ratios.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

class BranchingRatios : public testing_fixtures::RadiationChartTest {};

TEST_F(BranchingRatios, FirstShareIsTheClampedTableValueOrAHalf) {
  SetBranching(29, 35, 0.25);
  SetBranching(29, 37, 1.3);
  const struct { int N; double share; } cases[] = {{35, 0.25}, {37, 1.0}, {36, 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FirstBranchShare(Celement(29, c.N, 29)), c.share) << c.N;
}

TEST_F(BranchingRatios, SaveWritesTheWholeTable) {
  testing::TempFolder folder;
  const std::string saved = gHalfLifeTableFiles[kBranchingRatioTable];
  gHalfLifeTableFiles[kBranchingRatioTable] = folder.Path() + "branching_ratio.zbase";
  ASSERT_TRUE(SaveFirstBranch(Celement(29, 35, 29), 61.52));
  std::ifstream file(gHalfLifeTableFiles[kBranchingRatioTable]);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("29035 6.152000e-01"), std::string::npos) << text.str();
  EXPECT_NEAR(FirstBranchShare(Celement(29, 35, 29)), 0.6152, 1e-7);

  gHalfLifeTableFiles[kBranchingRatioTable] = folder.Path() + "missing/branching_ratio.zbase";
  EXPECT_FALSE(SaveFirstBranch(Celement(29, 35, 29), 50));
  gHalfLifeTableFiles[kBranchingRatioTable] = saved;
}

TEST_F(BranchingRatios, ReportOfAnElement) {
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
  EXPECT_EQ(lines[7], std::string("| 64 | ") + gDecayNames[gDecayPairs[4][0]] + " |  61.52 | " +
                          gDecayNames[gDecayPairs[4][1]] + " |  38.48 | 4.572e+04 |...........|");
  EXPECT_EQ(lines[8], std::string("| 65 | ") + gDecayNames[kRadDecayBetaMinus] +
                          " |..100...|..........|........|..<.1e-20..|...........|");
  EXPECT_EQ(lines.back(), "See the AME dialog for details");
}

}  // namespace
}  // namespace zefa
