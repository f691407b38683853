// The target-wedge scan on the program's default experiment with a stub
// engine: the figures of the points, the skipped points, the wedge slope and
// the experiment put back on every way out.

#include "commands/target_wedge_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optimum_target_run.h"
#include "beamline/wedge_block.h"
#include "commands/scan_support.h"
#include "commands/tests/experiment_settings_text.h"
#include "engine/result_registry.h"
#include "documents/line_document_ranges.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

// Registers the setting fragment at rates[k] pps and a neighbour so that the
// total is rates[k] / purities[k]; point k is the k-th area calculation.
class TargetWedgeStub : public TargetWedgeEngine {
 public:
  // The exception leaves before anything is registered, whereas an abort only raises the flag and
  // still registers its results. The scan therefore has to discard the point during which the flag
  // went up.
  void CalculateArea() override {
    const int k = areas++;
    if (k == throwAt) throw std::runtime_error("stub engine");
    if (k == abortAt) gAbortCalculation = 1;
    // Calls beyond the end of the lists fall back to 10 pps and purity 0.5, so tests that only
    // count points need no lists.
    const double rate = k < static_cast<int>(rates.size()) ? rates[k] : 10.0;
    const double purity = k < static_cast<int>(purities.size()) ? purities[k] : 0.5;
    Register(*gSettingNucleus, rate);
    Creglage neighbour(*gSettingNucleus);
    neighbour.SetZNQ(gSettingNucleus->GetZ() - 1, gSettingNucleus->GetN(), gSettingNucleus->GetQ());
    // The neighbour carries the rest of the total: at 1000 pps and purity 0.5 it gets 1000 / 0.5 -
    // 1000 = 1000 pps. At purity 1 it is registered with a rate of 0.
    Register(neighbour, rate / purity - rate);
  }
  // The fields written as a tuning writes them, through the check (refused at refusedTune).
  int TuneDipoles() override {
    // Tunes are counted apart from areas: once a point is skipped after its tune, the area index
    // lags behind the point index.
    const int tune = tunes++;
    // This has to be set before the write, since the check installed by the skipped-points test
    // reads it during the write. Assigning it on each tune also clears it again for the next
    // point.
    refusing = tune == refusedTune;
    if (!WriteCheckedSettings([] {
          // The fields really change here, so the scan has something to put back in the beam line.
          for (BLOCK_Optic* b : FieldElementsFrom(gStripperBlock)) b->SetField(1.234);
        }))
      return kTuningOutOfRange;
    return tune == failingTune ? -1 : 1;
  }
  double OptimizeChargeStates() override { return chargeRate; }
  double CalculatedSlope(BLOCK_Wedge&) override { return calculatedSlope; }
  void CalculateBeamRate() override { ++beamRuns; }
  void PrepareSecondaryReactions() override { ++secondaryRuns; }

  std::vector<double> rates, purities;
  // The counters start at 0, so an index of -1 never matches and leaves that failure switched off.
  int areas = 0, tunes = 0, throwAt = -1, abortAt = -1, failingTune = -1, refusedTune = -1, beamRuns = 0,
      secondaryRuns = 0;
  bool refusing = false;
  double chargeRate = 1, calculatedSlope = 7;

 private:
  static void Register(const Creglage& nucleus, double rate) {
    Ccalc entry(nucleus);
    entry.ResizeResults();
    // Both slots get the same rate, so the nucleus has no share from other reactions.
    entry.SetResult(kSlotIonProductionRate, rate);
    entry.SetResult(kSlotAllReactionsRate, rate);
    RegisterResult(entry);
  }
};

class TargetWedgeScanTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    // Saved before the first change, because the settings are global and would otherwise carry
    // over into later tests.
    saved_ = gTargetWedgeSettings;
    gSelectedNucleus->Assign(*gSettingNucleus);
    TargetWedgeSettings& s = gTargetWedgeSettings;
    s.targetMin = 100;
    // Three points from 100 to 300 give targets of 100, 200 and 300; the two wedge points below
    // are 50 and 150.
    s.targetMax = 300;
    s.targetPoints = 3;
    s.wedge1Min = 50;
    s.wedge1Max = 150;
    s.wedge1Points = 2;
    s.primaryBeam = 0;
  }
  void TearDown() override {
    gTargetWedgeSettings = saved_;
    ProgramTest::TearDown();
  }
  // A plain achromatic wedge after the stripper, 80 mg/cm2 with a slope of 4 mrad.
  static BLOCK_Wedge* AddWedge() {
    auto* wedge = static_cast<BLOCK_Wedge*>(CreateBlock(kWedgeBlock, "W1", nullptr));
    wedge->SetShape(kWedgeShape);
    wedge->wantedProfile = 0;
    wedge->Material().SetComponentZ(0, 13, true);
    // The thickness of 80 and the slope of 4 are the reference from which the slope test scales.
    wedge->SetThickness(80, kMgPerCm2Effective);
    wedge->SetWedgeAngle(4);
    return wedge;
  }
  TargetWedgeScan Scan(const TargetWedgeRequest& request = {}) { return ScanTargetWedge(request, engine_, {}); }

  TargetWedgeStub engine_;

 private:
  TargetWedgeSettings saved_;
};

TEST_F(TargetWedgeScanTest, TwoPointsGiveTheirNormalisedAndCombinedFigures) {
  gTargetWedgeSettings.targetPoints = 2;
  engine_.rates = {1000, 100};
  engine_.purities = {0.5, 1.0};
  const TargetWedgeScan scan = Scan();
  // The request names no wedge, so the two wedge points of the settings are ignored and only the
  // two targets remain.
  ASSERT_EQ(scan.points.size(), 2u);  // no wedge: one row
  const struct {
    double t, rateN, purityN, product, combined, total;
  } expected[] = {{100, 1, 0.5, 0.5, 1.55, 2000}, {300, 0, 1, 0, 1.0, 100}};
  // Point 1 has the smallest rate, so its normalised rate and its product are 0 and the combined
  // figure is its purity alone, 1.0. Its total is 100 / 1.0 = 100.
  for (int k = 0; k < 2; ++k) {
    const RfScanPoint& p = scan.points[k].figures;
    EXPECT_EQ(p.t, expected[k].t) << k;
    EXPECT_NEAR(p.rateN, expected[k].rateN, 1e-12) << k;
    EXPECT_NEAR(p.purityN, expected[k].purityN, 1e-12) << k;
    EXPECT_NEAR(p.product, expected[k].product, 1e-12) << k;
    EXPECT_NEAR(p.combined, expected[k].combined, 1e-12) << k;
    EXPECT_NEAR(scan.points[k].total, expected[k].total, 1e-9) << k;
  }
  EXPECT_TRUE(scan.Valid());
  EXPECT_EQ(scan.figures.merit.combined.maximumIndex, 0);
}

