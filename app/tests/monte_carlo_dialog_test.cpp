// The Monte Carlo transmission dialog and the run it starts on the default
// experiment: the choices it keeps, Quit and the close box, a run in its plot
// window with records, statistics and Escape, a run added to the previous
// window, the ray file, the "Distribution" calculation of the dialog's
// nucleus, the preparations of nuclei made in secondary targets, the checks
// and ranges of a run, and a window and the dialog that stay open while a
// command replaces the line.

#include "app/monte_carlo_dialog.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "montecarlo/tests/mc_run_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/calculation_commands.h"
#include "platform/ui/command_ids.h"
#include "app/monte_carlo_launch.h"
#include "app/monte_carlo_run.h"
#include "app/reverse_configuration.h"
#include "app/transport_import.h"
#include "beamline/line_calculations.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "foundation/background_work.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "foundation/mechanisms.h"
#include "engine/result_registry.h"
#include "engine/isomer_gamma_spectrum.h"
#include "foundation/scoped_value.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/ray_file_settings.h"
#include "plot/mc_records.h"
#include "plot/window/mc_transmission_window.h"
#include "plot/window/plot_window_commands.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/production_lists.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "settings/worker_count.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "platform/system/usable_cores.h"
#include "platform/ui/chart_commands.h"
#include "testing/test_paths.h"
#include "views/dialog_registry.h"
#include "views/monte_carlo_statistics_window.h"
#include "views/nucleus_report_window.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;
using ui::TCN_MC_Dlg;

class MonteCarloDialogTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    gMCAxisChoice = {0, 2};
    gMCIsotopeSource = 0;
    ui::gChosenReaction = 0;
  }
  void TearDown() override {
    // Windows owned by a dialog go with it.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    MonteCarloRunTest::TearDown();
  }
  // The dialog as the Monte Carlo item of the k-th block after the stripper opens it.
  static TCN_MC_Dlg* Open(int block = 1) {
    auto* dialog = new TCN_MC_Dlg(nullptr, *gSettingNucleus, block);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  }
  // A radio button's label may not reach the middle of its cell: click the button itself.
  static void Click(QWidget& dialog, int id) { testing_support::FindControl<QAbstractButton>(dialog, id)->click(); }
  static TMcTransGraph* WindowOf(QWidget& dialog) {
    const auto windows = dialog.findChildren<TMcTransGraph*>();
    return windows.empty() ? nullptr : windows.back();
  }
  // Both axes of the dialog after the second dipole.
  static void PlotAfterSecondDipole(QWidget& dialog) {
    auto* xBlocks = testing_support::FindControl<QComboBox>(dialog, ui::kMcXBlockList);
    const int position = xBlocks->findText(QString::fromStdString(SecondDipole()->GetLabel()));
    ASSERT_GE(position, 0);
    xBlocks->setCurrentIndex(position);
    testing_support::FindControl<QComboBox>(dialog, ui::kMcYBlockList)->setCurrentIndex(position);
  }
  // A dialog's run after the second dipole in slices of 200 events; null when no window opened.
  static TMcTransGraph* RunAfterSecondDipole(TCN_MC_Dlg& dialog) {
    PlotAfterSecondDipole(dialog);
    testing_support::ClickControl(dialog, ui::kMcRunButton);
    TMcTransGraph* window = WindowOf(dialog);
    if (window) window->SetSliceEvents(200);
    return window;
  }
  // Runs slices until the window pauses or the slices are done.
  static void RunSlices(TMcTransGraph& window, int slices) {
    testing_support::Render(window);  // sizes the cells
    for (int i = 0; i < slices && McRunGoing(window.RunControl().State()); ++i) window.RunSlice();
  }

  testing_support::ScriptedUser user_;
};

