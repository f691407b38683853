// The optimum-target scan on the program's default experiment with a stub
// engine whose rate is t exp(-t/tau): its grids, the optimum and its note,
// the curve that decides, the weights, and the experiment put back on every
// way out.

#include "commands/optimum_target_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optimum_target_run.h"
#include "commands/scan_support.h"
#include "commands/tests/experiment_settings_text.h"
#include "documents/line_document_ranges.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/registry_entries.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

// Rate t exp(-t/tau) pps at the target thickness t (mg/cm2 along the path).
class StubEngine : public OptimumTargetEngine {
 public:
  double MaximumThickness(const Creglage&) override { return thickest; }
  // Every field element gets the same value at every thickness, so a scan really changes the beam
  // line and the checks that compare settings before and after have something to detect. The
  // default of 1.234 also lies above the Brho limit of 1.0 that one test requests.
  int TuneDipoles() override {
    for (BLOCK_Optic* b : FieldElementsFrom(gStripperBlock)) b->SetField(field);
    return 1;
  }
  void CalculateNucleusRate() override {
    // The call is counted before the comparison, so throwAt = 3 throws inside the third call and
    // registers nothing for it. The default of -1 never matches, because calls starts at 0 and
    // only grows.
    if (++calls == throwAt) throw std::runtime_error("stub engine");
    const double t = gTargetBlock->Material().GetThickness(kMgPerCm2Effective);
    Ccalc entry(*gSettingNucleus);
    entry.ResizeResults();
    entry.SetResultsToOne();
    // The curve t exp(-t/tau) has its maximum exactly at t = tau, which gives the tests a known
    // optimum. Thicknesses below zeroBelow yield no rate at all.
    const double rate = t < zeroBelow ? 0 : t * std::exp(-t / tau);
    entry.SetResult(kSlotIonProductionRate, rate);
    // Twice the setting fragment's rate, so that the two slots differ wherever the rate is not
    // zero and a mix-up between them changes the numbers.
    entry.SetResult(kSlotAllReactionsRate, 2 * rate);
    entry.SetResult(kSlotEnergyAfterTarget, 300 - 0.1 * t);
    entry.SetResult(kSlotEnergyDeviation, 1);
    // The target's columns are addressed relative to its first one. Offset 7 drops from 1 to 0.01
    // above deadAbove, which is how a test makes the scan end early; offset 8 carries the
    // secondary coefficient that the transmission range test varies.
    const int target = gTargetBlock->FirstResultColumn();
    entry.SetResult(target + 7, t > deadAbove ? 0.01 : 1.0);
    entry.SetResult(target + 8, secondaryCoefficient);
    RegisterResult(entry);
  }
  double PrepareSecondaryReactions(const Creglage&) override { return primary; }
  double ChargeStateWidth(const Creglage&, double) override { return width; }

  // With these defaults no special case is triggered: deadAbove lies far beyond the thickest
  // target of 1000, and zeroBelow = 0 suppresses no rate. Tests assign a fresh StubEngine to
  // return to this state, which also sets calls back to 0.
  double tau = 200, thickest = 1000, field = 1.234, zeroBelow = 0, deadAbove = 1e9;
  double secondaryCoefficient = 1.0, primary = 100, width = 0.25;
  int calls = 0, throwAt = -1;
};

