// The weights of the runs over an isotope list read from a file: with "CS_use"
// each nucleus is drawn like the same nucleus of the calculated group, by the
// rate produced in the target; without it, and for input rays, every run weighs 1.

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "montecarlo/tests/mc_run_fixture.h"

#include <cmath>
#include <memory>

#include "app/monte_carlo_run.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "montecarlo/isotope_list.h"
#include "plot/mc_records.h"
#include "settings/global_objects.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

class McListWeightsTest : public MonteCarloRunTest {
 protected:
  void TearDown() override {
    ClearAuxResults();
    ClearResults();
    MonteCarloRunTest::TearDown();
  }
  static std::unique_ptr<McRecordSet> Records(int source) {
    McRunRequest request;
    request.nucleus = Setting();
    request.source = source;
    request.x = At(0, SecondDipole());
    request.y = At(2, SecondDipole());
    return MakeMcRecords(request);
  }
  testing_support::ScriptedUser user_;
};

TEST_F(McListWeightsTest, AListRunWeighsAsTheSameNucleusOfTheCalculatedGroup) {
  testing::TempFolder folder;
  // 42S and 43S of the setting's area, and 60Ni, which the 48Ca beam cannot give (below 1e-90 mb).
  const std::string path =
      folder.Write("two.listiso", "16 26 R0 16 16 16 16 16 16\n16 27 R0 16 16 16 16 16 16\n28 32 R0 28 28 28 28 28 28\n");
  ClearResults();
  ASSERT_EQ(ReadIsotopeList(path).code, 1);
  ASSERT_EQ(gLastAuxResultIndex, 2);
  gOptions->McCSUse = 1;
  const std::unique_ptr<McRecordSet> list = Records(kMcIsotopeList);
  ASSERT_EQ(list->GetMCRecordCount(), 2);

  for (const Creglage& nucleus : {Creglage(16, 26, 16), Creglage(16, 27, 16)}) {
    gSelectedNucleus->Assign(nucleus);
    CalculateNucleusRate(1);
  }
  ASSERT_EQ(gLastResultIndex, 1);
  const std::unique_ptr<McRecordSet> group = Records(kMcIsotopeGroup);
  ASSERT_EQ(group->GetMCRecordCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(list->GetMCRecord(i)->Fragment().IsSameNucleus(group->GetMCRecord(i)->Fragment()));
    ASSERT_GT(group->Weight(i), 0);
    EXPECT_NEAR(list->Weight(i) / group->Weight(i), 1, 1e-9) << i;
  }
  // In one target the produced rates go as the production cross sections.
  const double ratio = list->Weight(0) / list->Weight(1);
  EXPECT_GT(std::abs(ratio - 1), 0.1);
  EXPECT_NEAR(ratio, gResults[0]->GetResult(kSlotTargetCrossSection) / gResults[1]->GetResult(kSlotTargetCrossSection),
              1e-6 * ratio);

  gOptions->McCSUse = 0;
  const std::unique_ptr<McRecordSet> unweighted = Records(kMcIsotopeList);
  ASSERT_EQ(unweighted->GetMCRecordCount(), 2);
  EXPECT_EQ(unweighted->Weight(0), 1);
  EXPECT_EQ(unweighted->Weight(1), 1);
}

// The rays of an input file have no production rate: with "CS_use" the run still weighs 1.
TEST_F(McListWeightsTest, AnInputRaysRunWeighsOneWithCrossSections) {
  gOptions->McCSUse = 1;
  const std::unique_ptr<McRecordSet> rays = Records(kMcInputRays);
  ASSERT_EQ(rays->GetMCRecordCount(), 1);
  EXPECT_EQ(rays->Weight(0), 1);
  EXPECT_EQ(rays->WeightSum(), 1);
}

}  // namespace
}  // namespace zefa
