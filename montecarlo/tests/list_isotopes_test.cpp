/*
 * Checks which entries of the auxiliary result list ProducedListIsotopes returns, in what order
 * and with which cross sections. List() appends entries whose results are all one; the tests then
 * expect the order of appending to be kept and the entry heavier than the beam to be missing.
 */
#include "montecarlo/list_isotopes.h"

#include "engine/result_registry.h"
#include "montecarlo/tests/mc_run_fixture.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

class ListIsotopesTest : public MonteCarloRunTest {
 protected:
  // The auxiliary list is global and the base class does not touch it, so it is emptied here;
  // entries left over would break the test that expects an empty list.
  void TearDown() override {
    ClearAuxResults();
    MonteCarloRunTest::TearDown();
  }
  static void List(int Z, int N, int mechanism) {
    Ccalc entry(Z, N);
    entry.SetResultsToOne();
    entry.SetMechanism(mechanism);
    AppendAuxResult(entry);
  }
};

TEST_F(ListIsotopesTest, FollowsTheProducedEntriesWithTheirOwnCrossSections) {
  List(16, 26, 0);  // the setting fragment
  List(20, 28, 0);  // the beam
  List(70, 100, 0);  // heavier than the beam: not produced by fragmentation
  List(15, 26, 0);
  const std::vector<Ccalc> isotopes = ProducedListIsotopes();
  ASSERT_EQ(isotopes.size(), 3u);
  EXPECT_EQ(isotopes[0].GetZ(), 16);
  EXPECT_EQ(isotopes[1].GetZ(), 20);
  EXPECT_EQ(isotopes[2].GetZ(), 15);
  EXPECT_TRUE(isotopes[1].IsSetting());
  EXPECT_FALSE(isotopes[2].IsSetting());
  for (const Ccalc& isotope : isotopes) {
    EXPECT_GE(isotope.GetResult(kSlotTargetCrossSection), kListCrossSectionFloor);
    EXPECT_EQ(isotope.GetMechanism(), 0);
  }
  // 41P is produced less than 42S.
  EXPECT_LT(isotopes[2].GetResult(kSlotTargetCrossSection), isotopes[0].GetResult(kSlotTargetCrossSection));
}

TEST_F(ListIsotopesTest, AnEmptyListFollowsNothing) { EXPECT_TRUE(ProducedListIsotopes().empty()); }

}  // namespace
}  // namespace zefa
