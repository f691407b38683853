// Runs of nuclei made in the secondary targets: which targets and which
// reference nucleus a set of runs gives, where the plot axes may lie, and
// whether the reference has its distribution record.

#include "montecarlo/secondary_production_runs.h"

#include "montecarlo/tests/mc_run_fixture.h"

#include <vector>

#include "beamline/line_calculations.h"
#include "montecarlo/parameter_names.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

// Turns the production layer, if the line has one, into an enabled production target of 100 mg/cm2
// for each test, and puts its switch and thickness back afterwards.
class SecondaryProductionRunsTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    if (!ProductionLayer()) return;
    enabled_ = ProductionLayer()->IsEnabled();
    thickness_ = ProductionLayer()->GetThickness(kMgPerCm2);
    ProductionLayer()->SetEnabled(true);
    ProductionLayer()->SetThickness(100, kMgPerCm2);
    ProductionLayer()->SetProductionTarget(true);
  }
  // The same null check as in SetUp guards the restore, because without a layer nothing was saved.
  // The record lists are global and are cleared in either case, so records added by one test don't
  // reach the next.
  void TearDown() override {
    if (ProductionLayer()) {
      ProductionLayer()->SetProductionTarget(false);
      ProductionLayer()->SetEnabled(enabled_);
      ProductionLayer()->SetThickness(thickness_, kMgPerCm2);
    }
    for (D2calcArray& list : gD2calcLists) list.Clear();
    MonteCarloRunTest::TearDown();
  }

  bool enabled_ = false;
  double thickness_ = 0;
};

TEST_F(SecondaryProductionRunsTest, TheLightestNucleusOfTheSecondaryTargetsIsTheReference) {
  struct Case {
    const char* what;
    std::vector<McFollowedNucleus> followed;
    std::array<bool, kProductionBlockCount> targets;
    int Z, N, target;
  };
  // The number beside each nucleus says where it was made: 9, 10 and 11 stand for secondary
  // targets 0, 1 and 2, while 0 and 7 count as none. In the third row the keys are 1626, 1420 and
  // 1340; 12,30 would give 1230 but was made at 0, so 13,40 in target 0 wins.
  const Case cases[] = {
      {"nothing followed", {}, {false, false, false}, 0, 0, -1},
      {"made in the target only", {{Celement(16, 26), 0}, {Celement(15, 25), 7}}, {false, false, false}, 0, 0, -1},
      {"lowest Z*100+N over two targets",
       {{Celement(16, 26), 9}, {Celement(14, 20), 10}, {Celement(12, 30), 0}, {Celement(13, 40), 9}},
       {true, true, false}, 13, 40, 0},
      {"the first of equal keys stays", {{Celement(10, 10), 11}, {Celement(10, 10), 9}}, {true, false, true}, 10, 10, 2},
  };
  for (const Case& c : cases) {
    const SecondaryProduction p = SecondaryProductionOf(c.followed);
    EXPECT_EQ(p.targets, c.targets) << c.what;
    EXPECT_EQ(p.referenceTarget, c.target) << c.what;
    EXPECT_EQ(p.Any(), c.target >= 0) << c.what;
    // Without a secondary target there is no reference nucleus to compare.
    if (!p.Any()) continue;
    EXPECT_EQ(p.reference.GetZ(), c.Z) << c.what;
    EXPECT_EQ(p.reference.GetN(), c.N) << c.what;
  }
}

TEST_F(SecondaryProductionRunsTest, AxesMayNotLieBeforeASecondaryTarget) {
  BLOCK* first = MatterBlockAt(0);
  ASSERT_NE(first, nullptr);
  // Counts the matter blocks up to the first gap, so 9 + count names the first secondary target
  // that has no block.
  int count = 0;
  while (MatterBlockAt(count)) ++count;
  ASSERT_LT(count, kProductionBlockCount) << "the default line needs a missing secondary target";
  const SecondaryProduction inFirst = SecondaryProductionOf({{Setting(), 9}});
  const SecondaryProduction inMissing = SecondaryProductionOf({{Setting(), 9 + count}});
  BLOCK* after = SecondDipole();
  // The rows that expect kFine with an axis at the dipole hold only if it lies downstream of the
  // first target.
  ASSERT_TRUE(IsUpstreamOf(first, after));
  struct Case {
    const char* what;
    // The last row binds this reference to a temporary, which the brace initialization keeps alive
    // as long as the array.
    const SecondaryProduction& production;
    TransPlot_component x, y;
    SecondaryBlocks expected;
  };
  // A flight counts by both of its ends, in either order: starting at the stripper it is refused,
  // between the dipole and the target it is accepted. With nothing made in a secondary target,
  // axes at the stripper are accepted too.
  const Case cases[] = {
      {"both after", inFirst, At(0, after), At(2, after), SecondaryBlocks::kFine},
      {"at the target itself", inFirst, At(0, first), At(7, after), SecondaryBlocks::kFine},
      {"y at the stripper", inFirst, At(0, after), At(2, gStripperBlock), SecondaryBlocks::kAxisBefore},
      {"a flight from the stripper", inFirst, Between(kMCTimeOfFlight, gStripperBlock, after), At(2, after),
       SecondaryBlocks::kAxisBefore},
      {"a flight from the target on", inFirst, Between(kMCFlightLength, after, first), At(2, after),
       SecondaryBlocks::kFine},
      {"a target without block", inMissing, At(0, after), At(2, after), SecondaryBlocks::kMissing},
      {"nothing made there", SecondaryProductionOf({}), At(0, gStripperBlock), At(2, gStripperBlock),
       SecondaryBlocks::kFine},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSecondaryBlocks(c.production, c.x, c.y), c.expected) << c.what;
}

TEST_F(SecondaryProductionRunsTest, TheReferenceNeedsItsRecordInItsTargetsList) {
  // Key 1626 of the setting nucleus is below 1830 of 18,30, so it is the reference, and its place
  // 10 makes list 1 the one searched.
  const SecondaryProduction production = SecondaryProductionOf({{Setting(), 10}, {Celement(18, 30), 9}});
  EXPECT_FALSE(HasReferenceDistribution(production));
  gD2calcLists[0].Add(D2calc(16, 26));  // the reference, but in the other target's list
  // Right list but another Z, so the lookup must still fail.
  gD2calcLists[1].Add(D2calc(17, 26));
  EXPECT_FALSE(HasReferenceDistribution(production));
  gD2calcLists[1].Add(D2calc(16, 26));
  EXPECT_TRUE(HasReferenceDistribution(production));
  // The matching record is still in list 1 here, yet a production without a reference finds none.
  EXPECT_FALSE(HasReferenceDistribution(SecondaryProductionOf({})));
}

}  // namespace
}  // namespace zefa
