#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "editors/blocks/rf_optimization_dialog.h"
#include "editors/blocks/rf_optimization_run.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "engine/result_registry.h"
#include "foundation/escape_poll.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "views/list_win.h"
#include "tools/fitting/fit_settings.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::TypeInto;

constexpr int kCmPreviousAreaId = 18872;

// An RF separator deflecting vertically and a block of no length with the slit behind it.
class RfOptimizationTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    separator_ = static_cast<BLOCK_Kicker*>(Add(kRFseparBlock, "RF"));
    slits_ = Add(kMaterialBlock, "Slits");
    saved_ = gTargetWedgeSettings;
    savedLog_ = gRfOptimisationFile;
    savedLastMode_ = T_RFopt_Dlg::sLastTuningMode;
    T_RFopt_Dlg::sLastTuningMode = -1;
  }
  void TearDown() override {
    // The plot and log windows a run opened go with the test.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(window) || dynamic_cast<TListWin*>(window)) delete window;
    ClearResults();
    gTargetWedgeSettings = saved_;
    gRfOptimisationFile = savedLog_;
    T_RFopt_Dlg::sLastTuningMode = savedLastMode_;
    BlockDialogTest::TearDown();
  }
  // The main window's area calculation: the setting fragment's rate grows with
  // the slit width, a neighbour's stays 100 pps; as the real one it skips a
  // nucleus already registered. The registry is emptied on purpose only: a
  // request to clear waits, in the separator's modal dialog around the run,
  // for the dialog to close.
  void FakeCalculations() {
    mainWindow_.onCommand = [this](int id) {
      if (id == kCmDropCalculations) ClearResults();
      if (id != kCmPreviousAreaId) return;
      ++areaRuns_;
      const double width = slits_->Plane(1).slits.Width();
      Register(Ccalc(setting_.GetZ(), setting_.GetN()), 10 * width);
      Register(Ccalc(setting_.GetZ(), setting_.GetN() + 1), 100);
    };
  }
  static void Register(Ccalc fragment, double rate) {
    fragment.SetResult(kSlotIonProductionRate, rate);
    RegisterResult(fragment);
  }
  void AskForRun(int points, int widths) {
    TargetWedgeSettings& s = gTargetWedgeSettings;
    s.targetMin = 0;
    s.targetMax = 90;
    s.targetPoints = points;
    s.wedge1Min = 2;
    s.wedge1Max = 10;
    s.wedge1Points = widths;
    s.primaryBeam = 0;
    s.rfScan.Set(separator_, slits_);
    gRfOptimisationFile = ScratchPath("scan.fit");
    // As the separator dialog leaves the slit for the run: open, no symmetry.
    SlitRange& slit = slits_->Plane(1).slits;
    slit.Enable();
    slit.SetSymmetric(false, 0);
    slit.SetLowerBound(-10000, 0);
    slit.SetUpperBound(10000, 0);
    slit.SetLimits(-10000, 10000, false, 0);
  }
  std::string Log() const {
    std::ifstream file(gRfOptimisationFile);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  BLOCK_Kicker* separator_ = nullptr;
  BLOCK* slits_ = nullptr;
  int areaRuns_ = 0;
  TargetWedgeSettings saved_;
  std::string savedLog_;
  int savedLastMode_ = -1;
};

TEST_F(RfOptimizationTest, PhaseModeWithoutAnEarlierRunTakesTheDefaultRanges) {
  separator_->tuningMode = kFindPosition;
  T_RFopt_Dlg dialog(nullptr, *separator_, 30);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRfScanLabel), "Phase shift (deg)");
  EXPECT_EQ(dialog.Text(kRfScanMinEdit), "0");
  EXPECT_EQ(dialog.Text(kRfScanMaxEdit), "180");
  EXPECT_EQ(dialog.Text(kRfScanPointsEdit), "20");
  EXPECT_EQ(dialog.Text(kRfWidthMinEdit), "2");
  EXPECT_EQ(dialog.Text(kRfWidthMaxEdit), "30");
  EXPECT_EQ(dialog.Text(kRfWidthPointsEdit), "5");
  EXPECT_FALSE(dialog.IsChecked(kRfMakeDefaultBox));
  testing_support::SaveRenderings(dialog, "rf_optimization");
}

