// The range optimiser on the default experiment (42S from 48Ca on beryllium):
// a silicon degrader between the wedge and the second dipole, the stopper
// behind the Wien filter, every other material block switched off.

#include "tools/setup/range_optimiser.h"

#include <gtest/gtest.h>

#include <array>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "engine/implantation_distribution.h"
#include "engine/nucleus_rate.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment_suite.h"
#include "foundation/calculated_fragment.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "tools/setup/range_optimiser_scans.h"

namespace zefa {
namespace {

using testing::DefaultExperimentSuite;

constexpr double kStopperMicron = 1000;

// Shares one beam line among all tests of the suite and sets thicknesses, enabled blocks and
// dipole fields anew before each. A test that changes anything else on the line, such as the
// wedge's shape or a tilt angle, has to undo it itself.
class RangeOptimiserTest : public DefaultExperimentSuite {
 protected:
  static void SetUpTestSuite() {
    DefaultExperimentSuite::SetUpTestSuite();
    BLOCK* wedge = FindBlockOfKind(kWedgeBlock, 1);
    // The degrader is created once for the suite and held in a static member, since creating it in
    // SetUp would add another block for each test.
    degrader_ = static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, "Degrader", wedge));
    // The inserted block changes the line, so the calculation blocks are rebuilt before anything
    // uses them.
    gCalcBlock->Rebuild();
  }
  void SetUp() override {
    settings_ = gRangeOptimSettings;
    const std::vector<BLOCK*> materials = RangeOptimCandidates(kMaterialBlock);
    // The candidates are the enabled blocks only. The count of eight therefore also checks that
    // the previous test's TearDown switched all blocks on again.
    ASSERT_EQ(materials.size(), 8u);
    ASSERT_EQ(materials[0], degrader_);
    stopper_ = static_cast<BLOCK_Compound*>(materials[1]);
    stopper_->Material().SetThickness(kStopperMicron, kMicron);
    degrader_->Material().SetThickness(300, kMicron);
    // Leaves just degrader and stopper, so no other material slows the beam and the stopper is the
    // last candidate.
    for (std::size_t i = 2; i < materials.size(); ++i) materials[i]->SetEnabled(false);
    blocks_ = {degrader_, stopper_, static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1))};
    // The fields follow the energy left after the matter in the line, so tuning comes after the
    // thicknesses are set.
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
    // Tests count the recorded messages; those from set-up must not be among them.
    static_cast<RecordingUserChannel&>(User()).Clear();
  }
  void TearDown() override {
    gRangeOptimSettings = settings_;
    for (BLOCK* b = gStripperBlock; b; b = b->Next()) b->SetEnabled(true);
  }
  static RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }

  // A thickness scan of the setting fragment around the thickness that stops it in the stopper's middle.
  RangeScanPlan ThicknessPlan(int kind) {
    // Besides returning the info, this call writes into the global settings, which is why the
    // fixture saves and restores them.
    const DegraderInfo info = UpdateDegraderInfo(blocks_);
    EXPECT_TRUE(info.Known());
    RangeOptimSettings settings;
    settings.varying = 0;
    // For a needed thickness N the limits are N - 1500 and N + 1500 micron. Two steps then give
    // three points: too thin, right in the middle, too thick.
    settings.thickness[0] = info.Needed() - 1.5 * kStopperMicron;
    settings.thickness[1] = info.Needed() + 1.5 * kStopperMicron;
    settings.steps = 2;
    const std::optional<RangeScanPlan> plan = PlanRangeScan(settings, blocks_, kind, info.rateBefore);
    EXPECT_TRUE(plan.has_value());
    // An ASSERT can't leave a function that returns a value, so a missing plan is reported above
    // and an empty one goes back to the caller.
    return plan.value_or(RangeScanPlan{});
  }

  static inline BLOCK_Compound* degrader_ = nullptr;
  BLOCK_Compound* stopper_ = nullptr;
  RangeOptimBlocks blocks_;
  RangeOptimSettings settings_;
};

