// The target-wedge optimisation as the program runs it: reached from the main
// window with its settings dialog, and with a stub engine its statistics file,
// text window and five maps, the charge-state option left on, and the maps
// drawn when the file cannot be created.

#include "commands/target_wedge_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/frame.h"
#include "app/target_wedge_dialog.h"
#include "app/tests/program_fixture.h"
#include "app/tests/user_under_calculation.h"
#include "beamline/matter_blocks.h"
#include "commands/tests/experiment_settings_text.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/system/file_text.h"
#include "platform/ui/wait.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The setting fragment at 1000 / (k + 1) pps, half of the total.
class HalfPureEngine : public TargetWedgeEngine {
 public:
  void CalculateArea() override {
    targets.push_back(gTargetBlock->Material().GetThickness(kMgPerCm2Effective));
    const double rate = 1000.0 / ++areas;
    for (int dz : {0, -1}) {
      Ccalc entry(*gSettingNucleus);
      entry.SetZNQ(gSettingNucleus->GetZ() + dz, gSettingNucleus->GetN(), gSettingNucleus->GetQ());
      entry.ResizeResults();
      entry.SetResult(kSlotIonProductionRate, rate);
      entry.SetResult(kSlotAllReactionsRate, rate);
      RegisterResult(entry);
    }
  }
  int TuneDipoles() override { return 1; }
  double OptimizeChargeStates() override { return 1; }
  int areas = 0;
  std::vector<double> targets;  // mg/cm2 along the path, one per area
};

// The experiment's own cross sections (or a given one) and no rate anywhere.
class NoRateEngine : public TargetWedgeEngine {
 public:
  explicit NoRateEngine(double crossSection = -1) : crossSection_(crossSection) {}
  void CalculateArea() override { ++areas; }
  int TuneDipoles() override { return 1; }
  double ProductionCrossSection() override {
    return crossSection_ < 0 ? TargetWedgeEngine::ProductionCrossSection() : crossSection_;
  }
  int areas = 0;

 private:
  double crossSection_;
};

class TargetWedgeCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    saved_ = gTargetWedgeSettings;
    savedLog_ = gTargetWedgeFitFile;
    TargetWedgeSettings& s = gTargetWedgeSettings;
    s.targetMin = 100;
    s.targetMax = 300;
    s.targetPoints = 3;
    s.wedge1Index = -1;
    s.wedge1Min = 0;
    s.wedge1Max = 20;
    s.primaryBeam = 0;
    gTargetWedgeFitFile = Home().Path() + "/target_wedge.fit";
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w) || dynamic_cast<TListWin*>(w)) delete w;
    ui::RegisterTargetWedgeDialog();
    gTargetWedgeSettings = saved_;
    gTargetWedgeFitFile = savedLog_;
    ProgramTest::TearDown();
  }
  // OK in the fragment dialog, with the charge-state search when asked.
  static void AcceptFragment(bool chargeSearch) {
    WhenModalShows<ui::TCNoptimalDlg>([chargeSearch](ui::TCNoptimalDlg& nucleus) {
      if (chargeSearch) nucleus.SetChecked(ui::kChargeSearchBox, true);
      ClickControl(nucleus, kIdOk);
    });
  }
  // The settings dialog answers OK without being shown.
  static void AcceptSettings() {
    ui::RegisterDialog(ui::kTargetWedgeDialog, [](QWidget*, Creglage&) { return kIdOk; });
  }
  void Run(bool chargeSearch) {
    AcceptFragment(chargeSearch);
    HalfPureEngine engine;
    CmTargetWedgeOptimization(&Window(), engine, [] { return false; }, "");
  }
  static std::vector<std::string> MapTitles() {
    std::vector<std::string> titles;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->isVisible())
        titles.push_back(graph->windowTitle().toStdString());
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  static int TextWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) count += dynamic_cast<TListWin*>(w) != nullptr && w->isVisible();
    return count;
  }

 private:
  TargetWedgeSettings saved_;
  std::string savedLog_;
};

const std::vector<std::string> kMapTitles = {
    "Target & Wedge plot: Combined", "Target & Wedge plot: Intensity", "Target & Wedge plot: Purity",
    "Target & Wedge plot: Total Rate", "Target & Wedge plot: log10(I)*P"};

