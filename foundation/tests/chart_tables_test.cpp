#include "foundation/chart_tables.h"

#include <gtest/gtest.h>

#include "foundation/nucleus.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class ChartTables : public ::testing::Test {
 protected:
  void SetUp() override { AllocateChartTables(); }
  void TearDown() override {
    for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
  }
  testing::TempFolder folder_;
};

TEST_F(ChartTables, ReadsWordsPerElement) {
  ASSERT_EQ(ReadChartTable(gNuclideStateTable, folder_.Write("t.iso", "00\n21\n")), 4);
  EXPECT_EQ(NuclideStateAt(1, 0), 2);
  EXPECT_EQ(NuclideStateAt(1, 1), 1);
  EXPECT_EQ(NuclideStateAt(1, 2), 0);
  EXPECT_EQ(NuclideStateAt(2, 0), 0);
  EXPECT_EQ(ReadChartTable(gNuclideStateTable, folder_ / "missing.iso"), -1);
  EXPECT_EQ(NuclideStateAt(1, 0), 2);
}

TEST_F(ChartTables, WriteThenReadKeepsRowsOneToTwoHundred) {
  for (int Z = 0; Z <= kChartMaxZ; ++Z)
    for (int N = 0; N <= kChartMaxN; N += 7) gNuclideStateTable[Z * kChartRowLength + N] = static_cast<char>('0' + (Z + N) % 20);
  const ChartTable written = gNuclideStateTable;
  ASSERT_TRUE(WriteChartTable(gNuclideStateTable, folder_ / "t.iso"));
  ASSERT_EQ(ReadChartTable(gDiscoveryTable, folder_ / "t.iso"), kChartCellCount);
  for (int cell = kChartRowLength; cell < kChartCellCount; ++cell) ASSERT_EQ(gDiscoveryTable[cell], written[cell]) << cell;
  for (int N = 0; N <= kChartMaxN; ++N) EXPECT_EQ(gDiscoveryTable[N], '0');
  EXPECT_FALSE(WriteChartTable(gNuclideStateTable, folder_ / "no/such/folder/t.iso"));
}

TEST_F(ChartTables, StateReadersAndSetters) {
  EXPECT_EQ(NuclideStateAt(0, 0), -1);
  EXPECT_EQ(NuclideStateAt(-1, 5), 0);
  EXPECT_EQ(NuclideStateAt(201, 5), 0);
  const Celement iron(26, 30, 26, true);
  SetNuclideState(iron, kStateProducible);
  gRateStateTable = gNuclideStateTable;
  EXPECT_EQ(GetNuclideState(iron), 0);
  EXPECT_EQ(GetRateState(iron), kStateProducible);
  SetDiscoveryState(iron, 1);
  EXPECT_EQ(GetDiscoveryState(iron), 1);
  EXPECT_STREQ(gNuclideStateText[kStateStable], "Stable");
  EXPECT_EQ(CountIsomerRecords(iron), -1);
}

}  // namespace
}  // namespace zefa