TEST_F(MonteCarloDialogTest, KeepsItsChoicesAsTheyChange) {
  TCN_MC_Dlg* dialog = Open();
  testing_support::SaveRenderings(*dialog, "monte_carlo_dialog");
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Monte Carlo calculation of fragment transmission");
  EXPECT_FALSE(testing_support::FindById(*dialog, kIdOk)->isVisible());

  Click(*dialog, ui::kMcXChoiceFirst + 7);  // Energy
  EXPECT_EQ(gMCAxisChoice.x, 7);
  EXPECT_EQ(dialog->XAxis().type, 7);

  // Velocity_X of the y axis is type 18 + 2, kept for the next dialog.
  Click(*dialog, ui::kMcYChoiceFirst + 18);
  auto* velocity = testing_support::FindControl<QComboBox>(*dialog, ui::kMcYVelocityList);
  ASSERT_TRUE(velocity->isEnabled());
  velocity->setCurrentIndex(2);
  emit velocity->activated(2);  // as the user picks it
  EXPECT_EQ(dialog->YAxis().type, 20);
  EXPECT_EQ(gMCVelocityChoice.y, 2);

  // An energy-deposition x axis: the y list follows the x block and is locked, no ray file.
  auto* yBlocks = testing_support::FindControl<QComboBox>(*dialog, ui::kMcYBlockList);
  auto* xBlocks = testing_support::FindControl<QComboBox>(*dialog, ui::kMcXBlockList);
  xBlocks->setCurrentIndex(3);
  Click(*dialog, ui::kMcXChoiceFirst + 15);
  EXPECT_FALSE(yBlocks->isEnabled());
  EXPECT_EQ(yBlocks->currentIndex(), 3);
  EXPECT_FALSE(testing_support::FindById(*dialog, ui::kMcToFileButton)->isVisible());
  EXPECT_TRUE(testing_support::FindById(*dialog, ui::kMcDepositionPicture)->isVisible());
  Click(*dialog, ui::kMcXChoiceFirst);
  EXPECT_TRUE(yBlocks->isEnabled());
  EXPECT_TRUE(testing_support::FindById(*dialog, ui::kMcToFileButton)->isVisible());

  // Another source disables the nucleus; the list button only for the list.
  Click(*dialog, ui::kMcSourceFirst + 2);
  EXPECT_EQ(dialog->Source(), 2);
  EXPECT_FALSE(testing_support::FindById(*dialog, ui::kMassEdit)->isEnabled());
  EXPECT_TRUE(testing_support::FindById(*dialog, ui::kMcListFileButton)->isEnabled());
  EXPECT_FALSE(testing_support::FindById(*dialog, ui::kMcRaysFileButton)->isEnabled());
}

TEST_F(MonteCarloDialogTest, QuitForgetsTheSourceTheCloseBoxKeepsIt) {
  ui::InstallMonteCarloDialog();
  CmMonteCarlo(nullptr, kCmMonteCarloStripper);
  ASSERT_TRUE(MonteCarloDialogOpen());
  TCN_MC_Dlg* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TCN_MC_Dlg*>(w)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  CmMonteCarlo(nullptr, kCmMonteCarloStripper);  // a second one does not open
  int open = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) open += qobject_cast<TCN_MC_Dlg*>(w) && w->isVisible();
  EXPECT_EQ(open, 1);

  Click(*dialog, ui::kMcSourceFirst + 1);
  testing_support::ClickControl(*dialog, kIdCancel);  // Quit
  QApplication::processEvents();
  EXPECT_FALSE(MonteCarloDialogOpen());
  EXPECT_EQ(gMCIsotopeSource, 0);

  const auto Reopened = [] {
    CmMonteCarlo(nullptr, kCmMonteCarloStripper);
    TCN_MC_Dlg* visible = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TCN_MC_Dlg*>(w); d && d->isVisible()) visible = d;
    return visible;
  };
  dialog = Reopened();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Source(), 0);
  Click(*dialog, ui::kMcSourceFirst + 1);
  dialog->close();  // the close box
  QApplication::processEvents();
  EXPECT_FALSE(MonteCarloDialogOpen());
  EXPECT_EQ(gMCIsotopeSource, 1);

  dialog = Reopened();  // with the source kept
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Source(), 1);
  EXPECT_TRUE(testing_support::FindControl<QAbstractButton>(*dialog, ui::kMcSourceFirst + 1)->isChecked());
  dialog->close();
  QApplication::processEvents();
  InstallMonteCarloLauncher({});
}

