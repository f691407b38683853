/*
 * Checks how registry entries are grouped for plots and how they are filtered by charge state,
 * mechanism and nucleus. Five fixed entries are stored in SetUp, and the tables of cases refer to
 * them by index, so the order of the Store calls matters. The outcome depends on the global plot
 * options as well as on the arguments, which is why the tests set those options before the calls.
 */
#include "engine/result_filters.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tests/registry_fixture.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing_fixtures::Fragment;
using testing_fixtures::Store;

// One stage whose default leaves one electron (Q = Z - 1); projectile
// fragmentation is the main mechanism. The registry holds 40Ca in both
// mechanisms with default and bare charge states, then 39K.
class ResultFilters : public testing_fixtures::RegistryTest {
 protected:
  void SetUp() override {
    gOptions->ChargeStateElectrons = {1};
    gOptions->ChargeStateMode = 1;
    Store(Fragment(20, 20, kProjectileFragmentation, 1.0, 0.5, 19));  // 0
    Store(Fragment(20, 20, kProjectileFragmentation, 1.0, 0.5, 20));  // 1
    Store(Fragment(20, 20, kFusionResidue, 1.0, 0.5, 19));            // 2
    Store(Fragment(20, 20, kFusionResidue, 1.0, 0.5, 20));            // 3
    Store(Fragment(19, 20, kProjectileFragmentation, 1.0, 0.5, 18));  // 4
  }

  static std::vector<int> Groups(int* count) {
    // One record per registry entry is needed, because a record also holds the group number of the
    // entry at the same index; -1 marks an entry left out.
    std::vector<ResultGroup> out(gLastResultIndex + 1);
    *count = GroupResults(gLastResultIndex + 1, gResults, out);
    std::vector<int> groups;
    for (const ResultGroup& record : out) groups.push_back(record.group);
    return groups;
  }
};

TEST_F(ResultFilters, GroupsFollowThePlotOptions) {
  // A chargeStates value of 0 leaves out entries without default charge states, 1 separates charge
  // states and 2 merges them. A reaction value of 0 keeps the main mechanism, 1 separates
  // mechanisms and 2 merges them. With {1, 0, 1} the bare entries 1 and 3 get -1, and entries 0, 2
  // and 4 form groups 0, 1 and 2.
  struct Case { int chargeOption; int chargeStates; int reaction; std::vector<int> groups; int count; };
  const Case cases[] = {
      {1, 1, 1, {0, 1, 2, 3, 4}, 5},
      {1, 2, 2, {0, 0, 0, 0, 1}, 2},
      {1, 0, 1, {0, -1, 1, -1, 2}, 3},
      {1, 1, 0, {0, 1, -1, -1, 2}, 3},
      {1, 2, 1, {0, 0, 1, 1, 2}, 3},
      {1, 1, 2, {0, 1, 0, 1, 2}, 3},
      {1, 0, 2, {0, -1, 0, -1, 1}, 2},
      {1, 2, 0, {0, 0, -1, -1, 1}, 2},
      // With the charge-state option off every entry has default charge states.
      {0, 0, 1, {0, 1, 2, 3, 4}, 5},
  };
  for (const Case& c : cases) {
    gOptions->ChargeStateMode = c.chargeOption;
    gOptions->PlotChargeStates = c.chargeStates;
    gOptions->PlotReaction = c.reaction;
    int count = 0;
    EXPECT_EQ(Groups(&count), c.groups) << c.chargeOption << c.chargeStates << c.reaction;
    EXPECT_EQ(count, c.count) << c.chargeOption << c.chargeStates << c.reaction;
  }
}

TEST_F(ResultFilters, GroupRecordsCountTheirMembers) {
  gOptions->PlotChargeStates = 2;
  gOptions->PlotReaction = 2;
  std::vector<ResultGroup> out(5);
  ASSERT_EQ(GroupResults(5, gResults, out), 2);
  // With everything merged, the four 40Ca entries form the group starting at entry 0 and 39K the
  // one starting at entry 4.
  EXPECT_EQ(out[0].first, 0);
  EXPECT_EQ(out[0].members, 4);
  EXPECT_EQ(out[1].first, 4);
  EXPECT_EQ(out[1].members, 1);

  // Fewer records than entries: only as many entries take part.
  std::vector<ResultGroup> short_out(2);
  // Entries 0 and 1 are both 40Ca, so the two records yield one group.
  EXPECT_EQ(GroupResults(5, gResults, short_out), 1);
}

