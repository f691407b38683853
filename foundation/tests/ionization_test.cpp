/*
 * Loads a small ionization table from a temporary file and checks its entries, its running sums
 * and the report on lines it could not use. A line gives Z, the charge after ionization and the
 * potential, while lookups take Z and the electrons left, so line "26,1" is found as (26, 25). A
 * missing file and a single entry are tried on their own.
 */
#include "foundation/ionization.h"

#include <gtest/gtest.h>

#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

TEST(Ionization, ReadsEntriesReferencesAndCumulativeSums) {
  testing::TempFolder folder;
  const std::string path = folder.Write("ionization.csv",
                                        "26,1,7.9024,1,Sugar J. ref.3\n"
                                        "26,2,16.2,0\n"
                                        "26,2,16.1878,0\n"
                                        "1,1,13.598,1,,H ref\n"
                                        "27,28,1.0,1,x\n"
                                        "bad line\n"
                                        " \r\n"
                                        "111,1,5,0\n");
  // The cast relies on the test program having a recording channel installed. Clearing it first
  // leaves just the messages of this load to be counted.
  auto& user = static_cast<RecordingUserChannel&>(User());
  user.Clear();
  const s_ionization table(path);
  EXPECT_EQ(table.Status(), 0);
  // The second line for 26,2 replaces 16.2 with 16.1878 and is counted.
  EXPECT_EQ(table.ReplacedCount(), 1);
  // The lines of no entry but the blank one are named.
  ASSERT_EQ(user.Messages().size(), 1u);
  EXPECT_EQ(user.Messages()[0].text, path + "\nLine 5 cannot be read: it was skipped.\nLine 6 cannot be read: it was "
                                            "skipped.\nLine 8 cannot be read: it was skipped.\nThe entries of the "
                                            "other lines are used.");
  user.Clear();

  const s_ion_local* iron = table.GetEntry(26, 25);
  ASSERT_NE(iron, nullptr);
  EXPECT_DOUBLE_EQ(iron->Potential(), 7.9024);
  EXPECT_EQ(iron->GetReference(), "Sugar J. ref.3");
  EXPECT_EQ(iron->ReferenceClass(), 3);
  // A 0 in the fourth column means the entry shares the reference of the line before it.
  EXPECT_EQ(table.GetEntry(26, 24)->GetReference(), "Sugar J. ref.3");
  EXPECT_DOUBLE_EQ(table.GetEntry(26, 24)->Potential(), 16.1878);
  // The sum runs from the neutral atom down to the electrons left: 7.9024 + 16.1878 for 24, and 0
  // for all 26.
  EXPECT_DOUBLE_EQ(table.Cumulative(26, 24), 16.1878 + 7.9024);
  EXPECT_DOUBLE_EQ(table.Cumulative(26, 25), 7.9024);
  EXPECT_EQ(table.Cumulative(26, 26), 0);
  // Element Z has Z entries, and three are filled: two of iron and one of hydrogen.
  EXPECT_EQ(table.MissingCount(), [] {
    int entries = 0;
    for (int Z = 1; Z <= kIonizationMaxZ; ++Z) entries += Z;
    return entries - 3;
  }());

  // All text after the fourth comma is the reference, further commas included.
  EXPECT_EQ(table.GetEntry(1, 0)->GetReference(), ",H ref");
  EXPECT_EQ(table.GetEntry(1, 1), nullptr);
  EXPECT_EQ(table.GetEntry(120, 109), table.GetEntry(110, 109));
  EXPECT_EQ(IonizationCumulative(&table, 26, 24), 16.1878 + 7.9024);
  EXPECT_EQ(IonizationCumulative(nullptr, 26, 24), 0);
}

TEST(Ionization, MissingFileLeavesEveryPotentialZero) {
  const s_ionization table("/nonexistent/ionization.csv");
  EXPECT_EQ(table.Status(), -1);
  EXPECT_EQ(table.Cumulative(26, 0), 0);
}

TEST(IonLocal, ClearReportsWhatWasSet) {
  s_ion_local entry;
  EXPECT_EQ(entry.Set(5, true, nullptr), -1);
  EXPECT_EQ(entry.Set(5, true, std::make_shared<const std::string>("a.2")), 0);
  EXPECT_EQ(entry.ReferenceClass(), 2);
  // Clear gives a nonzero code once for what was set, then 0.
  EXPECT_EQ(entry.Clear(), 3);
  EXPECT_EQ(entry.Clear(), 0);
}

}  // namespace
}  // namespace zefa