TEST_F(MonteCarloDialogTest, RunCountsRecordsInItsWindowAndShowsItsStatistics) {
  TCN_MC_Dlg* dialog = Open();
  PlotAfterSecondDipole(*dialog);
  testing_support::ClickControl(*dialog, ui::kMcRunButton);
  TMcTransGraph* window = WindowOf(*dialog);
  ASSERT_NE(window, nullptr) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
  EXPECT_TRUE(dialog->isVisible());  // stays open for the next run
  EXPECT_TRUE(testing_support::FindById(*dialog, ui::kMcAddToPrevious)->isEnabled());
  EXPECT_EQ(window->Mode(), kPlotMcTransmission);
  EXPECT_NE(window->windowTitle().toStdString().find("Monte Carlo Transmission Plot"), std::string::npos);
  ASSERT_EQ(window->Records()->GetMCRecordCount(), 1);
  EXPECT_EQ(window->RunControl().State(), kMcRunning);

  window->SetSliceEvents(400);
  RunSlices(*window, 5);
  EXPECT_EQ(window->Counters().tried, 2000);
  EXPECT_GT(window->Records()->Passed(0), 100);
  EXPECT_EQ(window->Records()->Tried(0), 2000);
  testing_support::SaveRenderings(*window, "transmission_window");

  // Escape pauses; the statistics open on the window's records.
  EXPECT_TRUE(window->EvKeyDown(Qt::Key_Escape));
  EXPECT_EQ(window->RunControl().State(), kMcPaused);
  ASSERT_TRUE(window->Command(kCmMcStatistics));
  QApplication::processEvents();
  const auto shown = window->findChildren<TShowMCtrans*>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_GT(shown[0]->LineCount(), 3);

  // Closing the window leaves nothing to add to.
  delete window;
  EXPECT_FALSE(testing_support::FindById(*dialog, ui::kMcAddToPrevious)->isEnabled());
}

// Time of flight from the stripper to the wedge against the energy loss in the
// wedge: a double click on the fragment's events asks the main window
// for its isomeric gamma spectrum, one beside them does not.
TEST_F(MonteCarloDialogTest, ADoubleClickOnTheFragmentOfAnIdentificationPlotAsksForItsGammaSpectrum) {
  TCN_MC_Dlg* dialog = Open();
  const auto choose = [&](int list, const std::string& label) {
    auto* blocks = testing_support::FindControl<QComboBox>(*dialog, list);
    const int position = blocks->findText(QString::fromStdString(label));
    ASSERT_GE(position, 0) << label;
    blocks->setCurrentIndex(position);
  };
  Click(*dialog, ui::kMcXChoiceFirst + 16);  // Time of flight
  choose(ui::kMcXStartList, gStripperBlock->GetLabel());
  choose(ui::kMcXStopList, "Material 1");
  Click(*dialog, ui::kMcYChoiceFirst + 12);  // Energy Loss
  choose(ui::kMcYBlockList, "Material 1");
  testing_support::ClickControl(*dialog, ui::kMcRunButton);
  TMcTransGraph* window = WindowOf(*dialog);
  ASSERT_NE(window, nullptr) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
  window->SetSliceEvents(1000);
  RunSlices(*window, 2);
  const McRecordSet& records = *window->Records();
  ASSERT_GT(records.Passed(0), 100);
  testing_support::SaveRenderings(*window, "identification_double_click");

  testing_support::RecordingMainWindow main;
  ui::gMainWindowTarget = &main;
  const ScopedValue isomers(gLastIsomerIndex, 0);  // the results hold an isomer
  TMyPlot& plot = window->Plot(0);
  const PlotRect logical = plot.Inner(), device = plot.InnerDevice();
  const auto doubleClickAt = [&](ui::Point point) {
    main.commands.clear();
    gGammaSpectrumNucleus.reset();
    window->EvLButtonDblClk(0, point);
  };
  // Where the fragment's events lie: the mean of its passed pairs.
  const double x = records.SumX(0) / records.Passed(0), y = records.SumY(0) / records.Passed(0);
  doubleClickAt({device.left + (plot.DataToX(x) - logical.left) * (device.right - device.left) / (logical.right - logical.left),
                 device.top + (plot.DataToY(y) - logical.top) * (device.bottom - device.top) / (logical.bottom - logical.top)});
  EXPECT_EQ(main.commands, std::vector<int>{kCmIsomericGammaPlot});
  ASSERT_TRUE(gGammaSpectrumNucleus.has_value());
  EXPECT_TRUE(gGammaSpectrumNucleus->IsSameNucleus(Setting()));
  // At the plot's lower left corner, away from the events (the ranges are twice their span): nothing.
  doubleClickAt({device.left + 2, std::max(device.top, device.bottom) - 3});
  EXPECT_TRUE(main.commands.empty());
  ui::gMainWindowTarget = nullptr;
  gGammaSpectrumNucleus.reset();
}