TEST_F(TargetWedgeCommandTest, TheMainWindowOpensTheSettingsDialogWithTheChargeStateChoice) {
  const std::string before = ExperimentSettingsText();
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmTargetWedgeOptimization));
  bool shown = false;
  WhenModalShows<ui::TCNoptimalDlg>([&shown](ui::TCNoptimalDlg& nucleus) {
    WhenModalShows<ui::T_TW_Dlg>([&shown](ui::T_TW_Dlg& dialog) {
      shown = true;
      testing_support::SaveRenderings(dialog, "target_wedge_from_main_window");
      ClickControl(dialog, kIdCancel);
    });
    nucleus.SetChecked(ui::kChargeSearchBox, true);
    ClickControl(nucleus, kIdOk);
  });
  EXPECT_TRUE(Window().Command(kCmTargetWedgeOptimization));
  EXPECT_TRUE(shown);
  EXPECT_EQ(gTargetWedgeSettings.chargeStateSearch, 1);
  EXPECT_EQ(ExperimentSettingsText(), before);
}

TEST_F(TargetWedgeCommandTest, ARunWritesTheFileAndDrawsTheFiveMaps) {
  AcceptSettings();
  gOptions->ChargeStateMode = 0;
  const int bins = gDefaultBinCount, chargeBins = gChargeStatePointCount;
  gChargeStatePointCount = bins + 8;
  const Creglage setting(*gSettingNucleus);
  Run(true);
  EXPECT_EQ(MapTitles(), kMapTitles);
  EXPECT_EQ(TextWindows(), 1);
  const std::optional<std::string> file = ReadFileText(gTargetWedgeFitFile);
  ASSERT_TRUE(file.has_value());
  const std::string& text = *file;
  EXPECT_EQ(text.rfind("N\tTarget       \tWedge          \tRate", 0), 0u) << text;
  EXPECT_NE(text.find("\n2\t3.000e+02 "), std::string::npos) << text;
  // The charge-state search leaves the option on with its point count.
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_EQ(gDefaultBinCount, gChargeStatePointCount);
  EXPECT_TRUE(gSettingNucleus->IsSame(setting));
  EXPECT_EQ(gLastResultIndex, -1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->windowTitle().endsWith("Combined"))
      testing_support::SaveRenderings(*graph, "target_wedge_combined_map");
  gChargeStatePointCount = chargeBins;
  SetPointCount(bins);
}

// The settings dialog as the user fills it: a reversed target range runs
// upward, and a count of 0 or 1 runs one thickness, the lower limit.
TEST_F(TargetWedgeCommandTest, TheDialogsTargetRangeIsTheOneScanned) {
  const struct {
    const char* points;
    std::vector<double> targets;
  } cases[] = {{"5", {10, 15, 20, 25, 30}}, {"1", {10}}, {"0", {10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    WhenModalShows<ui::TCNoptimalDlg>([&c](ui::TCNoptimalDlg& nucleus) {
      WhenModalShows<ui::T_TW_Dlg>([&c](ui::T_TW_Dlg& dialog) {
        ClickControl(dialog, ui::kTwTargetWedgeRadio);
        testing_support::TypeInto(dialog, ui::kTwFirstRowMin, "30");
        testing_support::TypeInto(dialog, ui::kTwFirstRowMin + 1, "10");
        testing_support::TypeInto(dialog, ui::kTwFirstRowMin + 2, c.points);
        testing_support::TypeInto(dialog, ui::kTwSecondRowMin + 2, "1");
        ClickControl(dialog, kIdOk);
      });
      ClickControl(nucleus, kIdOk);
    });
    HalfPureEngine engine;
    CmTargetWedgeOptimization(&Window(), engine, [] { return false; }, "");
    ASSERT_EQ(engine.targets.size(), c.targets.size());
    for (std::size_t k = 0; k < c.targets.size(); ++k) EXPECT_NEAR(engine.targets[k], c.targets[k], 1e-9) << k;
    for (const auto& message : Channel().Messages()) ADD_FAILURE() << message.text;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w) || dynamic_cast<TListWin*>(w)) delete w;
  }
}

TEST_F(TargetWedgeCommandTest, WithoutAWedgeTheMapsSpanTheirOnePointUpward) {
  AcceptSettings();
  gTargetWedgeSettings.wedge1Min = 20;  // the absent wedge's range, upside down
  gTargetWedgeSettings.wedge1Max = 0;
  Run(false);
  int maps = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* graph = qobject_cast<TGraph*>(w);
    if (graph == nullptr || !graph->isVisible()) continue;
    ++maps;
    const ValueRange y = graph->Plot(0).HomeY();
    EXPECT_LT(y.low, 20) << graph->windowTitle().toStdString();
    EXPECT_GT(y.high, 20) << graph->windowTitle().toStdString();
    const ValueRange x = graph->Plot(0).HomeX();
    EXPECT_LT(x.low, 100);
    EXPECT_GT(x.high, 300);
  }
  EXPECT_EQ(maps, 5);
}

