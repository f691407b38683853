// Calculations > Optimum Target on the program's default experiment: its
// request dialog, the interactive run with its windows and the copy of the
// optimum into the configuration, the batch run that leaves no window, the
// charge-state steps, and the command reached through the main window.

#include "commands/optimum_target_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <cmath>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "app/tests/user_under_calculation.h"
#include "beamline/beam_line.h"
#include "beamline/optics_recalculation.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "commands/optimal_plot_dialog.h"
#include "commands/optimum_target_scan.h"
#include "commands/tests/experiment_settings_text.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "deexcitation/af_fissile_region.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::WhenModalShows;

constexpr int kKeepValueList = 18753;
constexpr int kAngleVaries = 18755;

// Rate t exp(-t/200) pps at the target thickness t (mg/cm2 along the path).
class PeakedEngine : public OptimumTargetEngine {
 public:
  double MaximumThickness(const Creglage&) override { return 1000; }
  int TuneDipoles() override { return 1; }
  void CalculateNucleusRate() override {
    const double t = gTargetBlock->Material().GetThickness(kMgPerCm2Effective);
    Ccalc entry(*gSettingNucleus);
    entry.ResizeResults();
    entry.SetResultsToOne();
    entry.SetResult(kSlotIonProductionRate, t * std::exp(-t / 200));
    entry.SetResult(kSlotAllReactionsRate, t * std::exp(-t / 200));
    entry.SetResult(kSlotEnergyAfterTarget, 300 - 0.1 * t);
    RegisterResult(entry);
  }
};

class OptimumTargetCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(gSettingNucleus->GetZNCode(), 16026);
    gOptimumTargetPointCount = 8;
    ui::gOptimalKeepIndex = 0;
  }
  void TearDown() override {
    gOptimumTargetPointCount = 32;
    gRunMode = 0;
    gOptimalTargetChargeStep = 0;
    CloseGraphs();
    ProgramTest::TearDown();
  }
  static void CloseGraphs() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w)) delete w;
  }
  static int OpenGraphs() {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w) && w->isVisible()) ++open;
    return open;
  }
  // OK in the request dialog and in the nucleus dialog (with the charge-state
  // search when asked, and Escape pressed as the scan starts).
  void AnswerRequests(bool chargeSearch, int escapes = 0) {
    WhenModalShows<ui::TOptimalPlotDlg>([this, chargeSearch, escapes](ui::TOptimalPlotDlg& request) {
      WhenModalShows<ui::TCNoptimalDlg>([this, chargeSearch, escapes](ui::TCNoptimalDlg& nucleus) {
        if (chargeSearch) nucleus.SetChecked(ui::kChargeSearchBox, true);
        Channel().QueueEscapes(escapes);
        ClickControl(nucleus, kIdOk);
      });
      ClickControl(request, kIdOk);
    });
  }
  TGraph* Run() { return CmOptimumTarget(&Window(), engine_, [] { return false; }); }

  PeakedEngine engine_;
};

TEST_F(OptimumTargetCommandTest, TheRequestListsTheFieldElementsAndClampsTheRememberedOne) {
  BLOCK_Optic* block = nullptr;
  int mode = -1;
  ui::gOptimalKeepIndex = 99;
  ui::TOptimalPlotDlg dialog(&Window(), block, mode);
  dialog.show();
  auto* list = FindControl<QComboBox>(dialog, kKeepValueList);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), 1);
  EXPECT_EQ(list->itemText(0), "no keep value");
  EXPECT_EQ(list->currentIndex(), list->count() - 1);
  EXPECT_EQ(ui::gOptimalKeepIndex, list->count() - 1);
  FindControl<QRadioButton>(dialog, kAngleVaries)->setChecked(true);
  ClickControl(dialog, kIdOk);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(list->itemText(list->count() - 1).toStdString(), block->GetLabel());
  EXPECT_EQ(mode, 1);
  testing_support::SaveRenderings(dialog, "optimal_plot");
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
}

TEST_F(OptimumTargetCommandTest, WithoutFieldElementsOnlyNoKeepValueIsListed) {
  for (BLOCK* b = gStripperBlock->NextEnabled(); b; b = b->NextEnabled())
    if (b->IsFieldElement()) b->SetEnabled(false);
  BLOCK_Optic* block = reinterpret_cast<BLOCK_Optic*>(&block);
  int mode = -1;
  ui::gOptimalKeepIndex = 3;
  ui::TOptimalPlotDlg dialog(&Window(), block, mode);
  dialog.show();
  auto* list = FindControl<QComboBox>(dialog, kKeepValueList);
  EXPECT_EQ(list->count(), 1);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(ui::gOptimalKeepIndex, 0);
}

