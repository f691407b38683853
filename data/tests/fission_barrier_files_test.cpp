/*
 * Checks the readers of fission barrier and NUBASE source texts, then the path from barrier rows
 * through MakeBarrierTable and ReadFissionBarrierText to FissionBarrierLookup. Unusable lines have
 * to be named by number while the sound ones are kept. The last test loads the installed barrier
 * files through global paths, which it clears again at the end.
 */
#include "data/fission_barrier_files.h"

#include <gtest/gtest.h>

#include "deexcitation/fission_barrier_table.h"
#include "settings/program_paths.h"
#include "testing/test_paths.h"

namespace zefa::data {
namespace {

TEST(FissionBarrierFiles, ReadTheThreePublishedLayouts) {
  // The first row ends after its inner barrier, and its outer one is then 0. The second ends in a
  // carriage return, which must not spoil its last field.
  const auto empirical = ReadEmpiricalBarriers(
      "#  Z   A  s   Syma   Va  dVa  hwa dwa  Symb   Vb  dVb hwb dwb\n"
      "  80 196 Hg    S    16.9  .2\n"
      "  92 238 U     GA    6.30 .2 1.00 .10  MA    5.70 .2 0.60 .10\r\n");
  ASSERT_EQ(empirical.size(), 2u);
  EXPECT_EQ(empirical[0].inner, 16.9);
  EXPECT_EQ(empirical[0].outer, 0.0);
  EXPECT_EQ(empirical[1].outer, 5.70);
  const auto etfsi = ReadEtfsiBarriers("  78 223    1.35   -0.03    0.00    5.30    1.99    0.00    0.55   30.50     Pt223\n");
  ASSERT_EQ(etfsi.size(), 1u);
  EXPECT_EQ(etfsi[0].A, 223);
  // The outer barrier is the last number before the nuclide name.
  EXPECT_EQ(etfsi[0].outer, 30.5);
  const auto hfb = ReadBskg3Barriers(
      " 90 111 201     0.756  0.36  0.04  0.00     2.255  0.69  0.03  0.05     1.754  0.83  0.03  0.00     0.409  0.44  "
      "0.04  0.00     1.550  0.79  0.02  0.01\n");
  ASSERT_EQ(hfb.size(), 1u);
  EXPECT_EQ(hfb[0].A, 201);
  // After Z, N and A come five groups of four numbers; the outer barrier is the first number of
  // the second group, not of the last.
  EXPECT_EQ(hfb[0].outer, 2.255);

  s_FB_table table;
  ReadFissionBarrierText(table, MakeBarrierTable({"test"}, empirical));
  // The outer barrier of 196Hg was stored as 0.0. The lookup answers with a negative code, so a
  // caller must not take the result for an energy without checking it.
  EXPECT_EQ(FissionBarrierLookup(table, 196, 80, kOuterBarrier), -777);
  // The larger of 6.30 and 5.70.
  EXPECT_EQ(FissionBarrierLookup(table, 238, 92, kLargerBarrier), 6.3);
}

TEST(FissionBarrierFiles, BadSourceLinesAreNamedAndNoLineIsCut) {
  SourceProblems problems;
  const auto rows = ReadEtfsiBarriers(
      "  78 223    1.35   -0.03    0.00    1e40    1.99    0.00    0.55   30.50     Pt223\n"
      "  92 238    1.35   -0.03    0.00    nan     1.99    0.00    0.55    5.00     U238\n"
      "  94 240    1.35   -0.03    0.00    6.00    1.99    0.00    0.55    5.00     Pu240\n",
      &problems);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(problems, (SourceProblems{"line 1: barrier out of range", "line 2: barrier out of range"}));
  // The longest integers and widest barriers expected in a row: the written line has to hold all
  // four numbers in full.
  const std::string text = MakeBarrierTable({"test"}, {{2147483647, -2147483647, 999.999, -999.999}});
  EXPECT_NE(text.find("2147483647 -2147483647 999.999 -999.999\n"), std::string::npos);
}

TEST(NubaseSource, ALineOutsideTheTablesIsAProblem) {
  SourceProblems problems;
  const auto states = ReadNubase("001 -010   n     8071.3171 0.0005\n"
                                 "-01 0010   H     7288.971064 0.000013\n"
                                 "001 0010   H     7288.971064 0.000013\n",
                                 &problems);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].rfind("line 1: ", 0), 0u);
  EXPECT_EQ(problems[1].rfind("line 2: ", 0), 0u);
}

TEST(FissionBarrierFiles, TheProgramReadsTheGeneratedTables) {
  gProgramDir = testing::ProgramDir() + "/";
  gFissionBarrierFiles = {"fis-barrier-user.dat", "fis-barrier-etfsi.dat", "fis-barrier-Moller08.dat",
                          "fis-barrier-Moller15.dat"};
  LoadFissionBarrierTables();
  EXPECT_EQ(FissionBarrierLookup(*FissionBarrierTableOfModel(4), 238, 92, kInnerBarrier), 6.3);
  EXPECT_EQ(FissionBarrierLookup(*FissionBarrierTableOfModel(3), 238, 92, kOuterBarrier), 4.9);
  EXPECT_EQ(FissionBarrierLookup(*FissionBarrierTableOfModel(5), 238, 92, kInnerBarrier), kEmptyBarrierTable);
  EXPECT_GT(FissionBarrierLookup(*FissionBarrierTableOfModel(6), 238, 92, kInnerBarrier), 0);
  // A nucleus missing from a table that has others, as 238U above shows for model 4, gets a
  // different code from the one model 5 returns.
  EXPECT_EQ(FissionBarrierLookup(*FissionBarrierTableOfModel(4), 150, 62, kInnerBarrier), kNucleusNotInBarrierTable);
  // The tables and paths are global, so they are reset here for whatever test runs next in the
  // same program.
  FreeFissionBarrierTables();
  gProgramDir.clear();
  for (std::string& file : gFissionBarrierFiles) file.clear();
}

}  // namespace
}  // namespace zefa::data