// The scan pauses before each area as the program's does; the user's clicks,
// keys and a posted edit of the target meanwhile run none under it.
TEST_F(TargetWedgeCommandTest, InputAndPostsUnderTheScanWaitUntilItEnds) {
  class PausingEngine : public HalfPureEngine {
    void Pause(int ms) override { ui::Wait(ms); }
  } engine;
  AcceptSettings();
  testing::UserUnderCalculation user(App(), [] { gTargetBlock->Material().SetThickness(50, kMgPerCm2Effective); });
  user.CheckTheButton();
  AcceptFragment(false);
  user.Start();
  CmTargetWedgeOptimization(&Window(), engine, [] { return false; }, "");
  user.Stop();
  QCoreApplication::processEvents();
  user.ExpectNothingRanUnderIt();
  EXPECT_EQ(engine.targets, (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2Effective), 50);  // the edit, after the scan
}

TEST_F(TargetWedgeCommandTest, AnEscapeBeforeACancelledRequestStopsNothingLater) {
  Channel().QueueEscapes(1);
  WhenModalShows<ui::TCNoptimalDlg>([](ui::TCNoptimalDlg& nucleus) { ClickControl(nucleus, kIdCancel); });
  HalfPureEngine engine;
  CmTargetWedgeOptimization(&Window(), engine, [] { return false; }, "");
  EXPECT_EQ(gAbortCalculation, 0);
}

TEST_F(TargetWedgeCommandTest, AFileThatCannotBeCreatedIsToldAndTheMapsStillDrawn) {
  AcceptSettings();
  gTargetWedgeFitFile = Home().Path() + "/missing/folder/target_wedge.fit";
  Run(false);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages().back().text, "Error of file creation!");
  EXPECT_EQ(Channel().Messages().back().caption, "Target and Wedge optimization");
  EXPECT_EQ(MapTitles(), kMapTitles);
  EXPECT_EQ(TextWindows(), 0);
}

// 40Ca at 5 MeV/u on tin cannot make 132Sn by fragmentation (it is heavier
// than the beam): the scan says so at once, as the optimum target does, and
// leaves no file. A second active mechanism that makes it gets the scan. A
// fragment with a cross section but no rate at any point is told the same
// after the scan.
TEST_F(TargetWedgeCommandTest, AFragmentWithoutRateHasNoOptimumAndNoFile) {
  gProjectile->Set(20, 20, 20);
  gProjectile->SetEnergy(5);
  gTargetBlock->Material().SetComponentZ(0, 50, true);
  gOptions->MainMechanism = kProjectileFragmentation;
  QApplication::processEvents();  // the start-up's centring of the chart on the setting fragment
  struct Case {
    double crossSection;  // mb; -1: the experiment's own
    bool isol;            // the ISOL method active beside fragmentation
    bool scanned;
  };
  for (const Case& c : {Case{-1, false, false}, Case{1, false, true}, Case{-1, true, true}}) {
    SetMainMechanismActive();
    if (c.isol) ActivateMechanism(kIsolMethod);
    const std::size_t before = Channel().Messages().size();
    WhenModalShows<ui::TCNoptimalDlg>([](ui::TCNoptimalDlg& nucleus) {
      TypeInto(nucleus, ui::kElementEdit, "Sn");
      TypeInto(nucleus, ui::kMassEdit, "132");
      testing_support::LeaveField(nucleus, ui::kMassEdit);
      WhenModalShows<ui::T_TW_Dlg>([](ui::T_TW_Dlg& dialog) { ClickControl(dialog, kIdOk); });
      ClickControl(nucleus, kIdOk);
    });
    NoRateEngine engine(c.crossSection);
    CmTargetWedgeOptimization(&Window(), engine, [] { return false; }, "");
    EXPECT_EQ(engine.areas > 0, c.scanned) << c.crossSection << " " << c.isol;
    ASSERT_EQ(Channel().Messages().size(), before + 1);
    EXPECT_EQ(Channel().Messages().back().text, "No optimum: 132Sn has no rate at any thickness");
    EXPECT_EQ(Channel().Messages().back().caption, "Target and Wedge optimization");
    EXPECT_FALSE(std::filesystem::exists(gTargetWedgeFitFile));
    EXPECT_TRUE(MapTitles().empty());
    EXPECT_EQ(TextWindows(), 0);
  }
}

}  // namespace
}  // namespace zefa
