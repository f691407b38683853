/*
 * Tests the scan of wedge angles and the removal of a stray point from a dispersion curve. The
 * curve cases run on bare distributions. The scan runs on the first wedge of the default
 * experiment's tuned line, which the fixture wraps in a dialog record whose slopes set the range
 * of the curves. The tests look at the filled curves, the progress calls, the wedge's state
 * afterwards and an early end by Escape.
 */
#include "engine/wedge_angle_scan.h"
#include "engine/wedge_angles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

TEST(DropStrayDispersionPoint, TheExtremeFartherFromTheAngleOnOneSideGoes) {
  struct Case {
    const char* what;
    std::vector<double> values;  // at x = 0, 1, ...
    double achromatic;
    int dropped;  // -1: none
  };
  // With angle 3.5 the extremes -2 at x = 0 and 5 at x = 1 lie on one side, 3.5 and 2.5 away, so
  // point 0 goes. In the last case the absent x = 0 is skipped, leaving 1 and 4 as the extremes.
  const Case cases[] = {
      {"extremes on both sides", {3, 2, 1, 0, -1}, 2, -1},
      {"both below, the smallest farther", {-2, 5, 0, 0.5, 0.7}, 3.5, 0},
      {"both below, the largest farther", {5, -2, 0, 0.5, 0.7}, 3.5, 0},
      {"both above, the largest farther", {0.1, 0.2, -3, 0, 4}, 1.5, 4},
      {"both above, the smallest farther", {0.1, 0.2, 4, 0, -3}, 1.5, 4},
      {"absent points do not count", {kNoWedgeAngle, 1, 2, 3, 4}, 0.5, 4},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.values.size()) - 1;
    distribution disp(0, n, n);
    for (int i = 0; i <= n; ++i) disp.PutValue(i, c.values[i]);
    DropStrayDispersionPoint(disp, c.achromatic);
    for (int i = 0; i <= n; ++i)
      EXPECT_EQ(disp.GetValue(i), i == c.dropped ? kNoWedgeAngle : c.values[i]) << c.what << " at " << i;
  }
}

// The default experiment's first wedge, scanned for the last block of the line.
class WedgeAngleScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TuneDipolesForSettingNucleus();
    for (BLOCK* b = gFirstBlock; b != nullptr && wedge_ == nullptr; b = b->NextEnabled())
      if (b->GetKind() == kWedgeBlock) wedge_ = static_cast<BLOCK_Wedge*>(b);
    ASSERT_NE(wedge_, nullptr);
    record_ = std::make_unique<BLOCK_Wedge_Dlg>(wedge_);
    record_->ComputeSlitLimits();
    record_->settingBlock = gLastBlock;
    curves_.Recreate(record_->slopeLower, record_->slopeUpper, 16);
  }

  // Declared first, so it is destroyed last: the record refers to a wedge of this experiment's
  // line.
  DefaultExperiment experiment_{1};
  BLOCK_Wedge* wedge_ = nullptr;
  std::unique_ptr<BLOCK_Wedge_Dlg> record_;
  WedgeScanCurves curves_;
};

TEST_F(WedgeAngleScanTest, FillsTheCurvesAndPutsTheWedgeBack) {
  // Shape and angle are set to known values, so that any change left behind by the scan shows up.
  wedge_->SetShape(kHomogeneousShape);
  wedge_->SetWedgeAngle(1.5);
  std::vector<int> percents;
  const WedgeScanOutcome outcome = ScanWedgeAngles(*record_, curves_, [&](int p) { percents.push_back(p); });
  EXPECT_TRUE(outcome.found);
  EXPECT_FALSE(outcome.aborted);
  EXPECT_EQ(wedge_->Shape(), kHomogeneousShape);
  EXPECT_EQ(wedge_->GetWedgeAngle(), 1.5);
  // 16 intervals have 17 points, with one progress call for each.
  ASSERT_EQ(percents.size(), 17u);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  for (int i = 0; i <= 16; ++i) {
    const double x = curves_.x.GetValue(i);
    EXPECT_TRUE(x == kNoWedgeAngle || x >= 0) << i;
    EXPECT_EQ(x == kNoWedgeAngle, curves_.e.GetValue(i) == kNoWedgeAngle) << i;
  }
  // An angle that was found lies strictly inside the scanned range, not on its edge.
  for (double angle : {outcome.achromatic, outcome.monochromatic})
    EXPECT_TRUE(angle == kNoWedgeAngle || (angle > curves_.x.GetXmin() && angle < curves_.x.GetXmax())) << angle;
}

TEST_F(WedgeAngleScanTest, EscapeEndsTheScanWithoutAngles) {
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  // The Escape is already waiting when the scan starts, so it ends before the first progress call.
  channel->QueueEscapes(1);
  int points = 0;
  const WedgeScanOutcome outcome = ScanWedgeAngles(*record_, curves_, [&](int) { ++points; });
  InstallUserChannel(std::move(previous));
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(outcome.achromatic, kNoWedgeAngle);
  EXPECT_EQ(outcome.monochromatic, kNoWedgeAngle);
}

}  // namespace
}  // namespace zefa