// Runs each scan test in the started program with 16026 as both the setting and the selected
// nucleus. Scan and RegisterResults share engine_, so its settings and call count carry over from
// one scan to the next within a test unless the test replaces it.
class OptimumTargetScanTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(gSettingNucleus->GetZNCode(), 16026);
    gSelectedNucleus->Assign(*gSettingNucleus);
  }
  // These globals outlive a test, and Google Test calls TearDown even after a fatal assertion in
  // the body, so a changed point count, charge step or optimization mode cannot leak into the next
  // test.
  void TearDown() override {
    gOptimumTargetPointCount = 32;
    gOptimalTargetChargeStep = 0;
    gOptions->TargetOptimizationMode = 2;
    ProgramTest::TearDown();
  }
  OptimumTargetScan Scan(const OptimumTargetRequest& request = {}, int intervals = 32,
                         std::function<void(int)> progress = [](int) {}) {
    // Only the progress hook is filled in. A test that needs to act at the optimum builds its own
    // hooks and calls ScanOptimumTarget directly.
    OptimumTargetHooks hooks;
    hooks.progress = std::move(progress);
    return ScanOptimumTarget(request, intervals, engine_, hooks);
  }

  // The stub's entry of the setting fragment and one of 40P.
  void RegisterResults() {
    engine_.CalculateNucleusRate();
    Ccalc other(*gSettingNucleus);
    other.SetZNQ(15, 25, 15);
    other.ResizeResults();
    other.SetResult(kSlotIonProductionRate, 7);
    RegisterResult(other);
    // The registration above used the stub itself, so the count goes back to 0 and throwAt and
    // calls refer to the scan alone. The last index of 1 then confirms two separate entries.
    engine_.calls = 0;
    ASSERT_EQ(gLastResultIndex, 1);
  }

  StubEngine engine_;
};

TEST_F(OptimumTargetScanTest, GridsOfThicknessAndAngle) {
  struct Case {
    int pointCount, intervals;
  } counts[] = {{3, 32}, {4, 4}, {0, 32}, {50, 50}};
  // A point count of 3 or 0 falls back to 32 intervals, while 4 is the smallest value in this
  // table that is taken as it is.
  for (const Case& c : counts) {
    gOptimumTargetPointCount = c.pointCount;
    EXPECT_EQ(ScanIntervalCount(), c.intervals) << c.pointCount;
  }
  gOptimumTargetPointCount = 4;
  const OptimumTargetScan scan = Scan({}, ScanIntervalCount());
  EXPECT_EQ(scan.curves[kRateSetting].GetN(), 4);  // intervals: five points
  // The thickness grid runs from 0.001 to 0.999 of the stub's maximum of 1000, hence 1 to 999.
  // Four intervals make steps of 249.5.
  EXPECT_NEAR(scan.curves[kRateSetting].GetX(0), 1.0, 1e-12);
  EXPECT_NEAR(scan.curves[kRateSetting].GetX(4), 999.0, 1e-9);
  EXPECT_STREQ(scan.curves[kRateSetting].GetUnit(), "mg/cm2");
  double xmin = 0, xmax = 0;
  // For variable 1 the range is a fixed 0 to 75 and does not scale with the 1000 passed in, so the
  // last of the five angle points is 75.
  OptimumTargetRange(1, 1000, xmin, xmax);
  EXPECT_EQ(xmin, 0);
  EXPECT_EQ(xmax, 75);
  OptimumTargetRequest angle;
  angle.variable = 1;
  const OptimumTargetScan tilted = Scan(angle, 4);
  EXPECT_EQ(tilted.curves[kRateSetting].GetX(4), 75);
  EXPECT_STREQ(tilted.curves[kRateSetting].GetUnit(), "angle");
}

