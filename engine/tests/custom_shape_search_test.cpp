/*
 * Searches the thickness profile of a wedge point by point and checks the resulting curves, the
 * shape they are written to and the state of the wedge afterwards. A run works on the real default
 * line: it reads its limits and target block from the record, changes the wedge while it searches
 * and must then put it back. On success it fills the optional curves; an aborted run leaves them
 * empty and the shape untouched. The last test needs no line and checks only the interpolation of
 * the slope angle at x = 0.
 */
#include "engine/custom_shape_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// The default experiment's first wedge, shaped for the last block of the line
// on 16 intervals over [-150, 150] mm.
class CustomShapeSearchTest : public ::testing::Test {
 protected:
  // The line is tuned before the record takes its values from the wedge. The slit limits
  // calculated here are defaults, which a test may replace before it starts a run.
  void SetUp() override {
    TuneDipolesForSettingNucleus();
    for (BLOCK* b = gFirstBlock; b != nullptr && wedge_ == nullptr; b = b->NextEnabled())
      if (b->GetKind() == kWedgeBlock) wedge_ = static_cast<BLOCK_Wedge*>(b);
    ASSERT_NE(wedge_, nullptr);
    record_ = std::make_unique<BLOCK_Wedge_Dlg>(wedge_);
    record_->ComputeSlitLimits();
    record_->settingBlock = gLastBlock;
    shape_.CreateTables(16, 150, 300);
    shape_.ScaleToThickness(wedge_->GetThickness(kMicronEffective));
  }

  // What a run may change on the wedge and its slits, as plain values, so that a copy taken before
  // the run does not follow the wedge.
  struct WedgeState {
    double slope, micron, lower, upper;
    int shape;
    bool slitEnabled;
  };
  WedgeState State() const {
    const SlitRange& slits = wedge_->Plane(record_->plane).slits;
    return {wedge_->GetWedgeAngle(), wedge_->GetThickness(kMicronEffective), slits.Lower(), slits.Upper(),
            wedge_->Shape(), slits.IsEnabled()};
  }
  void ExpectPutBack(const WedgeState& before) const {
    const WedgeState now = State();
    EXPECT_EQ(now.slope, before.slope);
    // The thickness is compared with a relative tolerance because putting it back may round it;
    // the other values must return exactly.
    EXPECT_NEAR(now.micron, before.micron, 1e-9 * before.micron);
    EXPECT_EQ(now.lower, before.lower);
    EXPECT_EQ(now.upper, before.upper);
    EXPECT_EQ(now.shape, before.shape);
    EXPECT_EQ(now.slitEnabled, before.slitEnabled);
  }

  DefaultExperiment experiment_{1};
  BLOCK_Wedge* wedge_ = nullptr;
  std::unique_ptr<BLOCK_Wedge_Dlg> record_;
  CustomShape shape_;
  std::optional<CustomShapeCurves> curves_;
};