TEST_F(OptimumTargetCommandTest, AnInteractiveRunLeavesTheExperimentAndPutsTheOptimumIntoTheConfiguration) {
  const std::string before = ExperimentSettingsText();
  AnswerRequests(false);
  TGraph* rate = Run();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->windowTitle().toStdString().rfind("Optimal target plot", 0), 0u);
  EXPECT_EQ(OpenGraphs(), 2);  // transmissions and rate
  ASSERT_EQ(rate->PlotCount(), 1);
  EXPECT_EQ(std::string(rate->GetNote(2)).rfind("Searching Mode : Reglage;  Events : ", 0), 0u);
  EXPECT_EQ(ExperimentSettingsText(), before);
  EXPECT_EQ(gLastResultIndex, -1);
  const double optimum = gOptimumTargetThickness;
  EXPECT_NE(gTargetBlock->Material().GetThicknessInCurrentUnit(), optimum);
  EXPECT_TRUE(rate->Command(kCmOptimumToConfig));
  EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), optimum);
}

TEST_F(OptimumTargetCommandTest, ABatchRunAsksNothingAndLeavesNoWindowOpen) {
  gRunMode = 1;
  gSelectedNucleus->Assign(*gSettingNucleus);
  const std::string before = ExperimentSettingsText();
  Run();
  EXPECT_EQ(gRunMode, 0);
  EXPECT_EQ(OpenGraphs(), 0);
  EXPECT_EQ(Channel().Messages().size(), 0u);
  EXPECT_EQ(ExperimentSettingsText(), before);
  EXPECT_GT(gOptimumTargetThickness, 0);
}

TEST_F(OptimumTargetCommandTest, AnEscapeBeforeACancelledRequestStopsNothingLater) {
  Channel().QueueEscapes(1);
  WhenModalShows<ui::TOptimalPlotDlg>([](ui::TOptimalPlotDlg& request) { ClickControl(request, kIdCancel); });
  EXPECT_EQ(Run(), nullptr);
  EXPECT_EQ(gAbortCalculation, 0);
  // The next run computes every point.
  AnswerRequests(false);
  ASSERT_NE(Run(), nullptr);
  EXPECT_EQ(gAbortCalculation, 0);
}

// t exp(-t/200) peaks at t = 200 mg/cm2. On 32 intervals of 0.001..0.999 x
// 1000 mg/cm2 (31.2 wide) the highest point is 188.1; the optimum is the
// centre of gravity around it, within a quarter step of 200. The marker, the
// copy into the configuration and the batch run take that same thickness.
TEST_F(OptimumTargetCommandTest, TheOptimumIsTheCentroidOfThePeakAndEveryUserTakesIt) {
  gOptimumTargetPointCount = 32;
  const double step = (999.0 - 1) / 32;
  AnswerRequests(false);
  TGraph* rate = Run();
  ASSERT_NE(rate, nullptr);
  const double optimum = gOptimumTargetThickness;
  EXPECT_NEAR(optimum, 200, step / 4);
  EXPECT_GT(std::fabs(optimum - (1 + 6 * step)), 1) << "not the highest grid point";
  EXPECT_DOUBLE_EQ(rate->Plot(0).XMarker().high, optimum);
  EXPECT_NE(std::string(rate->GetNote(2)).find(Format("Optimum : Be %.1f mg/cm$2$", optimum)), std::string::npos)
      << rate->GetNote(2);
  EXPECT_TRUE(rate->Command(kCmOptimumToConfig));
  EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2Effective), optimum);
  CloseGraphs();

  gRunMode = 1;
  gOptimumTargetThickness = -1;
  gSelectedNucleus->Assign(*gSettingNucleus);
  Run();
  EXPECT_DOUBLE_EQ(gOptimumTargetThickness, optimum);
}