TEST_F(RfOptimizationTest, MakeAnalysisAppliesTheRangeRules) {
  separator_->tuningMode = kFindPhase;
  T_RFopt_Dlg dialog(nullptr, *separator_, 30);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRfScanMinEdit), "-30");  // slit centre -P .. P
  TypeInto(dialog, kRfScanMinEdit, "5");
  TypeInto(dialog, kRfScanMaxEdit, "5");
  TypeInto(dialog, kRfWidthMinEdit, "8");
  TypeInto(dialog, kRfWidthMaxEdit, "3");
  TypeInto(dialog, kRfWidthPointsEdit, "1");
  ClickControl(dialog, kIdOk);
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  EXPECT_EQ(s.targetMin, 5);
  EXPECT_EQ(s.targetMax, 6);  // equal limits: minimum + 1
  EXPECT_EQ(s.wedge1Min, 3);  // swapped, then one width: maximum = minimum
  EXPECT_EQ(s.wedge1Max, 3);
  EXPECT_EQ(T_RFopt_Dlg::sLastTuningMode, kFindPhase);
}

TEST_F(RfOptimizationTest, ARunWritesTheLogAndLeavesNothingBehind) {
  separator_->tuningMode = kFindPosition;  // the phase shift is scanned
  FakeCalculations();
  AskForRun(2, 3);
  CmRFSeparatorOptimization();
  EXPECT_EQ(areaRuns_, 6);
  EXPECT_EQ(std::count(mainWindow_.commands.begin(), mainWindow_.commands.end(), kCmClearCalculations), 0);
  const std::string log = Log();
  EXPECT_EQ(log.rfind("N\tPhase(deg)   \tSlits Width", 0), 0u) << log;
  EXPECT_NE(log.find("=============== statistics"), std::string::npos);
  // The widest slit gives the best rate: RateN 1 there; ties keep the earlier point.
  EXPECT_NE(log.find("5\t9.000e+01 \t1.000e+01 \t1.000e+02 \t5.000e-01 \t1.000e+00 "), std::string::npos) << log;
  EXPECT_NE(log.find("Intensity\t1.000e+02 \t0.000e+00 \t1.000e+01 \t2\n"), std::string::npos);
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_FALSE(gTargetWedgeSettings.rfScan.Asked());
  EXPECT_EQ(separator_->phaseShift, 90);  // the last grid value stays
}

TEST_F(RfOptimizationTest, AnInterruptedRunKeepsThePreviousLog) {
  FakeCalculations();
  AskForRun(2, 2);
  { std::ofstream(gRfOptimisationFile) << "previous\n"; }
  user_.Channel().QueueEscapes(1);
  CmRFSeparatorOptimization();
  EXPECT_EQ(areaRuns_, 0);
  EXPECT_EQ(Log(), "previous\n");
  EXPECT_EQ(gAbortCalculation, 0);
}

TEST_F(RfOptimizationTest, ResultsInTheRegistryAreReplacedOnlyWhenTheUserAgrees) {
  FakeCalculations();
  AskForRun(1, 1);
  Register(Ccalc(20, 20), 1);
  user_.Channel().QueueAnswer(kIdNo);
  CmRFSeparatorOptimization();
  EXPECT_EQ(areaRuns_, 0);
  EXPECT_EQ(gLastResultIndex, 0);
}

TEST_F(RfOptimizationTest, TheConfigurationNoteEndsAfterTwentySixBlocks) {
  for (int i = 0; i < 26; ++i) AddDrift(0.1);
  const std::string note = RfConfigurationNote();
  EXPECT_EQ(note.substr(note.size() - 3), "...") << note;
  const std::string codes = note.substr(note.find("Config: ") + 8);
  EXPECT_EQ(codes.size(), 26u + 3u);
}

}  // namespace
}  // namespace zefa::ui