TEST_F(OptimumTargetScanTest, TheOptimumLiesAtTauAndTheNoteGivesItsRate) {
  const OptimumTargetScan scan = Scan();
  const double step = scan.curves[kRateSetting].GetStep();
  EXPECT_EQ(scan.deciding, kRateSetting);
  // One step is 998 / 32 = 31.19, so the grid misses 200 itself: its neighbours are 188.1 and
  // 219.3. The optimum therefore has to match tau only within one step.
  EXPECT_NEAR(scan.optimum, engine_.tau, step);
  double largest = 0;
  for (int i = 0; i <= 32; ++i) {
    const double t = scan.curves[kRateSetting].GetX(i);
    largest = std::max(largest, t * std::exp(-t / engine_.tau));
  }
  // The weight is the highest rate on the grid, not the rate at the optimum: about 73.4 at 188.1,
  // against 73.3 at 219.3. The events figure in the note below is this same number to three
  // digits.
  EXPECT_NEAR(scan.weights[kRateSetting], largest, 1e-12 * largest);
  EXPECT_EQ(scan.notes[2].rfind("Searching Mode : Reglage;  Events : ", 0), 0u) << scan.notes[2];
  char events[32];
  snprintf(events, sizeof events, "Events : %.3g; Optimum : ", largest);
  EXPECT_NE(scan.notes[2].find(events), std::string::npos) << scan.notes[2];
  Compound atOptimum(*scan.optimumTarget);
  EXPECT_NEAR(atOptimum.GetThickness(kMgPerCm2Effective), scan.optimum, 1e-9 * scan.optimum);
  // scan.optimum is in mg/cm2 along the path, while the global holds the thickness in the
  // material's current unit, so each is compared through the matching getter.
  EXPECT_DOUBLE_EQ(gOptimumTargetThickness, atOptimum.GetThicknessInCurrentUnit());
}

TEST_F(OptimumTargetScanTest, EveryWayOutPutsTheExperimentAndTheResultsBack) {
  // Known starting values, so that the checks after each case can tell a restored setting from one
  // the scan left behind.
  gUseSecondaryReactions = 0;
  gSecondaryReactionPoints = 8;
  RegisterResults();
  const std::string before = ExperimentSettingsText();  // sorts the registry
  const std::vector<std::string> results = testing_support::RegistryEntries();
  const ProgramOptions options = *gOptions;
  const double angle = gTargetBlock->Material().GetAngle();
  // Normal end, Escape before point 3, a dead target from the fourth point
  // on, an exception at the third rate; with and without secondary reactions.
  struct Case {
    const char* name;
    int escapeBefore, throwAt;
    double deadAbove;
    bool secondary;
  } cases[] = {{"normal", -1, -1, 1e9, false},   {"escape", 3, -1, 1e9, true}, {"dead", -1, -1, 100, false},
               {"exception", -1, 3, 1e9, true}, {"normal+secondary", -1, -1, 1e9, true}};
  for (const Case& c : cases) {
    // A fresh stub restarts the call count; otherwise throwAt = 3 would already have been passed
    // by the calls of earlier cases.
    engine_ = StubEngine{};
    engine_.throwAt = c.throwAt;
    engine_.deadAbove = c.deadAbove;
    OptimumTargetRequest request;
    request.secondaryReactions = c.secondary;
    int computed = 0;
    const auto progress = [&](int) {
      // The Escape is queued during the third progress call, which leaves rates at indices 0 to 2
      // and none from index 3 on.
      if (++computed == c.escapeBefore) Channel().QueueEscapes(1);
    };
    if (c.throwAt > 0) {
      EXPECT_THROW(Scan(request, 32, progress), std::runtime_error) << c.name;
    } else {
      const OptimumTargetScan scan = Scan(request, 32, progress);
      // The dead target keeps indices 0 to 3: with steps of 31.19, index 3 lies at 94.6, below the
      // limit of 100, and index 4 at 125.8, above it. This early end does not count as aborted,
      // unlike Escape.
      const int lastComputed = c.escapeBefore > 0 ? c.escapeBefore - 1 : c.deadAbove < 1e9 ? 3 : 32;
      for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(scan.curves[kRateSetting].GetValue(i) > 0, i <= lastComputed) << c.name << " " << i;
      EXPECT_EQ(scan.aborted, c.escapeBefore > 0) << c.name;
    }
    // The throwing case reaches these checks too, so the scan must have put everything back before
    // its exception leaves it.
    EXPECT_EQ(ExperimentSettingsText(), before) << c.name;
    EXPECT_EQ(gTargetBlock->Material().GetAngle(), angle) << c.name;
    EXPECT_EQ(gOptions->DisplayThreshold, options.DisplayThreshold) << c.name;
    EXPECT_EQ(gOptions->FisDeexcitFunctionPoints, options.FisDeexcitFunctionPoints) << c.name;
    EXPECT_EQ(gOptions->ChargeStateMode, options.ChargeStateMode) << c.name;
    EXPECT_EQ(gUseSecondaryReactions, 0) << c.name;
    EXPECT_EQ(gSecondaryReactionPoints, 8) << c.name;
    EXPECT_EQ(gSettingNucleus->GetZNCode(), 16026) << c.name;
    EXPECT_FALSE(gOptimumTargetRun) << c.name;
    EXPECT_FALSE(gNoRateThreshold) << c.name;
    EXPECT_EQ(testing_support::RegistryEntries(), results) << c.name;
    EXPECT_EQ(gAbortCalculation, 0) << c.name;
  }
}