TEST_F(CustomShapeSearchTest, SolvesTheCentreToTheWedgeAndExtrapolatesOutsideTheSlits) {
  wedge_->SetWedgeAngle(2.5);
  wedge_->SetShape(kCurvedShape);
  const WedgeState before = State();
  record_->slitLower = -40;  // x = -37.5 .. 37.5 are solved, the rest extrapolated
  record_->slitUpper = 40;
  std::vector<int> percents;
  const CustomShapeRun run =
      SearchCustomShape(*record_, ShapeGoal::kAchromatic, 5, shape_, curves_, [&](int p) { percents.push_back(p); });
  EXPECT_TRUE(run.centralTransmitted);
  EXPECT_FALSE(run.aborted);
  ExpectPutBack(before);
  ASSERT_TRUE(curves_.has_value());
  // Progress is reported once for each of the 17 points on 16 intervals, solved or extrapolated.
  ASSERT_EQ(percents.size(), 17u);
  EXPECT_EQ(percents.back(), 100);
  const distribution& t = curves_->thickness;
  const int i0 = 8;
  ASSERT_DOUBLE_EQ(t.GetX(i0), 0);
  // The centre's own fragments define the reference: its thickness is the wedge's.
  EXPECT_NEAR(t.GetValue(i0), before.micron * 0.001, 1e-9);
  // These are the two outermost points on each side. `d` points towards the centre, so each lies
  // on the line through its two inner neighbours: point 0 is 2 * t(1) - t(2), and point 16 is 2 *
  // t(15) - t(14).
  for (int i : {0, 1, 15, 16}) {
    const int d = i < i0 ? 1 : -1;
    const double line = 2 * t.GetValue(i + d) - t.GetValue(i + 2 * d);
    EXPECT_NEAR(t.GetValue(i), line, 1e-9) << i;
  }
  for (int i = 0; i <= 16; ++i) {
    // The curves hold millimetres and the shape micrometres. Extrapolation can go below zero: the
    // curve keeps such a value, while the shape gets 0.
    EXPECT_NEAR(shape_.Thicknesses()->GetValue(i), std::max(t.GetValue(i), 0.0) * 1000, 1e-6) << i;
    // The slope is the central difference over two steps, or the one-sided difference at the two
    // ends, where a neighbour is missing. Its arctangent times 1000 is the angle in mrad.
    const double difference = i == 0 ? t.GetValue(1) - t.GetValue(0)
                              : i == 16 ? t.GetValue(16) - t.GetValue(15)
                                        : (t.GetValue(i + 1) - t.GetValue(i - 1)) / 2;
    EXPECT_NEAR(curves_->slopeAngle.GetValue(i), std::atan(difference / t.GetStep()) * 1000, 1e-9) << i;
  }
  EXPECT_NEAR(SlopeAngleAtCentre(*curves_), curves_->slopeAngle.GetValue(i0), 1e-12);
}

TEST_F(CustomShapeSearchTest, EscapeKeepsTheShapeAndPutsTheWedgeBack) {
  // An unlikely thickness marks the shape, so any writing to it by the aborted run would show.
  shape_.Thicknesses()->PutValue(3, 1234);
  const WedgeState before = State();
  // The installed channel is owned by the program, and this pointer only serves to queue the key.
  // It must not be used once the previous channel is back.
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  channel->QueueEscapes(1);
  const CustomShapeRun run = SearchCustomShape(*record_, ShapeGoal::kMonochromatic, -777, shape_, curves_, [](int) {});
  InstallUserChannel(std::move(previous));
  EXPECT_TRUE(run.aborted);
  EXPECT_FALSE(curves_.has_value());
  EXPECT_EQ(shape_.Thicknesses()->GetValue(3), 1234);
  ExpectPutBack(before);
}

TEST_F(CustomShapeSearchTest, FollowingWithoutTransportGivesTheCentralValuesEverywhere) {
  const CustomShapeRun run = FollowCustomShape(*record_, shape_, false, curves_, [](int) {});
  ASSERT_TRUE(run.centralTransmitted);
  ASSERT_TRUE(curves_.has_value());
  const ShapePointValues centre = curves_->PointAt(0);
  EXPECT_GT(centre[kEnergyMean], 0);
  for (int i = 0; i <= 16; ++i) {
    // Without transport the thickness of each point has no effect on the values, so they equal the
    // central ones exactly, although the thickness curve still follows the shape.
    EXPECT_EQ(curves_->PointAt(i), centre) << i;
    EXPECT_DOUBLE_EQ(curves_->thickness.GetValue(i), shape_.Thicknesses()->GetValue(i) * 0.001) << i;
  }
}

TEST(SlopeAngleAtCentre, InterpolatesAtZeroAndTakesTheNearerEndOutside) {
  struct Case {
    double low, high, expected;
  };
  // slope angle = 10 x index on 4 intervals
  const Case cases[] = {{-2, 2, 20}, {-1, 3, 10}, {-1.5, 2.5, 15}, {1, 5, 0}, {-9, -1, 40}};
  for (const Case& c : cases) {
    CustomShapeCurves curves(distribution(c.low, c.high, 4));
    for (int i = 0; i <= 4; ++i) curves.slopeAngle.PutValue(i, 10 * i);
    EXPECT_NEAR(SlopeAngleAtCentre(curves), c.expected, 1e-12) << c.low;
  }
}

}  // namespace
}  // namespace zefa