// What must come back exactly after a scan.
struct LineState {
  // Takes copies at construction, so it must be built after the last wanted change to the line and
  // before the scan.
  explicit LineState(const RangeOptimBlocks& blocks)
      : material(blocks.degrader->Material()), shape(blocks.wedge->Shape()), slope(blocks.wedge->GetWedgeAngle()) {
    for (BLOCK* b : RangeOptimFieldElements(blocks)) fields.push_back(static_cast<BLOCK_Optic*>(b)->MainField());
  }
  // Compares exactly, without a tolerance: a scan has to put back the stored values, not recompute
  // them to nearly the same.
  void ExpectUnchanged(const RangeOptimBlocks& blocks) const {
    const Compound& now = blocks.degrader->Material();
    EXPECT_EQ(now.GetUnit(), material.GetUnit());
    EXPECT_EQ(now.GetAngle(), material.GetAngle());
    // Thickness is held in several units, so each is compared; a restore through one unit could
    // round the others.
    for (int unit = 0; unit < kThicknessUnitCount; ++unit) EXPECT_EQ(now.GetThickness(unit), material.GetThickness(unit));
    EXPECT_EQ(blocks.wedge->Shape(), shape);
    EXPECT_EQ(blocks.wedge->GetWedgeAngle(), slope);
    std::vector<double> after;
    // The elements are listed in the same order as in the constructor, so the two vectors match
    // entry by entry.
    for (BLOCK* b : RangeOptimFieldElements(blocks)) after.push_back(static_cast<BLOCK_Optic*>(b)->MainField());
    EXPECT_EQ(after, fields);
  }
  Compound material;
  int shape;
  double slope;
  std::vector<double> fields;
};

TEST_F(RangeOptimiserTest, BlockChoicesFollowTheLine) {
  const std::vector<BLOCK*> materials = RangeOptimCandidates(kMaterialBlock);
  EXPECT_EQ(RangeOptimIndexOfCode(materials, "M2"), 1);
  EXPECT_EQ(RangeOptimIndexOfCode(materials, "??"), -1);
  EXPECT_EQ(RangeOptimStopperCandidates(degrader_), std::vector<BLOCK*>{stopper_});
  EXPECT_TRUE(RangeOptimStopperCandidates(stopper_).empty()) << "the last material block leaves no stopper";
  EXPECT_TRUE(RangeOptimStopperCandidates(nullptr).empty());
  EXPECT_EQ(RangeOptimCandidates(kWedgeBlock).size(), 1u);
  EXPECT_EQ(RangeOptimFieldElements(blocks_).size(), 2u) << "the second dipole and the Wien filter";
  EXPECT_EQ(RangeOptimCountTunedBlocks(blocks_, 1.0), 2);
  // A rate of 0 in front of the degrader gives -1, the same answer as a missing stopper in the
  // next line.
  EXPECT_EQ(RangeOptimCountTunedBlocks(blocks_, 0.0), -1);
  EXPECT_EQ(RangeOptimCountTunedBlocks({degrader_, nullptr, nullptr}, 1.0), -1);
}

TEST_F(RangeOptimiserTest, NoStopperLeavesTheThicknessUnknown) {
  const DegraderInfo info = UpdateDegraderInfo({degrader_, nullptr, nullptr});
  EXPECT_GT(info.rateBefore, 0);
  EXPECT_GT(info.fullThickness, 0);
  EXPECT_FALSE(info.Known());
  // The upper scan limit in the global settings follows the full thickness even without a stopper,
  // and falls to 0 when there is no degrader either.
  EXPECT_EQ(gRangeOptimSettings.thickness[1], info.fullThickness);
  EXPECT_EQ(UpdateDegraderInfo({}).rateBefore, 0);
  EXPECT_EQ(gRangeOptimSettings.thickness[1], 0);
}