// A Brho limit the line refuses at some thicknesses: those points are skipped, not calculated on
// the line of the point before; the scan tells once, with the count, and puts the line back.
TEST_F(OptimumTargetScanTest, PointsWhoseBrhoLimitIsRefusedAreSkippedAndToldOnce) {
  const std::string before = ExperimentSettingsText();
  OptimumTargetRequest request;
  request.brhoLimit = 1.0;  // below the stub's 1.234 Tm
  BLOCK_Optic* first = FieldElementsFrom(gStripperBlock).front();
  // The check refuses the line only when the first element stands exactly at the limit and the
  // target has at least 600 mg/cm2. Of the five points that hits 749.5 and 999, and the line as it
  // was before the scan passes.
  UseTunedLineCheck([first]() -> std::optional<std::string> {
    if (first->MainField() != 1.0 || gTargetBlock->Material().GetThickness(kMgPerCm2Effective) < 600)
      return std::nullopt;
    return "Dipole 1 would get \"Brho\" 1 Tm at this thickness";
  });
  Channel().Clear();
  const OptimumTargetScan scan = Scan(request, 4);  // 1, 250.5, 500, 749.5, 999 mg/cm2
  // The lambda holds a pointer to a block of this test's beam line, so it is replaced as soon as
  // the scan has ended.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(scan.curves[kRateSetting].GetValue(i) > 0, i < 3) << i;
  // The curve shows the requested limit of 1.0 and not the stub's 1.234, so the limit was applied
  // at a point that was calculated.
  EXPECT_EQ(scan.curves[kFirstBrhoCurve].GetValue(2), 1.0);
  EXPECT_EQ(engine_.calls, 4);  // three points and the optimum
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "The tuning for " + gSettingNucleus->GetText(1) +
                " is refused at 2 of 5 points: Dipole 1 would get \"Brho\" 1 Tm at this thickness.\n"
                "These points are skipped and the line is left as it was.");
  EXPECT_EQ(ExperimentSettingsText(), before);
}

TEST_F(OptimumTargetScanTest, AnAcceptedChargeStateCombinationClearsTheResults) {
  RegisterResults();
  OptimumTargetHooks hooks;
  // The hook changes the setting fragment itself. Unlike the other changes made during a scan,
  // this one is kept, and the registered results are dropped because they belong to the former
  // charge state.
  hooks.atOptimum = [](OptimumTargetScan&, Creglage& setting) { setting.SetChargeState(0, 15); };
  ScanOptimumTarget({}, 4, engine_, hooks);
  EXPECT_EQ(gSettingNucleus->GetChargeState(0), 15);
  EXPECT_EQ(gLastResultIndex, -1);
}

TEST_F(OptimumTargetScanTest, AThinnestPointWithoutRateTakesAThousandthOfTheNext) {
  // Only the first grid point, 1 mg/cm2, lies below 2. The next one, at 32.2, has a rate of about
  // 27.4, so the first is expected to become about 0.0274 instead of 0.
  engine_.zeroBelow = 2;
  const OptimumTargetScan scan = Scan();
  const distribution& rate = scan.curves[kRateSetting];
  ASSERT_GT(rate.GetValue(1), 0);
  EXPECT_NEAR(rate.GetValue(0), 0.001 * rate.GetValue(1), 1e-12 * rate.GetValue(1));
}