TEST_F(MonteCarloDialogTest, AddedRunCountsIntoThePreviousWindow) {
  TCN_MC_Dlg* dialog = Open();
  TMcTransGraph* window = RunAfterSecondDipole(*dialog);
  ASSERT_NE(window, nullptr);
  RunSlices(*window, 2);
  const int tried = window->Counters().tried;
  ASSERT_EQ(tried, 400);
  const std::string title = window->windowTitle().toStdString();

  // Another x quantity, added: the window keeps its title and mode, takes the
  // new runs and goes on counting over what it has.
  Click(*dialog, ui::kMcXChoiceFirst + 7);  // Energy
  Click(*dialog, ui::kMcAddToPrevious);
  testing_support::ClickControl(*dialog, ui::kMcRunButton);
  ASSERT_EQ(dialog->findChildren<TMcTransGraph*>().size(), 1u);
  EXPECT_EQ(dialog->PreviousWindow(), window);
  EXPECT_EQ(window->windowTitle().toStdString(), title);
  EXPECT_EQ(window->Mode(), kPlotMcTransmission);
  EXPECT_EQ(window->Records()->Tried(0), 0);
  EXPECT_TRUE(McRunGoing(window->RunControl().State()));
  EXPECT_EQ(window->RayFile(), nullptr);
  auto* add = testing_support::FindControl<QAbstractButton>(*dialog, ui::kMcAddToPrevious);
  EXPECT_TRUE(add->isEnabled());
  EXPECT_FALSE(add->isChecked());
  RunSlices(*window, 2);
  EXPECT_EQ(window->Records()->Tried(0), 400);
  EXPECT_EQ(window->Counters().tried, tried + 400);

  // Not checked: a new window, which becomes the previous one.
  testing_support::ClickControl(*dialog, ui::kMcRunButton);
  ASSERT_EQ(dialog->findChildren<TMcTransGraph*>().size(), 2u);
  EXPECT_NE(dialog->PreviousWindow(), window);
  EXPECT_NE(dialog->PreviousWindow(), nullptr);
}

TEST_F(MonteCarloDialogTest, DistributionCalculatesTheNucleusUnderTheChosenReactionAlone) {
  testing_support::RecordingMainWindow main;
  ui::gMainWindowTarget = &main;
  ui::gChosenReaction = 1;
  const int mechanism = gOptions->MainMechanism;
  const uint32_t active = gActiveMechanisms;
  TCN_MC_Dlg* dialog = Open();
  ASSERT_EQ(ui::gChosenReaction, 1);
  struct {
    int mechanism = -1;
    uint32_t active = 0;
    bool hidden = false;
    int Z = 0, N = 0;
  } during;
  main.onCommand = [&](int id) {
    if (id != kCmCalculateAllMechanisms) return;
    during = {gOptions->MainMechanism, gActiveMechanisms, !dialog->isVisible(), gSelectedNucleus->GetZ(),
              gSelectedNucleus->GetN()};
  };
  testing_support::ClickControl(*dialog, ui::kMcDistributionButton);
  ui::gMainWindowTarget = nullptr;
  EXPECT_EQ(main.commands, (std::vector<int>{kCmRefreshIsoTable, kCmCalculateAllMechanisms, kCmSetupLayout}));
  EXPECT_EQ(during.mechanism, 1);
  EXPECT_EQ(during.active, 1u << 1);
  EXPECT_TRUE(during.hidden);
  EXPECT_EQ(during.Z, DefaultExperiment::kSettingZ);
  EXPECT_EQ(during.N, DefaultExperiment::kSettingN);
  EXPECT_EQ(gOptions->MainMechanism, mechanism);
  EXPECT_EQ(gActiveMechanisms, active);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findChildren<TShowCalc*>().size(), 1u);
}

