/*
 * Checks the nuclide chart tables: reading and writing them as text, access to single states, the
 * lookup of listed isomers, and the table of states that production rates would reach. The tables,
 * the isomer list and the program folder are globals shared by the tests. The fixture allocates
 * the tables before each test and empties them after it, while the tests that fill the isomer list
 * or set the program folder reset those themselves.
 */
#include "foundation/chart_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/nucleus.h"
#include "platform/system/user_channel.h"
#include "settings/isomer_list.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class ChartTables : public ::testing::Test {
 protected:
  void SetUp() override { AllocateChartTables(); }
  void TearDown() override {
    // Emptied so that no state set by one test is seen by the next.
    for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
  }
  testing::TempFolder folder_;
};

TEST_F(ChartTables, ReadsWordsPerElement) {
  // The first word is the row of Z = 0 and the second that of Z = 1, with N counted from 0 along
  // the word; the result 4 is the number of cells read.
  ASSERT_EQ(ReadChartTable(gNuclideStateTable, folder_.Write("t.iso", "00\n21\n")), 4);
  EXPECT_EQ(NuclideStateAt(1, 0), 2);
  EXPECT_EQ(NuclideStateAt(1, 1), 1);
  EXPECT_EQ(NuclideStateAt(1, 2), 0);
  EXPECT_EQ(NuclideStateAt(2, 0), 0);
  EXPECT_EQ(ReadChartTable(gNuclideStateTable, folder_ / "missing.iso"), -1);
  // A file that cannot be opened leaves the table as it was.
  EXPECT_EQ(NuclideStateAt(1, 0), 2);
}

// A row holding a character that is no state, and the rows past Z = 200, are
// named with their lines and leave their cells empty; the rows after a bad one
// keep their elements. Past ten lines the rest are counted.
TEST_F(ChartTables, RowsThatAreNoRowsOfStatesAreNamedAndLeftEmpty) {
  std::string text = "0\n21\n2#\n\n1 3\n";  // rows 0..4, the blank line none
  for (int line = 6; line <= 17; ++line) text += "x\n";  // rows 5..16
  for (int Z = 17; Z <= 206; ++Z) text += "1\n";      // lines 18..207
  // The cast relies on the tests running with a recording user channel.
  auto& user = static_cast<RecordingUserChannel&>(User());
  user.Clear();
  const std::string path = folder_.Write("t.iso", text);
  ReadChartTable(gNuclideStateTable, path);
  EXPECT_EQ(NuclideStateAt(1, 0), 2);
  EXPECT_EQ(NuclideStateAt(2, 0), 0);
  EXPECT_EQ(NuclideStateAt(3, 0), 1);
  EXPECT_EQ(NuclideStateAt(4, 0), 3);
  EXPECT_EQ(NuclideStateAt(16, 0), 0);
  EXPECT_EQ(NuclideStateAt(17, 0), 1);
  EXPECT_EQ(NuclideStateAt(200, 0), 1);
  std::string expected = path + "\nLine 3 cannot be read: it was skipped.\n";
  for (int line = 6; line <= 14; ++line) expected += "Line " + std::to_string(line) + " cannot be read: it was skipped.\n";
  expected += "9 more lines cannot be read: they were skipped.\nThe entries of the other lines are used.";
  ASSERT_EQ(user.Messages().size(), 1u);
  EXPECT_EQ(user.Messages()[0].text, expected);
  user.Clear();
}

TEST_F(ChartTables, WriteThenReadKeepsRowsOneToTwoHundred) {
  // States up to 19 go past the digits, '0' + 19 being 'C', so the round trip covers those
  // characters too.
  for (int Z = 0; Z <= kChartMaxZ; ++Z)
    for (int N = 0; N <= kChartMaxN; N += 7) gNuclideStateTable[Z * kChartRowLength + N] = static_cast<char>('0' + (Z + N) % 20);
  const ChartTable written = gNuclideStateTable;
  ASSERT_TRUE(WriteChartTable(gNuclideStateTable, folder_ / "t.iso"));
  // Reads into another table, so cells left over from the one written cannot pass for cells read.
  ASSERT_EQ(ReadChartTable(gDiscoveryTable, folder_ / "t.iso"), kChartCellCount);
  for (int cell = kChartRowLength; cell < kChartCellCount; ++cell) ASSERT_EQ(gDiscoveryTable[cell], written[cell]) << cell;
  // Row 0 is not kept: the cell at N = 7 was '7' before writing and comes back as '0'.
  for (int N = 0; N <= kChartMaxN; ++N) EXPECT_EQ(gDiscoveryTable[N], '0');
  EXPECT_FALSE(WriteChartTable(gNuclideStateTable, folder_ / "no/such/folder/t.iso"));
}