TEST_F(OptimumTargetScanTest, TheModeChoosesTheDecidingCurveAndTheWeights) {
  // Mode, secondary reactions, primary cross section (mb): deciding curve s,
  // weighted curve r, and which rate curves are drawn.
  struct Case {
    int mode;
    bool secondary;
    double primary;
    int deciding, weighted;
    bool drawn[4];
    bool zeroNote;
  } cases[] = {
      {2, false, 100, 0, 0, {true, false, false, false}, false},
      {3, false, 100, 1, 0, {true, false, false, false}, false},
      {0, true, 0, 2, 2, {false, false, true, false}, true},
      {1, true, 0, 3, 2, {false, false, true, false}, true},
      {0, true, 100, 0, 0, {true, false, true, false}, false},
  };
  // In these cases an even mode decides on curve 0 or 2 and an odd one on 1 or 3, while the
  // weighted curve is the even one of the pair. Secondary reactions with a primary cross section
  // of 0 move the choice from the first pair to the second.
  for (const Case& c : cases) {
    gOptions->TargetOptimizationMode = c.mode;
    engine_ = StubEngine{};
    engine_.primary = c.primary;
    OptimumTargetRequest request;
    request.secondaryReactions = c.secondary;
    const OptimumTargetScan scan = Scan(request, 8);
    EXPECT_EQ(scan.deciding, c.deciding) << c.mode << c.secondary;
    EXPECT_EQ(scan.weighted, c.weighted) << c.mode << c.secondary;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(scan.weights[k] > 0, c.drawn[k]) << c.mode << c.secondary << k;
    const std::string suffix = "   Primary CS=0!!!!";
    // The size is compared first because the subtraction is unsigned and would wrap around for a
    // note shorter than the suffix.
    EXPECT_EQ(scan.notes[2].size() > suffix.size() &&
                  scan.notes[2].compare(scan.notes[2].size() - suffix.size(), suffix.size(), suffix) == 0,
              c.zeroNote)
        << scan.notes[2];
  }
}

TEST_F(OptimumTargetScanTest, TheTransmissionRangeExceeds102OnlyWithTheSecondaryCoefficient) {
  struct Case {
    bool secondary;
    double coefficient, top;
  } cases[] = {{false, 1.5, 102}, {true, 1.0, 102}, {true, 1.5, 150}};
  // The expected top is 100 times the coefficient once that exceeds 102, as in 100 x 1.5 = 150; a
  // coefficient of 1.0 gives 100 and stays under it. Without secondary reactions the 1.5 has no
  // effect.
  for (const Case& c : cases) {
    engine_ = StubEngine{};
    engine_.secondaryCoefficient = c.coefficient;
    OptimumTargetRequest request;
    request.secondaryReactions = c.secondary;
    EXPECT_DOUBLE_EQ(Scan(request, 8).transmissionTop, c.top) << c.secondary << " " << c.coefficient;
  }
}

TEST_F(OptimumTargetScanTest, TheFirstChargeStateStepDividesTheRatesByTheWidth) {
  gOptimalTargetChargeStep = 1;
  const OptimumTargetScan scan = Scan({}, 8);
  EXPECT_TRUE(scan.chargeStep);
  // The scan reads this global, so it must be cleared before the plain run; otherwise both runs
  // would be divided by the width and the ratio would be 1 instead of 1 / 0.5 = 2.
  gOptimalTargetChargeStep = 0;
  engine_ = StubEngine{};
  const OptimumTargetScan plain = Scan({}, 8);
  // Width 0.25 counts as 0.5.
  EXPECT_NEAR(scan.weights[kRateSetting], 2 * plain.weights[kRateSetting], 1e-9 * plain.weights[kRateSetting]);
  EXPECT_EQ(gOptions->ChargeStateMode, 0);
}

}  // namespace
}  // namespace zefa