TEST_F(RangeOptimiserTest, ShownThicknessEndsTheRangeInTheStoppersMiddle) {
  struct Case {
    const char* name;
    int degrader;  // among the material candidates
    int unit;
  };
  const Case cases[] = {{"across two field elements, micron", 0, kMicron},
                        {"right behind, mg/cm2", 1, kMgPerCm2},
                        {"right behind, tilted, mm", 1, kMillimetre}};
  // Switches a third material on again, so that stopper_ can serve as a degrader with a block
  // right behind it.
  FindBlockOfKind(kMaterialBlock, 3)->SetEnabled(true);
  const std::vector<BLOCK*> materials = RangeOptimCandidates(kMaterialBlock);
  ASSERT_EQ(materials.size(), 3u);
  for (const Case& c : cases) {
    auto* degrader = static_cast<BLOCK_Compound*>(materials[c.degrader]);
    auto* stopper = static_cast<BLOCK_Compound*>(materials[c.degrader + 1]);
    stopper->Material().SetThickness(kStopperMicron, kMicron);
    // Only the millimetre case is tilted; there the path through the plate is longer than the
    // plate is thick.
    degrader->Material().SetAngle(c.unit == kMillimetre ? 30 : 0);
    // The thickness is set in millimetres before the unit changes, so all cases start from the
    // same plate whatever unit they show.
    degrader->Material().SetThickness(0.3, kMillimetre);
    degrader->Material().SetUnit(c.unit);
    degrader->Material().RecomputeThickness();
    const DegraderInfo info = UpdateDegraderInfo({degrader, stopper, nullptr});
    ASSERT_TRUE(info.Known()) << c.name;
    // Energy of the setting fragment on leaving the last enabled block in front of the degrader;
    // index -1 stands for that fragment.
    const double energy = degrader->PrevEnabled()->EnergyAfter(*gCalc, -1, 0);
    // Works on a copy, so the degrader on the line keeps its thickness while the shown value is
    // tried out.
    Compound shown(degrader->Material());
    // The needed thickness is an effective one, along the tilted path, so it is set in the
    // effective form of the shown unit; otherwise the 30 degree tilt would be counted twice.
    shown.SetThickness(info.Needed(), c.unit | kMicronEffective);
    const double exit = ResidualEnergy(*gCalc, energy, shown, shown.GetEffectiveMassThickness());
    const double half = 0.5 * stopper->Material().GetEffectiveMassThickness();
    // The range left after the degrader must equal half the stopper's effective thickness within 1
    // %.
    EXPECT_NEAR(Range(*gCalc, exit, stopper->Material()), half, 0.01 * half) << c.name;
    // The tilt would otherwise stay on the shared block for the next case and the next tests.
    degrader->Material().SetAngle(0);
  }
}

TEST_F(RangeOptimiserTest, StoppedFractionOfTheSettingFragmentAndOfItsRegistryEntry) {
  EXPECT_EQ(gRangeStragglingMethod, 1);
  UpdateDegraderInfo(blocks_);
  const double energy = stopper_->PrevEnabled()->EnergyAfter(*gCalc, -1, 0);
  // A stopper exactly as thick as the mean range stops about half of the fragments, as straggling
  // spreads the ranges to both sides. Hence the limits 0.4 and 0.6.
  stopper_->Material().SetThickness(Range(*gCalc, energy, stopper_->Material()), kMgPerCm2Effective);
  distribution curve(-1.0, 0.0, gDefaultBinCount);
  double rate = 0;
  const double fraction = ImplantationDistribution(*stopper_, -1, curve, rate, true, true, gRangeStragglingMethod);
  EXPECT_GT(fraction, 0.4);
  EXPECT_LT(fraction, 0.6);
  EXPECT_GT(rate, 0);
  EXPECT_DOUBLE_EQ(rate, RateAtBlock(stopper_, -1, false));

  // The same fraction is now taken from a registry entry. The registry is emptied first, so the
  // entry found below comes from this calculation.
  ClearResults();
  gSelectedNucleus->Assign(*gSettingNucleus);
  // Works on the selected nucleus, so the assignment above has to come first.
  CalculateNucleusRate(0);
  const int index = FindResult(*gSettingNucleus, kMatchNucleus, gOptions->MainMechanism);
  ASSERT_GE(index, 0);
  double entryRate = 0;
  EXPECT_NEAR(ImplantationDistribution(*stopper_, index, curve, entryRate, false, false, gRangeStragglingMethod),
              fraction, 1e-3);
  ClearResults();
}