TEST_F(MonteCarloDialogTest, NucleiOfASecondaryTargetNeedDispersionAndTheirParentsRecords) {
  BLOCK_Compound_CS* layer = ProductionLayer();
  ASSERT_NE(layer, nullptr);
  const bool enabled = layer->IsEnabled();
  const double thickness = layer->GetThickness(kMgPerCm2);
  layer->SetEnabled(true);
  layer->SetThickness(100, kMgPerCm2);
  layer->SetProductionTarget(true);
  BLOCK* target = MatterBlockAt(0);
  ASSERT_EQ(target, layer);
  const SecondaryTargetOptions savedOptions = gSecondaryTargetOptions;
  testing_support::RecordingMainWindow main;
  ui::gMainWindowTarget = &main;
  int dialogRuns = 0;
  ui::RegisterDialog(ui::kProductionInMatterDialog, [&](QWidget*, Creglage&) {
    ++dialogRuns;
    return static_cast<int>(kIdOk);
  });
  enum Hook { kNoHook, kCalculatesRecord, kCalculatesNothing };
  struct Case {
    const char* what;
    int source, mechanism, method;
    BLOCK* axis;
    bool record;
    std::vector<int> answers;
    Hook hook;
    bool runs;
    std::vector<int> commands;
    std::vector<std::string> captions;
  };
  const std::string method = "Fragment production in materials", noYield = "No yield for setting fragment!";
  const Case cases[] = {
      {"made in the target", kMcInputRays, 0, kDistributionMethod, gStripperBlock, false, {}, kNoHook, true, {}, {}},
      {"method kept", kMcInputRays, 9, kDistributionMethod, target, true, {kIdNo}, kNoHook, false, {}, {method}},
      {"method corrected", kMcInputRays, 9, kDistributionMethod, target, true, {kIdYes}, kNoHook, false,
       {kCmRefreshSetupAndMenus, kCmClearCalculations}, {method}},
      {"axis before the target", kMcInputRays, 9, kDispersionMethod, gStripperBlock, true, {}, kNoHook, false, {},
       {"Wrong settings!"}},
      {"record present", kMcInputRays, 9, kDispersionMethod, target, true, {}, kNoHook, true, {}, {}},
      {"no calculation", kMcInputRays, 9, kDispersionMethod, target, false, {kIdNo}, kNoHook, false, {}, {noYield}},
      {"calculated", kMcInputRays, 9, kDispersionMethod, target, false, {kIdYes}, kCalculatesRecord, true,
       {kCmTransmissionPreviousArea}, {noYield}},
      {"calculated in vain", kMcInputRays, 9, kDispersionMethod, target, false, {kIdYes}, kCalculatesNothing, false,
       {kCmTransmissionPreviousArea}, {noYield, noYield}},
  };
  for (const Case& c : cases) {
    gSecondaryTargetOptions.method = c.method;
    gOptions->ShowTime = 1;
    main.commands.clear();
    dialogRuns = 0;
    const int messages = static_cast<int>(user_.Channel().Messages().size());
    for (int answer : c.answers) user_.Channel().QueueAnswer(answer);
    if (c.record) gD2calcLists[0].Add(D2calc(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN));
    McRunRequest request;
    request.nucleus = Setting();
    request.source = c.source;
    request.reaction = c.mechanism;
    request.x = At(0, c.axis);
    request.y = At(2, c.axis);
    bool quiet = false;
    int methodAtClear = -1;  // the clear is asked for once the method is set
    main.onCommand = [&](int id) {
      if (id == kCmClearCalculations) methodAtClear = gSecondaryTargetOptions.method;
      if (id != kCmTransmissionPreviousArea) return;
      quiet = gOptions->ShowTime == 0 && gPreviousAreaUpper.GetZ() == 20 && gPreviousAreaUpper.GetN() == 28 &&
              gPreviousAreaLower.GetZ() == DefaultExperiment::kSettingZ &&
              gPreviousAreaLower.GetN() == DefaultExperiment::kSettingN;
      if (c.hook == kCalculatesRecord)
        gD2calcLists[0].Add(D2calc(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN));
    };

    EXPECT_EQ(ConfirmSecondaryProduction(nullptr, request), c.runs) << c.what;

    EXPECT_EQ(main.commands, c.commands) << c.what;
    std::vector<std::string> captions;
    for (std::size_t i = messages; i < user_.Channel().Messages().size(); ++i)
      captions.push_back(user_.Channel().Messages()[i].caption);
    EXPECT_EQ(captions, c.captions) << c.what;
    const bool corrected = c.commands.size() == 2;
    EXPECT_EQ(dialogRuns, corrected ? 1 : 0) << c.what;
    EXPECT_EQ(gSecondaryTargetOptions.method, corrected ? kDispersionMethod : c.method) << c.what;
    EXPECT_EQ(methodAtClear, corrected ? kDispersionMethod : -1) << c.what;
    EXPECT_EQ(quiet, c.hook != kNoHook) << c.what;
    EXPECT_EQ(gOptions->ShowTime, 1) << c.what;
    gD2calcLists[0].Clear();
  }
  ui::RegisterDialog(ui::kProductionInMatterDialog, nullptr);
  ui::gMainWindowTarget = nullptr;
  layer->SetProductionTarget(false);
  layer->SetEnabled(enabled);
  layer->SetThickness(thickness, kMgPerCm2);
  gSecondaryTargetOptions = savedOptions;
}