TEST_F(ResultFilters, EntryFilter) {
  // The first two flags demand default charge states and the main mechanism. Without anyNucleus
  // the nucleus counts too: 39K at index 4 fails even with both demands dropped.
  struct Case { int index; bool charge; bool mechanism; bool anyNucleus; bool passes; };
  const Case cases[] = {
      {0, true, true, false, true},   {4, false, false, false, false}, {4, true, true, true, true},
      {1, true, false, false, false}, {1, false, true, false, true},   {2, false, true, false, false},
      {3, false, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesResultFilter(*gResults[c.index], c.charge, c.mechanism, c.anyNucleus), c.passes) << c.index;
    // Indexes wrap around the registry.
    EXPECT_EQ(ResultMatchesFilter(c.index + 5, c.charge, c.mechanism, 1, c.anyNucleus), c.passes) << c.index;
  }
  // A fourth argument of 0 gives no match even with the loosest filter.
  EXPECT_FALSE(ResultMatchesFilter(0, false, false, 0, true));
}

TEST_F(ResultFilters, Counts) {
  // Entry 0 alone meets both demands; dropping the mechanism demand adds entry 2.
  EXPECT_EQ(CountMatchingResults(true, true, 1, false), 1);
  EXPECT_EQ(CountMatchingResults(true, false, 1, false), 2);
  EXPECT_EQ(CountMatchingResults(false, false, 1, true), 5);
  EXPECT_EQ(CountMatchingResults(false, false, 0, true), 0);
  // i = 0..6 reads entries 0, 1, 2, 3, 4, 0, 1.
  EXPECT_EQ(CountMatchingEntries(7, gResults, true, false, false), 3);
  EXPECT_EQ(CountMatchingEntries(7, gResults, false, false, true), 7);
}

TEST_F(ResultFilters, DefaultChargeStates) {
  struct Case { int chargeOption; int chargeStates; int index; bool isDefault; };
  // Whether the bare entry 1 counts as default depends on the options: it does with the
  // charge-state option off or PlotChargeStates 1, but not with 0.
  const Case cases[] = {
      {1, 0, 0, true}, {1, 0, 1, false}, {1, 1, 1, true}, {0, 0, 1, true}, {1, 2, 3, false},
  };
  for (const Case& c : cases) {
    gOptions->ChargeStateMode = c.chargeOption;
    gOptions->PlotChargeStates = c.chargeStates;
    EXPECT_EQ(HasDefaultChargeStates(*gResults[c.index]), c.isDefault) << c.index;
    EXPECT_EQ(ResultHasDefaultChargeStates(c.index + 5, 5), c.isDefault) << c.index;
  }
  // A count of 0 must be handled before the index is wrapped, since there is nothing to wrap
  // around.
  EXPECT_FALSE(ResultHasDefaultChargeStates(0, 0));
  EXPECT_FALSE(ResultHasDefaultChargeStates(7, 8));  // no entry 7
}

TEST_F(ResultFilters, EmptyRegistryMatchesNothing) {
  ClearResults();
  const Ccalc calcium = Fragment(20, 20, kProjectileFragmentation, 1.0, 0.5, 19);
  EXPECT_EQ(CountMatchingResults(false, false, 1, true), 0);
  EXPECT_FALSE(ResultMatchesFilter(0, false, false, 1, true));
  // With an empty registry there is no nucleus to compare with, so even a 40Ca entry fails unless
  // any nucleus is accepted.
  EXPECT_FALSE(MatchesResultFilter(calcium, false, false, false));
  EXPECT_TRUE(MatchesResultFilter(calcium, false, false, true));
  EXPECT_EQ(CountMatchingEntries(3, gResults, false, false, true), 0);
}

}  // namespace
}  // namespace zefa