TEST_F(RangeOptimiserTest, RefusedRuns) {
  struct Case {
    const char* name;
    int varying;
    std::array<double, 2> limits;
    int mode;
    bool wedge;
    bool message;
  };
  const Case cases[] = {
      {"angle up to 85", 1, {10, 85}, 0, true, true},
      {"angle down from 85", 1, {85, 10}, 0, true, true},
      {"equal limits", 0, {5, 5}, 0, true, false},
      {"map without a wedge", 0, {5, 50}, 1, false, false},
  };
  // Both orders of an angle range beyond 80 degrees are refused with a message, so the check looks
  // at either limit. Equal limits and a map without a wedge are refused silently.
  for (const Case& c : cases) {
    Channel().Clear();
    RangeOptimSettings settings;
    settings.varying = c.varying;
    settings.mode = c.mode;
    // Limits() gives the pair that belongs to the chosen variable, so varying must be set before
    // this line.
    settings.Limits()[0] = c.limits[0];
    settings.Limits()[1] = c.limits[1];
    // A copy, so that dropping the wedge doesn't reach the following cases.
    RangeOptimBlocks blocks = blocks_;
    if (!c.wedge) blocks.wedge = nullptr;
    EXPECT_FALSE(PlanRangeScan(settings, blocks, kRangeParticleScan, 1.0)) << c.name;
    ASSERT_EQ(Channel().Messages().size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_EQ(Channel().Messages()[0].text, "The angle should be\n\rless than 80 degrees!");
      EXPECT_EQ(Channel().Messages()[0].caption, "\"ZEFA++\" -  Attention!");
    }
  }
  RangeOptimSettings settings;
  EXPECT_FALSE(PlanRangeScan(settings, blocks_, kRangeParticleScan, 0.0)) << "no rate in front of the degrader";
  EXPECT_FALSE(PlanRangeScan(settings, {degrader_, nullptr, nullptr}, kRangeParticleScan, 1.0));
  // Typed step numbers of 0 and 1 are raised to 2, which keeps at least three scan points and a
  // step width that isn't divided by 0.
  for (const int typed : {0, 1}) {
    settings.steps = typed;
    settings.wedgeSteps = typed;
    const std::optional<RangeScanPlan> plan = PlanRangeScan(settings, blocks_, kRangeParticleScan, 1.0);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->steps, 2);
    EXPECT_EQ(plan->wedgeSteps, 2);
  }
}

TEST_F(RangeOptimiserTest, ParticleScanCurvesAddUpAndTheLineComesBack) {
  const RangeScanPlan plan = ThicknessPlan(kRangeParticleScan);
  EXPECT_TRUE(plan.tune);
  EXPECT_EQ(plan.title, "Range 1D-Optimizer: Number of particles stopped in Material 2");
  // The rate in front of the degrader doesn't depend on its thickness, so one value serves all
  // three points.
  const double before = RateAtBlock(degrader_, -1, false);
  const LineState state(blocks_);
  std::vector<int> progress;
  const RangeScanResult result = RunRangeScan(plan, [&progress](int percent) { progress.push_back(percent); });
  state.ExpectUnchanged(blocks_);
  // Progress is reported at 0 and after each step of the two: 0, 50 and 100 percent.
  EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
  ASSERT_EQ(result.curves.size(), 4u);
  EXPECT_EQ(result.computedPoints, 3);
  distribution& stopped = *result.curves[0].curve;
  // Curve 0 is what stops in the stopper, 1 what passes it, 2 what is lost before it and 3 the
  // yield B in front of it. So curves 0 and 1 add up to B, and curve 2 plus B gives the rate
  // before the degrader.
  for (int i = 0; i <= 2; ++i) {
    const double B = result.curves[3].curve->GetValue(i);
    EXPECT_NEAR(stopped.GetValue(i) + result.curves[1].curve->GetValue(i), B, 1e-9 * before) << i;
    EXPECT_NEAR(result.curves[2].curve->GetValue(i) + B, before, 1e-9 * before) << i;
  }
  // At the first point the degrader is 1500 micron too thin, at the last 1500 too thick; only the
  // middle point puts the range inside the stopper.
  EXPECT_GT(stopped.GetValue(1), stopped.GetValue(0)) << "the thinnest degrader lets most fly through";
  EXPECT_GT(stopped.GetValue(1), stopped.GetValue(2)) << "the thickest stops most in front of the stopper";
  EXPECT_EQ(result.xTitle, "Thickness of Degrader [\u00b5m]");
  EXPECT_EQ(result.notes[2].rfind("A~yield~ before Degrader; B~yield~ before Material 2; C~yield~ after Material 2;", 0),
            0u);
}

