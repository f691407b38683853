// The Monte Carlo transmission dialog and the run it starts on the default
// experiment: the choices it keeps, Quit and the close box, a run in its plot
// window with records, statistics and Escape, the ray file, and the checks
// and ranges of a run.

#include "app/monte_carlo_dialog.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its testing::Test is gtest's.
#include "engine/tests/default_experiment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/monte_carlo_launch.h"
#include "app/monte_carlo_run.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/random.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/ray_file_settings.h"
#include "plot/window/mc_transmission_window.h"
#include "plot/window/plot_window_commands.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/monte_carlo_statistics_window.h"

namespace zefa {
namespace {

using ui::TCN_MC_Dlg;

class MonteCarloDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    experiment_ = new DefaultExperiment(1);
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  static void TearDownTestSuite() {
    delete experiment_;
    experiment_ = nullptr;
  }
  void SetUp() override {
    savedOptions_ = *gOptions;
    for (auto& gate : gMCGates) gate = std::make_unique<o_gate>();
    gMCAxisChoice = {0, 2};
    gMCIsotopeSource = 0;
    ui::gChosenReaction = 0;
    gRandomSeed = 4711;
    gRandomDrawCount = 0;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    *gOptions = savedOptions_;
    for (auto& gate : gMCGates) gate.reset();
  }
  // The dialog as the Monte Carlo item of the k-th block after the stripper opens it.
  static TCN_MC_Dlg* Open(int block = 1) {
    auto* dialog = new TCN_MC_Dlg(nullptr, *gSettingNucleus, block);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  }
  static BLOCK* SecondDipole() {
    int n = 0;
    for (BLOCK* b = gFirstBlock; b; b = b->Next())
      if (b->GetKind() == kDipoleBlock && ++n == 2) return b;
    return nullptr;
  }
  // A radio button's label may not reach the middle of its cell: click the button itself.
  static void Click(QWidget& dialog, int id) { testing_support::FindControl<QAbstractButton>(dialog, id)->click(); }
  static TMcTransGraph* WindowOf(QWidget& dialog) {
    const auto windows = dialog.findChildren<TMcTransGraph*>();
    return windows.empty() ? nullptr : windows.back();
  }
  // Runs slices until the window pauses or the slices are done.
  static void RunSlices(TMcTransGraph& window, int slices) {
    testing_support::Render(window);  // sizes the cells
    for (int i = 0; i < slices && McRunGoing(window.RunControl().State()); ++i) window.RunSlice();
  }

  static inline DefaultExperiment* experiment_ = nullptr;
  ProgramOptions savedOptions_;
  testing_support::ScriptedUser user_;
};

TEST_F(MonteCarloDialogTest, KeepsItsChoicesAsTheyChange) {
  TCN_MC_Dlg* dialog = Open();
  testing_support::SaveRenderings(*dialog, "monte_carlo", "monte_carlo_dialog");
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

  CmMonteCarlo(nullptr, kCmMonteCarloStripper);
  ASSERT_TRUE(MonteCarloDialogOpen());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TCN_MC_Dlg*>(w); d && d->isVisible()) dialog = d;
  EXPECT_EQ(dialog->Source(), 0);
  Click(*dialog, ui::kMcSourceFirst + 1);
  dialog->close();  // the close box
  QApplication::processEvents();
  EXPECT_FALSE(MonteCarloDialogOpen());
  EXPECT_EQ(gMCIsotopeSource, 1);
  InstallMonteCarloLauncher({});
}

TEST_F(MonteCarloDialogTest, RunCountsRecordsInItsWindowAndShowsItsStatistics) {
  TCN_MC_Dlg* dialog = Open();
  // x and y after the second dipole.
  BLOCK* dipole = SecondDipole();
  ASSERT_NE(dipole, nullptr);
  auto* xBlocks = testing_support::FindControl<QComboBox>(*dialog, ui::kMcXBlockList);
  const int position = xBlocks->findText(QString::fromStdString(dipole->GetLabel()));
  ASSERT_GE(position, 0);
  xBlocks->setCurrentIndex(position);
  testing_support::FindControl<QComboBox>(*dialog, ui::kMcYBlockList)->setCurrentIndex(position);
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
  testing_support::SaveRenderings(*window, "monte_carlo", "transmission_window");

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

TEST_F(MonteCarloDialogTest, RunWritesTheRayFileItWasAskedFor) {
  const std::string path = (std::filesystem::temp_directory_path() / "zefa_mc_window.ray").string();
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