TEST_F(MonteCarloDialogTest, RunWritesTheRayFileItWasAskedFor) {
  const std::string path = (testing::RunFolder() / "zefa_mc_window.ray").string();
  std::filesystem::remove(path);
  const std::string savedPath = gMonteCarloRaysFile;
  const s_RayFileData savedSettings = gRayGenerator;
  gMonteCarloRaysFile = path;
  gRayGenerator.rayCount = 25;
  gRayGenerator.locationCount = 1;
  gRayGenerator.locationBlocks[0] = SecondDipole();
  McRunRequest request;
  request.nucleus = Ccalc(*gSettingNucleus);
  request.x = {0, SecondDipole(), SecondDipole(), SecondDipole()};
  request.y = {2, SecondDipole(), SecondDipole(), SecondDipole()};
  request.rayFile = true;
  TMcTransGraph* window = StartMonteCarloTransmission(nullptr, request);
  ASSERT_NE(window, nullptr);
  window->SetSliceEvents(200);
  RunSlices(*window, 100);
  EXPECT_EQ(window->RunControl().State(), kMcPaused);  // the full file stops the run
  ASSERT_NE(window->RayFile(), nullptr);
  EXPECT_EQ(window->RayFile()->Written(), 25);
  EXPECT_FALSE(window->RayFile()->IsOpen());
  std::ifstream in(path);
  int data = 0, header = 0;
  for (std::string line; std::getline(in, line);) (line.rfind("!", 0) == 0 ? header : data) += 1;
  EXPECT_GT(header, 0);
  EXPECT_EQ(data, 25);
  gMonteCarloRaysFile = savedPath;
  gRayGenerator = savedSettings;
  std::filesystem::remove(path);
}

// A window's run of the setting fragment after the second dipole on a number of workers:
// its counters and every block's statistics from the target to that dipole.
struct WindowRun {
  int tried = 0, passed = 0, recordTried = 0, recordPassed = 0;
  std::vector<std::vector<int>> blocks;  // entered and lost per stage
  bool operator==(const WindowRun&) const = default;
};

class MonteCarloWorkersTest : public MonteCarloDialogTest {
 protected:
  static TMcTransGraph* Start(int workers, int seed) {
    gWorkerLimit = workers;
    Seed(seed);
    McRunRequest request;
    request.nucleus = Ccalc(*gSettingNucleus);
    request.x = {0, SecondDipole(), SecondDipole(), SecondDipole()};
    request.y = {2, SecondDipole(), SecondDipole(), SecondDipole()};
    return StartMonteCarloTransmission(nullptr, request);
  }
  static WindowRun Record(const TMcTransGraph& window) {
    return {window.Counters().tried, window.Counters().passed, window.Records()->Tried(0),
            window.Records()->Passed(0), StatisticsToSecondDipole()};
  }
  static WindowRun Run(int workers, int seed, int slices, int sliceEvents) {
    std::unique_ptr<TMcTransGraph> window(Start(workers, seed));
    if (!window) return {};
    window->SetSliceEvents(sliceEvents);
    RunSlices(*window, slices);
    return Record(*window);
  }
  ScopedValue<int> workerLimit_{gWorkerLimit, gWorkerLimit};
};