// 40Ca at 5 MeV/u on nickel cannot make 132Sn: every rate is 0. The note
// says there is no optimum, nothing is marked, and neither the copy into the
// configuration nor a batch run changes the experiment.
TEST_F(OptimumTargetCommandTest, AnUnproducibleFragmentHasNoOptimumAndChangesNothing) {
  gProjectile->Set(20, 20, -1);
  gProjectile->SetEnergy(5);
  gTargetBlock->Material().SetComponentZ(0, 28, true);
  gSettingNucleus->SetZNQ(50, 82, -1);
  gSettingNucleus->SetChargeStatesFromElectrons();
  RecalculateOptics();  // as the program does after a change of beam or setting fragment
  gAfFissileRegion->EnsureChangesRegions();  // and the regions it derives for the new beam
  const std::string before = ExperimentSettingsText();
  OptimumTargetEngine engine;
  gOptimumTargetThickness = -1;
  AnswerRequests(false);
  TGraph* rate = CmOptimumTarget(&Window(), engine, [] { return false; });
  ASSERT_NE(rate, nullptr);
  const std::string note = rate->GetNote(2);
  EXPECT_EQ(note.rfind("Searching Mode : Reglage;  Events : 0; No optimum: ", 0), 0u) << note;
  EXPECT_NE(note.find("has no rate at any thickness"), std::string::npos) << note;
  EXPECT_EQ(note.find("Optimum :"), std::string::npos) << note;
  EXPECT_EQ(rate->Plot(0).XMarker().low, 0) << "no marker";
  EXPECT_EQ(gOptimumTargetThickness, -1);
  rate->Command(kCmOptimumToConfig);
  EXPECT_EQ(ExperimentSettingsText(), before);
  CloseGraphs();

  gRunMode = 1;
  gSelectedNucleus->Assign(*gSettingNucleus);
  CmOptimumTarget(&Window(), engine, [] { return false; });
  EXPECT_EQ(gOptimumTargetThickness, -1) << "the batch keeps its target";
  EXPECT_EQ(ExperimentSettingsText(), before);
}

TEST_F(OptimumTargetCommandTest, CalculationsOptimumTargetIsReachedFromTheMainWindowAndKeepsTheResults) {
  gOptimumTargetPointCount = 4;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  QCoreApplication::sendPostedEvents();
  for (const auto& [Z, N] : {std::pair{16, 26}, {15, 25}}) {
    gSelectedNucleus->SetZNQ(Z, N, -1);
    Window().CalculateNucleusRate(0, false);
  }
  ASSERT_GE(gLastResultIndex, 1);
  const std::string before = ExperimentSettingsText();  // sorts the registry
  const std::vector<std::string> results = testing_support::RegistryEntries();
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmOptimumTarget));
  for (const int escapes : {1, 0}) {
    CloseGraphs();
    AnswerRequests(false, escapes);
    EXPECT_TRUE(Window().Command(kCmOptimumTarget));
    EXPECT_EQ(OpenGraphs(), 2);
    EXPECT_EQ(testing_support::RegistryEntries(), results) << escapes;
    EXPECT_EQ(ExperimentSettingsText(), before) << escapes;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->Mode() == kPlotPointCurves)
      testing_support::SaveRenderings(*graph, "optimum_target_rate");
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

// 42S from 48Ca at 140 MeV/u in beryllium: near 2400 mg/cm2 the fragments made
// in the middle of the target stop in it. The separator's rigidity follows the
// thickness down smoothly there, without a spike.
TEST_F(OptimumTargetCommandTest, TheRigidityFallsSmoothlyWhereTheFragmentsMadeMidTargetStop) {
  double previous = 0;
  for (double t : {2370.0, 2390.0, 2400.0, 2405.0, 2420.0}) {
    gTargetBlock->Material().SetThickness(t, kMgPerCm2Effective);
    const double p = gStripperBlock->Momentum(*gSettingNucleus, -1, 0);  // MeV/c
    if (previous > 0) {
      EXPECT_LT(p, 1.05 * previous) << t;
      EXPECT_GT(p, 0.85 * previous) << t;
    }
    previous = p;
  }
}

// The real engine: the rate driver at the grid thickness of the largest rate
// gives the deciding curve's maximum.
TEST_F(OptimumTargetCommandTest, TheDecidingMaximumIsTheDriversRateAtItsThickness) {
  gSelectedNucleus->Assign(*gSettingNucleus);
  OptimumTargetEngine engine;
  const OptimumTargetScan scan = ScanOptimumTarget({}, 8, engine, {});
  const distribution& deciding = scan.curves[scan.deciding];
  int peak = 0;
  for (int i = 0; i <= deciding.GetN(); ++i)
    if (deciding.GetValue(i) > deciding.GetValue(peak)) peak = i;
  ASSERT_GT(scan.weights[scan.deciding], 0);
  gTargetBlock->Material().SetThickness(deciding.GetX(peak), kMgPerCm2Effective);
  engine.TuneDipoles();
  ClearResults();
  engine.CalculateNucleusRate();
  const int entry = FindResult(*gSettingNucleus, kMatchIdentity, gOptions->MainMechanism);
  ASSERT_GE(entry, 0);
  const double rate = gResults[entry]->GetResult(kSlotIonProductionRate);
  EXPECT_NEAR(rate, scan.weights[scan.deciding], 1e-6 * rate);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

// Acts on the charge-state result dialog once it is the modal window.
void WhenResultsShow(std::function<void(ui::TOptChargeShowResultsDlg&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<ui::TOptChargeShowResultsDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    act(*dialog);
  });
  timer->start();
}