TEST_F(TargetWedgeScanTest, SkippedPointsHaveNoFigures) {
  struct Case {
    const char* name;
    int failingTune, refusedTune;
    double chargeRate;
    bool chargeStates;
  } cases[] = {{"tuning fails", 1, -1, 1, false},
               {"tuning refused", -1, 1, 1, false},
               {"no charge states above the threshold", -1, -1, 0, true}};
  // The replacement check refuses only while the stub is in its refused tune, so the other points
  // pass.
  UseTunedLineCheck([this]() -> std::optional<std::string> {
    if (!engine_.refusing) return std::nullopt;
    return "Dipole 1 would get \"Brho\" 2e+06 Tm";
  });
  for (const Case& c : cases) {
    // A fresh stub restarts the counters; otherwise the tune index of the next case would no
    // longer match the point index.
    engine_ = TargetWedgeStub{};
    engine_.failingTune = c.failingTune;
    engine_.refusedTune = c.refusedTune;
    engine_.chargeRate = c.chargeRate;
    TargetWedgeRequest request;
    request.chargeStates = c.chargeStates;
    // Messages of the previous case would spoil the count below.
    Channel().Clear();
    const TargetWedgeScan scan = Scan(request);
    // A refused point is told once, with the count.
    ASSERT_EQ(Channel().Messages().size(), c.refusedTune >= 0 ? 1u : 0u) << c.name;
    if (c.refusedTune >= 0) {
      EXPECT_NE(Channel().Messages()[0].text.find(" is refused at 1 of 3 points: Dipole 1 would get"),
                std::string::npos)
          << Channel().Messages()[0].text;
    }
    // A charge state rate of 0 applies to each of the three points, while a failing or refused
    // tune hits only point 1.
    const int skipped = c.chargeStates ? 3 : 1;
    // A skipped point must not reach the area calculation at all.
    EXPECT_EQ(engine_.areas, 3 - skipped) << c.name;
    int withRate = 0;
    // The marker -777 is not positive, so this counts just the points that got a rate.
    for (const TargetWedgePoint& p : scan.points) withRate += p.figures.rate > 0;
    EXPECT_EQ(withRate, 3 - skipped) << c.name;
    if (!c.chargeStates) {
      EXPECT_EQ(scan.points[1].figures.combined, -777) << c.name;
    }
  }
  // The lambda holds the fixture's this pointer, so the check has to be replaced before the
  // fixture is destroyed.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
}

TEST_F(TargetWedgeScanTest, TheWedgeSlopeIsScaledOrCalculated) {
  BLOCK_Wedge* wedge = AddWedge();
  TargetWedgeRequest request;
  request.wedge1 = wedge;
  struct Case {
    int angleMode;
    // Mode 1 scales the slope with the thickness: 4 * 50 / 80 = 2.5 and 4 * 150 / 80 = 7.5. Mode 0
    // takes the engine's slope, where -777 stands for no result and gives 0.
    double calculated, slope0, slope1;
  } cases[] = {{1, 7, 4 * 50.0 / 80, 4 * 150.0 / 80}, {0, 7, 7, 7}, {0, -777, 0, 0}};
  for (const Case& c : cases) {
    engine_ = TargetWedgeStub{};
    engine_.calculatedSlope = c.calculated;
    gTargetWedgeSettings.wedgeAngleMode = c.angleMode;
    const TargetWedgeScan scan = Scan(request);
    // Three targets times two wedges. The wedge runs fastest, so points 0 and 1 share a target and
    // differ in wedge thickness.
    ASSERT_EQ(scan.points.size(), 6u);
    EXPECT_EQ(scan.points[0].figures.w, 50);
    EXPECT_NEAR(scan.points[0].slope, c.slope0, 1e-12) << c.angleMode;
    EXPECT_NEAR(scan.points[1].slope, c.slope1, 1e-12) << c.angleMode;
    // The scan varies this very block, so slope and thickness must be back at their starting
    // values.
    EXPECT_EQ(wedge->GetWedgeAngle(), 4) << c.angleMode;
    EXPECT_EQ(wedge->Material().GetThickness(kMgPerCm2Effective), 80) << c.angleMode;
  }
}