TEST_F(RangeOptimiserTest, EscapeAfterTheFirstPointKeepsThatPoint) {
  const RangeScanPlan plan = ThicknessPlan(kRangeParticleScan);
  const LineState state(blocks_);
  // One escape and the answer yes are queued before the run: the scan asks once, keeps the point
  // it has and ends.
  Channel().QueueEscapes(1);
  Channel().QueueAnswer(kIdYes);
  const RangeScanResult result = RunRangeScan(plan);
  state.ExpectUnchanged(blocks_);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Do you really want to cancel calculations?");
  EXPECT_EQ(result.computedPoints, 1);
  EXPECT_GT(result.curves[3].curve->GetValue(0), 0);
  // Points that weren't computed stay at 0 in the curve, so computedPoints is needed to tell them
  // from true zeros.
  EXPECT_EQ(result.curves[3].curve->GetValue(1), 0);
  EXPECT_EQ(result.curves[3].curve->GetValue(2), 0);
}

TEST_F(RangeOptimiserTest, IsotopeCurveOfTheSettingFragmentIsItsStoppedRate) {
  const RangeScanPlan particle = ThicknessPlan(kRangeParticleScan);
  // The two scans follow one another on the same line, which works because a scan leaves the line
  // as it found it.
  const RangeScanResult expected = RunRangeScan(particle);
  const RangeScanPlan plan = ThicknessPlan(kRangeIsotopeScan);
  EXPECT_EQ(plan.title, "Range 1D-Optimizer: Isotopes stopped in Material 2");
  const RangeScanResult result = RunRangeScan(plan);
  ASSERT_GE(result.curves.size(), 1u);
  EXPECT_EQ(result.curves[0].name, gSettingNucleus->GetText());
  // The allowance is a part of the rate in front of the stopper. The stopped rate itself can be
  // close to 0 at the outer points, where a relative limit on it would be too strict.
  for (int i = 0; i <= 2; ++i)
    EXPECT_NEAR(result.curves[0].curve->GetValue(i), expected.curves[0].curve->GetValue(i),
                1e-3 * expected.curves[3].curve->GetValue(i))
        << i;
  EXPECT_TRUE(result.logY);
  // Empties the global registry so that entries don't reach later tests.
  ClearResults();
}

TEST_F(RangeOptimiserTest, MapScanPutsTheWedgeBack) {
  blocks_.wedge->SetShape(kHomogeneousShape);
  // An angle with many digits shows a restore that rounds, and the homogeneous shape one that
  // simply sets the wedge shape.
  blocks_.wedge->SetWedgeAngle(1.2345678);
  const DegraderInfo info = UpdateDegraderInfo(blocks_);
  RangeOptimSettings settings;
  settings.varying = 1;
  settings.angle[0] = 0;
  settings.angle[1] = 40;
  // Mode 1 scans the wedge angle as a second axis beside the degrader's tilt.
  settings.mode = 1;
  settings.steps = 1;
  settings.wedgeSteps = 1;
  const std::optional<RangeScanPlan> plan = PlanRangeScan(settings, blocks_, kRangeParticleScan, info.rateBefore);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->plotKind, kRangeMapPlot);
  const LineState state(blocks_);
  const RangeScanResult result = RunRangeScan(*plan);
  state.ExpectUnchanged(blocks_);
  // One step is raised to two on both axes, so the map has 3 x 3 points.
  ASSERT_EQ(result.values.size(), 9u);
  // The wedge angle runs fastest: entry 3 is the second tilt, 20 degrees, with the first wedge
  // angle, -5.
  EXPECT_EQ(result.x[3], 20);
  EXPECT_EQ(result.y[3], -5);
  // The map's edges lie half a step outside the outer points: 0 - 20/2 = -10, and 5 + 5/2 = 7.5
  // for the wedge.
  EXPECT_EQ(result.xLow, -10);
  EXPECT_EQ(result.yHigh, 7.5);
  EXPECT_EQ(result.xTitle, "Adjustable detector (deg)");
  // TearDown restores the settings and the enabled flags but not the wedge, so the test puts shape
  // and angle back itself.
  blocks_.wedge->SetShape(kWedgeShape);
  blocks_.wedge->SetWedgeAngle(0);
}

}  // namespace
}  // namespace zefa