// The one-thread run draws from the calling thread's stream, the workers from their own.
TEST_F(MonteCarloWorkersTest, SameSeedAndWorkerCountGiveTheSameCounts) {
  const WindowRun first = Run(4, 91, 2, 200);
  ASSERT_EQ(first.tried, 400);
  EXPECT_EQ(first.recordTried, 400);
  EXPECT_EQ(first.recordPassed, first.passed);
  EXPECT_EQ(first.blocks.front()[0], 400);  // every event entered the target
  EXPECT_GT(first.passed, 200);
  EXPECT_EQ(Run(4, 91, 2, 200), first);
  if (UsableCoreCount() > 1) {
    EXPECT_NE(Run(1, 91, 2, 200), first);
  }
}

// Each block's transmission in a window run on one worker and on four agree within
// three standard deviations of their difference.
TEST_F(MonteCarloWorkersTest, OneAndFourWorkersAgreeBlockByBlock) {
  const WindowRun one = Run(1, 5, 2, 600), four = Run(4, 5, 2, 600);
  ASSERT_EQ(four.tried, 1200);
  ExpectTransmissionsAgree(one.blocks, four.blocks);
}

// A plot window on four workers and its dialog stay open while a command replaces the line
// (under its hold): the document read again, as a recent file is opened; the plotted dipole
// deleted; the reverse configuration; a TRANSPORT deck refused and one imported. While the
// plotted dipole is in the line the window goes on counting on it (afresh, saying so in its
// caption, when the new line changes what it counts), else it pauses and says in its caption
// which block left, and Continue says why it cannot go on; the status line's notice goes with
// the window. The dialog's next run is on the line in force.
TEST_F(MonteCarloWorkersTest, AWindowFollowsTheLineACommandReplacesOrSaysWhyItStopped) {
  gWorkerLimit = 4;
  const std::string document = FormatExperimentText("line.zpp", false);
  const std::string comment = gDocumentComment;
  const auto readDocument = [&] {
    ASSERT_EQ(ReadExperimentText(document, false).code, 1);
    MarkLineRead("line.zpp");  // as the File commands do
    gDocumentComment = comment;
  };
  readDocument();
  struct Command {
    const char* what;
    std::function<void()> make;
    bool stops;     // the plotted dipole is gone
    bool restarts;  // the new line changes what the plot counts
  };
  const Command commands[] = {
      {"the document read again", readDocument, false, false},
      {"the plotted dipole deleted", [] { delete SecondDipole(); }, true, false},
      {"the reverse configuration", [] { ASSERT_TRUE(CreateReverseConfiguration(kTurnAround)); }, false, true},
      {"a TRANSPORT deck refused",
       [] { ASSERT_EQ(ImportTransportDeck("0\n4. 1. 10. 'B' ;\n").status, TransportImportStatus::kRefused); },
       false, false},
      {"a TRANSPORT deck imported",
       [] { ASSERT_EQ(ImportTransportDeck("0\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n4. 1. 10. 'B' ;\n").status,
                      TransportImportStatus::kImported); },
       true, false},
  };
  TCN_MC_Dlg* dialog = Open();
  for (const Command& command : commands) {
    TMcTransGraph* window = RunAfterSecondDipole(*dialog);
    ASSERT_NE(window, nullptr) << command.what;
    const std::string label = SecondDipole()->GetLabel();
    RunSlices(*window, 1);
    BLOCK* plotted = nullptr;
    {
      const BackgroundWorkHold hold;
      const LineBinding binding;
      BLOCK* before = SecondDipole();
      command.make();
      plotted = binding.Rebound(before);
    }
    EXPECT_EQ(plotted == nullptr, command.stops) << command.what;
    RunSlices(*window, 1);
    const std::string caption = window->windowTitle().toStdString();
    if (!command.stops) {
      EXPECT_EQ(window->RunControl().State(), kMcRunning) << command.what;
      const int counted = command.restarts ? 200 : 400;
      EXPECT_EQ(window->Counters().tried, counted) << command.what;
      EXPECT_EQ(window->Records()->LastBlock(), plotted) << command.what;
      EXPECT_EQ(gTargetBlock->Statistics().Passed(0), counted) << command.what;  // the new line's blocks count
      EXPECT_EQ(caption.find(kMcSettingsChangedText) != std::string::npos, command.restarts) << command.what;
    } else {
      EXPECT_EQ(window->RunControl().State(), kMcPaused) << command.what;
      EXPECT_EQ(window->Counters().tried, 200) << command.what;
      EXPECT_NE(caption.find(BlockLeftTheLineText(label)), std::string::npos) << command.what;
      // Continue says why the plot cannot go on, and the plot stays paused.
      const std::size_t messages = user_.Channel().Messages().size();
      window->RunControl().PressRunButton();
      EXPECT_EQ(window->RunControl().State(), kMcPaused) << command.what;
      ASSERT_EQ(user_.Channel().Messages().size(), messages + 1) << command.what;
      EXPECT_EQ(user_.Channel().Messages().back().text, BlockLeftTheLineText(label)) << command.what;
      EXPECT_EQ(user_.Channel().StatusTexts().back(), BlockLeftTheLineText(label)) << command.what;
    }
    delete window;
    if (command.stops) {
      EXPECT_EQ(user_.Channel().StatusTexts().back(), "") << command.what;  // the notice went with the window
    }
    readDocument();
  }
  // The dialog's next run, on the line read again.
  TMcTransGraph* next = RunAfterSecondDipole(*dialog);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Records()->LastBlock(), SecondDipole());
  RunSlices(*next, 1);
  EXPECT_EQ(next->Counters().tried, 200);
}

