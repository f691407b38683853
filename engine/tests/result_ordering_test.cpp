/*
 * Checks the order in which registry entries are sorted for a given block of the line. Entries are
 * built so that their rate at the stripper follows directly from one number, the transmission
 * factor in the target block's first result column, and that number also identifies them after
 * sorting. Entries of the selected nucleus go first, and the rest follow by decreasing rate.
 */
#include "engine/result_ordering.h"

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"

namespace zefa {
namespace {

using testing_fixtures::Fragment;
using testing_fixtures::Store;

// Entries whose rate at the stripper is their target block transmission
// times the beam (ISOL main mechanism: production probability 1).
class SortResultsTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    // The columns must be laid out before an entry is built, because Entry asks the target block
    // for its first column.
    LayOut();
    gOptions->MainMechanism = kIsolMethod;
  }
  static Ccalc Entry(int Z, int N, int mechanism, double targetFactor, int q = -1) {
    Ccalc entry = Fragment(Z, N, mechanism, 1.0, 0.5, q);
    entry.SetResult(kSlotTargetCrossSection, 1.0);
    entry.SetResult(gTargetBlock->FirstResultColumn(), targetFactor);
    return entry;
  }
  struct Key { int Z, N, mechanism; double factor; };
  static void ExpectOrder(const std::vector<Key>& keys) {
    // A wrong size ends the helper here, before keys is read past its end.
    ASSERT_EQ(gLastResultIndex + 1, static_cast<int>(keys.size()));
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& e = *gResults[i];
      EXPECT_EQ(e.GetZ(), keys[i].Z) << i;
      EXPECT_EQ(e.GetN(), keys[i].N) << i;
      EXPECT_EQ(e.GetMechanism(), keys[i].mechanism) << i;
      EXPECT_EQ(e.GetResult(gTargetBlock->FirstResultColumn()), keys[i].factor) << i;
    }
  }
};

TEST_F(SortResultsTest, SelectedNucleusFirstThenByDecreasingRate) {
  Store(Entry(10, 10, kFusionResidue, 0.3));
  Store(Entry(16, 20, kFusionResidue, 0.01));   // selected nucleus, other mechanism
  Store(Entry(12, 12, kFusionResidue, 0.7));
  Store(Entry(11, 11, kFusionResidue, 0.3));    // equal rate to 10Ne: stays behind it
  Store(Entry(16, 20, kIsolMethod, 0.02));       // selected nucleus, main mechanism
  Store(Entry(16, 20, kIsolMethod, 0.9, 15));    // other charge state: second group
  // Sorting only moves entries, so the sum must stay exactly the same, without a tolerance.
  const double sum = gResultRateSum;

  SortResults(gStripperBlock, false);
  // The selected nucleus leads despite its rates of 0.02 and 0.01, main mechanism first. Its entry
  // with charge state 15 comes after both, although its factor is 0.9.
  ExpectOrder({{16, 20, kIsolMethod, 0.02},
               {16, 20, kFusionResidue, 0.01},
               {16, 20, kIsolMethod, 0.9},
               {12, 12, kFusionResidue, 0.7},
               {10, 10, kFusionResidue, 0.3},
               {11, 11, kFusionResidue, 0.3}});
  EXPECT_EQ(gResultRateSum, sum);
}

TEST_F(SortResultsTest, SettingNucleusBecomesTheSelectedOne) {
  Store(Entry(16, 20, kIsolMethod, 0.5));
  Store(Entry(12, 12, kIsolMethod, 0.1));
  gSettingNucleus->SetZNQ(12, 12, 12);
  // The second argument makes the setting nucleus the selected one before sorting, so 0.1 ends up
  // ahead of 0.5.
  SortResults(gStripperBlock, true);
  EXPECT_TRUE(gSelectedNucleus->IsSameNucleus(Celement(12, 12, 12, true)));
  ExpectOrder({{12, 12, kIsolMethod, 0.1}, {16, 20, kIsolMethod, 0.5}});
}

TEST_F(SortResultsTest, EveryEntryIsPlacedOnce) {
  SortResults(gStripperBlock, false);  // empty: nothing to do
  EXPECT_EQ(gLastResultIndex, -1);
  Store(Entry(10, 10, kIsolMethod, kAbsentValue));  // never computed: rate 0
  Store(Entry(11, 11, kIsolMethod, 0.0));
  Store(Entry(12, 12, kIsolMethod, 0.4));
  SortResults(gStripperBlock, false);
  // The absent value and 0.0 both count as rate 0, so these two keep the order in which they were
  // stored.
  ExpectOrder({{12, 12, kIsolMethod, 0.4}, {10, 10, kIsolMethod, kAbsentValue}, {11, 11, kIsolMethod, 0.0}});
}

}  // namespace
}  // namespace zefa
