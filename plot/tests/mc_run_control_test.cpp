/*
 * Checks the state machine behind the run button and the planning of identification cells, both
 * without a real window. The run control gets a plot mode number and a window interface; button
 * presses and direct commands move its state, and the recording window keeps what the control asks
 * of it. Commands sent to that window are only stored and not carried out, so a state change seen
 * here comes from the control itself. The planning tests call free functions with small lists and
 * lambdas in place of real isotopes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/ident_run_plan.h"
#include "plot/identification_quantities.h"
#include "plot/mc_run_control.h"
#include "plot/mc_run_commands.h"

namespace zefa {
namespace {

// Stores each request so that a test can check order and number. The tool box flag starts as true,
// so a test that expects it to be shown must clear it first.
class RecordingRunWindow : public McRunWindow {
 public:
  void SendCommand(int id) override { commands.push_back(id); }
  void SetRunButtonImage(McRunButtonImage image) override { this->image = image; }
  void ShowToolBox(bool show) override { toolBox = show; }
  void SetPlotsRunState(int state) override { plotStates.push_back(state); }
  void InvalidateRunButton() override { ++buttonInvalidations; }
  void RepaintAll() override { ++repaints; }
  void PrepareRecordsAgain() override { ++preparations; }
  void StopRayFile() override { ++rayFileStops; }
  // True means the source is finished and the run must not continue; the default lets it go on.
  bool TellWhyItCannotGoOn() override { return sourceFinished; }

  std::vector<int> commands;
  std::vector<int> plotStates;
  McRunButtonImage image = McRunButtonImage::kStart;
  bool toolBox = true;
  int buttonInvalidations = 0;
  int repaints = 0;
  int preparations = 0;
  int rayFileStops = 0;
  bool sourceFinished = false;
};

TEST(McRunControlTest, StatesFollowTheButtonAndThePlotsFollowTheState) {
  RecordingRunWindow w;
  McRunControl run(20, w);
  // The states are -1 before the start, 0 running, 1 paused and 2 running again. A further press
  // pauses again, so the run then alternates between 1 and 2.
  std::vector<int> states{run.State()};
  for (int i = 0; i < 4; ++i) {
    run.PressRunButton();
    states.push_back(run.State());
  }
  EXPECT_EQ(states, (std::vector<int>{-1, 0, 1, 2, 1}));
  // The plots hear of changes only: the initial -1 is not sent to them.
  EXPECT_EQ(w.plotStates, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_EQ(w.commands, (std::vector<int>{kCmStartRun, kCmStopRun, kCmContinueRun, kCmStopRun}));
  EXPECT_EQ(w.image, McRunButtonImage::kContinue);
  EXPECT_EQ(w.preparations, 0);
}

// Start, stop and continue in mode 28 lead to one new preparation and one stop of the ray file,
// whereas mode 20 above continues without preparing.
TEST(McRunControlTest, TransmissionRunsPrepareAgainBeforeGoingOn) {
  RecordingRunWindow w;
  McRunControl run(28, w);
  run.PressRunButton();
  run.PressRunButton();
  run.PressRunButton();
  EXPECT_EQ(w.preparations, 1);
  EXPECT_EQ(w.rayFileStops, 1);
}

// Continue on a run whose source gave all it will: the window tells why, the run stays paused.
TEST(McRunControlTest, ARunThatCannotGoOnStaysPaused) {
  RecordingRunWindow w;
  McRunControl run(28, w);
  run.PressRunButton();
  run.PressRunButton();
  w.sourceFinished = true;
  // The refused press sends no continue command and prepares nothing, so the paused run is left as
  // it was.
  run.PressRunButton();
  EXPECT_EQ(run.State(), kMcPaused);
  EXPECT_EQ(w.commands, (std::vector<int>{kCmStartRun, kCmStopRun}));
  EXPECT_EQ(w.preparations, 0);
}

// With false as argument, mode 26 accepts the click only until the run has started, and mode 20
// does not accept it even before. With true, mode 20 accepts it too.
TEST(McRunControlTest, FirstClickAnywhereStartsOnlyFromModeTwentySix) {
  RecordingRunWindow w;
  McRunControl fission(26, w), ident(20, w);
  EXPECT_TRUE(fission.ClickPresses(false));
  EXPECT_FALSE(ident.ClickPresses(false));
  EXPECT_TRUE(ident.ClickPresses(true));
  fission.PressRunButton();
  EXPECT_FALSE(fission.ClickPresses(false));
}

TEST(McRunControlTest, PauseRequestWhilePausedDoesNothing) {
  RecordingRunWindow w;
  McRunControl run(26, w);
  // Before the start there is nothing to pause, so the state stays at not started.
  run.CmPauseMonteCarlo();
  EXPECT_EQ(run.State(), kMcNotStarted);
  run.PressRunButton();
  run.CmPauseMonteCarlo();
  EXPECT_EQ(run.State(), kMcPaused);
  // A copy taken while paused, so that a command sent by the repeated request would show up as a
  // difference.
  const auto commands = w.commands;
  run.CmPauseMonteCarlo();
  EXPECT_EQ(run.State(), kMcPaused);
  EXPECT_EQ(w.commands, commands);
}

TEST(McRunControlTest, StoppingShowsTheToolBoxContinuingHidesIt) {
  RecordingRunWindow w;
  McRunControl run(20, w);
  w.toolBox = false;
  // Calls the command directly, without a button press, so the tool box and the redraws are shown
  // to depend on the command itself.
  run.CmStopAcquisition();
  EXPECT_TRUE(w.toolBox);
  EXPECT_EQ(w.buttonInvalidations, 1);
  run.CmContinueAcquisition();
  EXPECT_FALSE(w.toolBox);
  EXPECT_EQ(run.State(), kMcRunningAgain);
  EXPECT_EQ(w.repaints, 1);
}

// Four selected entries over three periods make 12 cells, with the entries running fastest and the
// bunch number rising after each pass. The rate sum takes only the first pass, 10 + 20 + 40 + 50 =
// 120; adding up all cells would count each entry three times.
TEST(IdentRunPlan, RfFoldingMakesOneCellPerEntryAndPeriodAndSumsTheFirstPass) {
  std::vector<PlotPeak> peaks(3);
  for (auto& p : peaks) p.values[0] = 2, p.values[1] = 1, p.values[2] = 4;
  const std::vector<double> rates = {10, 20, 30, 40, 50};
  // Entry 2 is not selected: 4 selected entries of 5.
  const IdentCellPlan plan =
      PlanIdentCells(5, peaks, true, 3, [](int e) { return e != 2; }, [&](int e) { return rates[e]; });
  ASSERT_EQ(plan.entries.size(), 12u);
  EXPECT_EQ(plan.entries, (std::vector<int>{0, 1, 3, 4, 0, 1, 3, 4, 0, 1, 3, 4}));
  EXPECT_EQ(plan.bunches, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_DOUBLE_EQ(plan.summedRate, 10 + 20 + 40 + 50);
  EXPECT_DOUBLE_EQ(plan.weights[1][1], 10);
  EXPECT_DOUBLE_EQ(plan.weights[2][2], 80);
  EXPECT_DOUBLE_EQ(plan.weights[1][3], 0);  // no peak 3
}

// Without peaks the plan is empty, although all four entries are selected.
TEST(IdentRunPlan, NoPeaksNoCells) {
  const IdentCellPlan plan = PlanIdentCells(4, {}, false, 1, [](int) { return true; }, [](int) { return 1.0; });
  EXPECT_TRUE(plan.entries.empty());
}

// Time of flight and Z cannot be negative, so their axes are cut at 0. X and the mass minus 2Q
// keep negative limits, and a positive limit such as 12 passes unchanged.
TEST(IdentRunPlan, LowerLimitsOfNonNegativeAxes) {
  EXPECT_EQ(IdentAxisLow(kIdTimeOfFlight, -5), 0);
  EXPECT_EQ(IdentAxisLow(kIdZ, -1), 0);
  EXPECT_EQ(IdentAxisLow(kIdX, -5), -5);
  EXPECT_EQ(IdentAxisLow(kIdMassMinus2Q, -3), -3);
  EXPECT_EQ(IdentAxisLow(kIdTimeOfFlight, 12), 12);
}

}  // namespace
}  // namespace zefa
