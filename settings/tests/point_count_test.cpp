/*
 * Tests the option-group change marks and the rebuild that SetPointCount drives. A recorder
 * installed as the dependents logs each step with the bin count at that moment, so one list shows
 * both the order of the steps and which side of the change they ran on. The tests put the shared
 * globals back when they finish.
 */
#include "settings/point_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/global_objects.h"
#include "settings/option_groups.h"

namespace zefa {
namespace {

TEST(OptionGroups, MarkSetsTheGroupBitModulo32) {
  gChangedOptionGroups = 0;
  gChangedOptionGroups2 = 0;
  EXPECT_EQ(MarkOptionGroupChanged(6), 1u << 6);
  // 33 is 32 + 1, so it sets bit 1, which is 2. The call returns its own bit only, while the
  // global gathers them.
  EXPECT_EQ(MarkOptionGroupChanged(33), 2u);
  EXPECT_EQ(MarkOptionGroupChanged(31), 1u << 31);
  EXPECT_EQ(gChangedOptionGroups, (1u << 6) | 2u | (1u << 31));
  MarkOptionGroupChanged2(2);
  MarkOptionGroupChanged2(32);
  // Groups 2 and 32 give bits 2 and 0: 4 + 1 = 5.
  EXPECT_EQ(gChangedOptionGroups2, 5u);
  gChangedOptionGroups = 0;
  gChangedOptionGroups2 = 0;
}

// Records the rebuild steps with the count each one saw; the creating steps
// move the stage as start-up's stage functions do.
class RecordingDependents : public PointCountDependents {
 public:
  void ResetBlocks() override { Record("blocks"); }
  void FreeExcitationModels() override { Record("free7"); }
  void CreateExcitationModels() override {
    Record("create7");
    gInitStage = 7;
  }
  void FreeSecondaryDistributions(bool withModels) override { Record(withModels ? "free8+" : "free8"); }
  void CreateSecondaryDistributions(bool withModels) override {
    Record(withModels ? "create8+" : "create8");
    gInitStage = 8;
  }

  std::vector<std::string> steps;

 private:
  void Record(const std::string& step) { steps.push_back(step + ":" + std::to_string(gDefaultBinCount)); }
};

class SetPointCountTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallPointCountDependents(&dependents_); }
  void TearDown() override {
    InstallPointCountDependents(nullptr);
    gInitStage = 0;
    gDefaultBinCount = 64;
  }
  RecordingDependents dependents_;
};

TEST_F(SetPointCountTest, RebuildsByTheStageReached) {
  // From stage 7 the models are freed while the count is still 64 and created again at 128. Stage
  // 9 also rebuilds the distributions, and the stage must return to 9 although the last creating
  // step sets 8.
  struct Case {
    int stage;
    std::vector<std::string> steps;
  } cases[] = {
      {1, {"blocks:128"}},
      {6, {"blocks:128"}},
      {7, {"free7:64", "blocks:128", "create7:128"}},
      {9, {"free7:64", "blocks:128", "create7:128", "free8+:128", "create8+:128"}},
  };
  for (const Case& c : cases) {
    gDefaultBinCount = 64;
    gInitStage = c.stage;
    dependents_.steps.clear();
    SetPointCount(128);
    EXPECT_EQ(dependents_.steps, c.steps) << c.stage;
    EXPECT_EQ(gInitStage, c.stage);
    EXPECT_EQ(gDefaultBinCount, 128);
  }
}

TEST_F(SetPointCountTest, TheSameCountStillRebuilds) {
  gInitStage = 9;
  SetPointCount(64);
  EXPECT_EQ(dependents_.steps.size(), 5u);
}

// Uses no fixture, so no recorder is installed and the test restores the count itself.
TEST(SetPointCount, WithoutDependentsChangesTheCountOnly) {
  SetPointCount(32);
  EXPECT_EQ(gDefaultBinCount, 32);
  gDefaultBinCount = 64;
}

}  // namespace
}  // namespace zefa