// Escape between slices pauses the run with every transported event counted once in the
// window, the records and the blocks; going on counts over it on fresh workers.
TEST_F(MonteCarloWorkersTest, StoppedRunIsConsistentAndGoesOn) {
  std::unique_ptr<TMcTransGraph> window(Start(4, 17));
  ASSERT_NE(window, nullptr);
  window->SetSliceEvents(250);
  RunSlices(*window, 2);
  EXPECT_TRUE(window->EvKeyDown(Qt::Key_Escape));
  ASSERT_EQ(window->RunControl().State(), kMcPaused);
  window->RunSlice();  // a paused run counts nothing
  const WindowRun stopped = Record(*window);
  EXPECT_EQ(stopped.tried, 500);
  EXPECT_EQ(stopped.recordTried, 500);
  EXPECT_EQ(stopped.recordPassed, stopped.passed);
  EXPECT_EQ(stopped.blocks.front()[0], 500);
  window->RunControl().PressRunButton();
  RunSlices(*window, 1);
  const WindowRun goneOn = Record(*window);
  EXPECT_EQ(goneOn.tried, 750);
  EXPECT_EQ(goneOn.recordTried, 750);
  EXPECT_EQ(goneOn.blocks.front()[0], 750);
}

TEST_F(MonteCarloDialogTest, RefusalsComeBeforeAnyWindow) {
  struct Case {
    int x, y, source;
    const char* text;
  };
  const Case cases[] = {
      {14, 15, 0, "Energy deposition and envelope modes cannot work with each other!"},
      {14, 16, 0, "The envelope mode can work only with some parameters."},
      {0, 2, 3, "There are not rays in the file!\nCheck file!"},
  };
  for (const Case& c : cases) {
    McRunRequest request;
    request.x.type = c.x;
    request.y.type = c.y;
    request.source = c.source;
    const auto refusal = RefuseMcRun(request);
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->text.rfind(c.text, 0), 0u) << refusal->text;
  }
  McRunRequest fine;
  EXPECT_FALSE(RefuseMcRun(fine));
  EXPECT_EQ(McPlotMode(0, 15), 29);
  EXPECT_EQ(McPlotMode(14, 11), 30);
  EXPECT_EQ(McPlotMode(0, 2), 28);
}

TEST_F(MonteCarloDialogTest, RangesWidenByHalfTheirSpanWithinTheLimits) {
  struct Case {
    std::optional<McRange> found;
    int type;
    double low, high;
  };
  const Case cases[] = {
      {std::nullopt, 0, -1000, 1000},  // nothing passed: -20000..20000 clamped
      {McRange{-2, 2}, 0, -4, 4},
      {McRange{1, 3}, 7, 0, 4},  // energy never below 0
      {McRange{5, 5}, 2, 5 - 0.5e-5, 5 + 0.5e-5},
  };
  for (const Case& c : cases) {
    const McRange r = McPlotRange(c.found, c.type);
    EXPECT_DOUBLE_EQ(r.low, c.low) << c.type;
    EXPECT_DOUBLE_EQ(r.high, c.high) << c.type;
  }
}

}  // namespace
}  // namespace zefa