TEST_F(ChartTables, StateReadersAndSetters) {
  // Z = 0 with N = 0 gives -1, unlike the cells off the chart below, which give 0.
  EXPECT_EQ(NuclideStateAt(0, 0), -1);
  EXPECT_EQ(NuclideStateAt(-1, 5), 0);
  EXPECT_EQ(NuclideStateAt(201, 5), 0);
  const Celement iron(26, 30, 26, true);
  SetNuclideState(iron, kStateProducible);
  gRateStateTable = gNuclideStateTable;
  // The plain reader reports a producible nuclide as 0; only the rate reader shows that state as
  // such.
  EXPECT_EQ(GetNuclideState(iron), 0);
  EXPECT_EQ(GetRateState(iron), kStateProducible);
  SetDiscoveryState(iron, 1);
  EXPECT_EQ(GetDiscoveryState(iron), 1);
  EXPECT_STREQ(gNuclideStateText[kStateStable], "Stable");
  EXPECT_EQ(CountIsomerRecords(iron), -1);
}

TEST_F(ChartTables, ListedIsomersByNucleusCode) {
  // The code is 1000 Z + N, so 50082 stands for Z = 50 and N = 82.
  gIsomerList[0].code = 50082;
  gIsomerList[1].code = 72106;
  gIsomerCount = 2;
  EXPECT_EQ(FindListedIsomer(Celement(72, 106, 72, true)), 1);
  EXPECT_EQ(FindListedIsomer(Celement(50, 82, 50, true)), 0);
  EXPECT_EQ(FindListedIsomer(Celement(82, 126, 82, true)), -1);
  gIsomerCount = 0;
  // The entry is still in the list, but the count alone limits the search.
  EXPECT_EQ(FindListedIsomer(Celement(72, 106, 72, true)), -1);
  gIsomerList = {};
}

TEST_F(ChartTables, RateTableMarksUnknownNucleiMadeInTheTime) {
  // The rates file is looked for under this folder, at bin/rates.
  gProgramDir = folder_.Path();
  const Celement known(50, 90, 50, true), often(50, 91, 50, true), seldom(50, 92, 50, true);
  SetNuclideState(known, 3);
  SetNuclideState(often, kStateUnknown);
  SetNuclideState(seldom, kStateUnknown);
  // The rates file does not exist yet. The call reports -2 but still fills the rate table with the
  // nuclide states.
  EXPECT_EQ(BuildRateStateTable(1, 0), -2);
  EXPECT_EQ(GetRateState(often), kStateUnknown);
  EXPECT_EQ(GetRateState(known), 3);

  std::filesystem::create_directories(folder_ / "bin/rates");
  folder_.Write("bin/rates/KAVO_rate108.cs", "! rates\n50 90 1\n50 91 2e-5\n50 92 1e-5\n");
  // Only the unknown nucleus that yields 1.728 changes; 0.864 is too few. The known one keeps its
  // state 3 despite its far higher rate.
  EXPECT_EQ(BuildRateStateTable(1, 0), 1);  // 86400 s: 1.728 and 0.864 nuclei
  EXPECT_EQ(GetRateState(often), kStateProducible);
  EXPECT_EQ(GetRateState(seldom), kStateUnknown);
  EXPECT_EQ(GetRateState(known), 3);
  // Only the rate table is marked; the nuclide states it starts from stay as they were.
  EXPECT_EQ(GetNuclideState(often), kStateUnknown);
  EXPECT_EQ(BuildRateStateTable(2, 2), 1);  // the divisor divides the time
  EXPECT_EQ(GetRateState(seldom), kStateUnknown);
  EXPECT_EQ(BuildRateStateTable(3, 1), 1);
  EXPECT_EQ(GetRateState(seldom), kStateProducible);
  // The fixture does not reset the program folder, so the test does it here.
  gProgramDir.clear();
}

}  // namespace
}  // namespace zefa