class RunModeEngine : public PeakedEngine {
 public:
  void CalculateNucleusRate() override {
    runModes.insert(gRunMode);
    PeakedEngine::CalculateNucleusRate();
  }
  std::set<int> runModes;
};

std::vector<std::string> RateWindowTitles() {
  std::vector<std::string> titles;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->isVisible() && graph->Mode() == kPlotPointCurves)
      titles.push_back(graph->windowTitle().toStdString());
  return titles;
}

TEST_F(OptimumTargetCommandTest, ChargeStateStepsRunByTheAnswer) {
  const std::string first = "Optimal target plot -- Charge state optimization: 1st step";
  const std::string third = "Optimal target plot -- Charge state optimization: 3rd step";
  struct Case {
    int button;
    std::vector<std::string> titles;
  } cases[] = {{kIdCancel, {first}}, {ui::kAcceptAndRepeatButton, {first, third}}};
  const Creglage before(*gSettingNucleus);
  for (const Case& c : cases) {
    QCoreApplication::sendPostedEvents();
    PeakedEngine().CalculateNucleusRate();
    const std::vector<std::string> results = testing_support::RegistryEntries();
    RunModeEngine engine;
    AnswerRequests(true);
    WhenResultsShow([&c](ui::TOptChargeShowResultsDlg& results) { ClickControl(results, c.button); });
    TGraph* rate = CmOptimumTarget(&Window(), engine, [] { return false; });
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->Plot(0).YTitle(), "Rate (pps) / ChargeStateSigma");
    std::vector<std::string> titles = RateWindowTitles();
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, c.titles) << c.button;
    EXPECT_EQ(OpenGraphs(), static_cast<int>(c.titles.size()) + (c.titles.size() > 1 ? 1 : 0)) << c.button;
    EXPECT_EQ(engine.runModes.count(4), c.titles.size() > 1 ? 1u : 0u) << c.button;
    EXPECT_EQ(gRunMode, 0);
    EXPECT_EQ(gOptimalTargetChargeStep, 0);
    // An accepted combination stays the setting fragment's; Quit keeps the old one.
    EXPECT_TRUE(gSettingNucleus->IsSame(c.titles.size() > 1 ? *gSelectedNucleus : before)) << c.button;
    // The results go with a changed setting fragment, else they are kept.
    if (!gSettingNucleus->IsSame(before))
      EXPECT_EQ(gLastResultIndex, -1);
    else
      EXPECT_EQ(testing_support::RegistryEntries(), results);
    CloseGraphs();
  }
}

// The charge-state step waits before its search; the user's clicks, keys and
// a posted edit of the target meanwhile run none under the scan.
TEST_F(OptimumTargetCommandTest, InputAndPostsUnderTheChargeStateStepWaitUntilItEnds) {
  PeakedEngine engine;
  testing::UserUnderCalculation user(App(), [] { gTargetBlock->Material().SetThickness(50, kMgPerCm2Effective); });
  user.CheckTheButton();
  AnswerRequests(true);
  WhenResultsShow([](ui::TOptChargeShowResultsDlg& results) { ClickControl(results, kIdCancel); });
  user.Start();
  ASSERT_NE(CmOptimumTarget(&Window(), engine, [] { return false; }), nullptr);
  user.Stop();
  QCoreApplication::processEvents();
  user.ExpectNothingRanUnderIt();
  EXPECT_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2Effective), 50);  // the edit, after the scan
  CloseGraphs();
}

class ThrowingEngine : public PeakedEngine {
 public:
  void CalculateNucleusRate() override { throw std::runtime_error("engine failed"); }
};

TEST_F(OptimumTargetCommandTest, NoChargeStateStepStaysFlaggedWhenTheScanThrows) {
  ThrowingEngine engine;
  AnswerRequests(true);
  EXPECT_THROW(CmOptimumTarget(&Window(), engine, [] { return false; }), std::runtime_error);
  EXPECT_EQ(gOptimalTargetChargeStep, 0);
}

}  // namespace
}  // namespace zefa