TEST_F(TargetWedgeScanTest, EveryWayOutPutsTheExperimentBack) {
  BLOCK_Wedge* wedge = AddWedge();
  gUseSecondaryReactions = 0;
  gSecondaryReactionPoints = 8;
  const Creglage setting(*gSettingNucleus);
  Creglage fragment(setting);
  fragment.SetZNQ(setting.GetZ() - 2, setting.GetN() - 2, setting.GetQ() - 2);
  // The rectangle of the scan stays the previous area.
  gSettingNucleus->Assign(fragment);
  // The area is built around the setting nucleus, so the fragment takes its place for this call.
  // Doing it before the settings text is taken keeps the rectangle from showing up as a
  // difference.
  SetTargetWedgeArea(gTargetWedgeSettings);
  gSettingNucleus->Assign(setting);
  const std::string before = ExperimentSettingsText();
  const ProgramOptions options = *gOptions;
  struct Case {
    const char* name;
    // Both interruptions fall in the middle of the six points, when target and wedge have already
    // been moved.
    int abortAt, throwAt;
    bool secondary, primaryBeam;
  } cases[] = {{"normal", -1, -1, false, false},
               {"escape", 2, -1, true, false},
               {"exception", -1, 3, true, true},
               {"normal+secondary", -1, -1, true, true}};
  for (const Case& c : cases) {
    engine_ = TargetWedgeStub{};
    engine_.abortAt = c.abortAt;
    engine_.throwAt = c.throwAt;
    gTargetWedgeSettings.primaryBeam = c.primaryBeam;
    TargetWedgeRequest request;
    request.secondaryReactions = c.secondary;
    request.wedge1 = wedge;
    // The selected nucleus differs from the setting nucleus, so the IsSame check below would
    // notice a setting nucleus left on the fragment.
    gSelectedNucleus->Assign(fragment);
    if (c.throwAt >= 0) {
      EXPECT_THROW(Scan(request), std::runtime_error) << c.name;
    } else {
      const TargetWedgeScan scan = Scan(request);
      EXPECT_EQ(scan.aborted, c.abortAt >= 0) << c.name;
      // An abort raised in area 2 leaves points 0 and 1 with a rate; an undisturbed run has 3 * 2
      // = 6.
      const int computed = c.abortAt >= 0 ? c.abortAt : 6;
      for (int k = 0; k < 6; ++k) EXPECT_EQ(scan.points[k].figures.rate > 0, k < computed) << c.name << " " << k;
      // After an abort even the finished points have no combined figure, as the combining step is
      // left out.
      EXPECT_EQ(scan.points[0].figures.combined != -777, c.abortAt < 0) << c.name;
      // The beam rate is calculated once for each computed point, but only when the setting asks
      // for it.
      EXPECT_EQ(engine_.beamRuns, c.primaryBeam ? computed : 0) << c.name;
    }
    // The preparation runs once per scan, not per point, and so has also happened when the scan is
    // cut short.
    EXPECT_EQ(engine_.secondaryRuns, c.secondary ? 1 : 0) << c.name;
    EXPECT_EQ(ExperimentSettingsText(), before) << c.name;
    EXPECT_TRUE(gSettingNucleus->IsSame(setting)) << c.name;
    EXPECT_EQ(wedge->GetWedgeAngle(), 4) << c.name;
    EXPECT_EQ(gOptions->DisplayThreshold, options.DisplayThreshold) << c.name;
    EXPECT_EQ(gOptions->MainMechanism, options.MainMechanism) << c.name;
    EXPECT_EQ(gUseSecondaryReactions, 0) << c.name;
    EXPECT_EQ(gSecondaryReactionPoints, 8) << c.name;
    EXPECT_FALSE(gOptimumTargetRun) << c.name;
    // The stub registered results at each area, so -1 shows that the scan emptied the registry
    // behind it.
    EXPECT_EQ(gLastResultIndex, -1) << c.name;
    // The flag raised by the stub must be down again, or the next case would start with it set.
    EXPECT_EQ(gAbortCalculation, 0) << c.name;
  }
}

TEST_F(TargetWedgeScanTest, TheRectangleStaysBelowTheBeamAndAboveZero) {
  TargetWedgeSettings s;
  // Thirty protons reach past both limits: the lower corner stops at Z = 1, and the upper one at
  // two above the projectile. The two neutrons below stay unclipped, at n - 2.
  s.deltaProtons = 30;
  s.deltaNeutrons = 2;
  SetTargetWedgeArea(s);
  const int z = gSettingNucleus->GetZ(), n = gSettingNucleus->GetN();
  EXPECT_EQ(gPreviousAreaLower.GetZ(), 1);
  EXPECT_EQ(gPreviousAreaLower.GetN(), n - 2);
  EXPECT_EQ(gPreviousAreaUpper.GetZ(), std::min(z + 30, gProjectile->GetZ() + 2));
  EXPECT_EQ(gPreviousAreaUpper.GetN(), std::min(n + 2, gProjectile->GetN() + 2));
}

}  // namespace
}  // namespace zefa
