// The debug distributions at a block in the running program: Debug
// distributions > Stripper and the per-block debug items ask for the abscissa,
// then show the phase space and, when asked, the spreads of its bins; in
// "Fission" mode the target's reaction kinematics.

#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "app/frame.h"
#include "app/plot_menu_ids.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kinds.h"
#include "commands/plot_request_dialogs.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "engine/block_plot_kinds.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// Drives the debug-distribution plots of the running program through their modal request dialog
// and recognises the opened windows by comparing the graph widgets before and after each command.
// The single test runs in sequence on shared global options: the stripper item with spreads, the
// same item cancelled, a per-block item at the first dipole, and last a recalculated two-body
// reaction in "Fission" mode. Each stage relies on the options left by the one before, so the
// stages cannot be reordered freely.
std::set<TGraph*> DebugPlotWindows() {
  std::set<TGraph*> graphs;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* graph = qobject_cast<TGraph*>(widget)) graphs.insert(graph);
  return graphs;
}

// The windows the command opened, by title.
std::map<std::string, TGraph*> OpenedBy(const std::function<void()>& command, int answer) {
  // The answer is armed before the command runs, because a modal dialog keeps control until it is
  // closed.
  testing_support::WhenModalShows<ui::TDebugPlotDlg>(
      [answer](ui::TDebugPlotDlg& d) { testing_support::ClickControl(d, answer); });
  const std::set<TGraph*> before = DebugPlotWindows();
  command();
  std::map<std::string, TGraph*> opened;
  // Windows already open are skipped. Two new windows with the same title would share one map
  // entry, so the size counts distinct titles.
  for (TGraph* graph : DebugPlotWindows())
    if (!before.contains(graph)) opened[graph->Title()] = graph;
  return opened;
}

class DebugDistributionPlotProgram : public ProgramTest {};

TEST_F(DebugDistributionPlotProgram, DebugItemsShowThePhaseSpaceTheSpreadsAndTheKinematics) {
  const ScopedValue<int> abscissa(ui::gDebugPlotAbscissa, 2);  // X-space
  const ScopedValue<int> d4Class(ui::gDebugPlotD4Class, 0);
  const ScopedValue<int> widths(ui::gDebugPlotGenerateWidths, 1);
  ASSERT_EQ(Start(), 0);
  const int item = PlotMenuStripperId(kDebugKind);
  ASSERT_EQ(item, 40802);
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(item));
  gOptions->PlotReactionFlag = 1;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  gOptions->PlotReaction = 2;

  const std::string stripper = gStripperBlock->GetLabel();
  std::map<std::string, TGraph*> opened = OpenedBy([&] { Window().Command(item); }, kIdOk);
  ASSERT_EQ(opened.size(), 2u);
  struct Case { std::string title; const char* rendering; const char* yTitle; };
  const Case cases[] = {{stripper + " => Debug", "debug_distributions", "P (MeV/c)"},
                        {stripper + " => DebugDelta", "debug_spreads", "-dP (MeV/c)"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(opened.contains(c.title)) << c.title;
    TGraph& graph = *opened[c.title];
    ASSERT_EQ(graph.PlotCount(), 6);
    for (int j = 0; j < 6; ++j) EXPECT_GT(graph.Plot(j).Count(), 0) << c.title << " " << j;
    EXPECT_EQ(graph.ReactionLabelMode(), 1) << "summed reactions shown separately";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(graph.GetNote(2)).rfind("<P~-~>=", 0), 0u) << graph.GetNote(2);
    testing_support::SaveRenderings(graph, c.rendering);
  }
  // The windows show the summed reactions, yet the reaction choice and the abscissa must come out
  // of the command unchanged.
  EXPECT_EQ(gOptions->PlotReaction, 2);
  EXPECT_EQ(ui::gDebugPlotAbscissa, 2);

  // The two windows of the first request may still be open; they belong to the set taken
  // beforehand and do not count here.
  EXPECT_TRUE(OpenedBy([&] { Window().Command(item); }, kIdCancel).empty());

  // A per-block debug item, the spreads not asked for, the entering phase space.
  int dipole = 0;
  BLOCK* b = gFirstBlock;
  // Counts the blocks passed before the first dipole, which gives its zero-based place in this
  // walk: a dipole in third place gives 2. If there is none, b ends as null and the assertion
  // stops the test before b is used.
  for (; b && b->GetKind() != kDipoleBlock; b = b->NextNotFit()) ++dipole;
  ASSERT_NE(b, nullptr);
  // With the spreads switched off one window is expected instead of two, and class 1 changes the
  // title ending from "Debug" to "DebugPrevious".
  ui::gDebugPlotGenerateWidths = 0;
  ui::gDebugPlotD4Class = 1;
  opened = OpenedBy(
      [&] { Window().TMainWindow::EvPerBlockMenu(kPerBlockPlotMessage, BlockPlotId(kDebugKind, dipole)); }, kIdOk);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.begin()->first, b->GetLabel() + " => DebugPrevious");
  EXPECT_GT(opened.begin()->second->Plot(0).Count(), 0);

  // "Fission" mode after a two-body reaction: the target's kinematics.
  gOptions->MainMechanism = kTwoBodyReaction;
  // The mask holds one bit per mechanism number; here only the bit of the two-body reaction is
  // set.
  gActiveMechanisms = 1u << kTwoBodyReaction;
  ClearResults();
  *gSelectedNucleus = *gSettingNucleus;
  Window().Calculations().CalculateAllMechanisms();
  ASSERT_GE(gLastResultIndex, 0);
  ui::gDebugPlotD4Class = 0;
  ui::gDebugPlotAbscissa = 6;
  // Spreads are requested again on purpose: the single window expected below shows that this mode
  // ignores the request.
  ui::gDebugPlotGenerateWidths = 1;
  opened = OpenedBy([&] { Window().Command(item); }, kIdOk);
  ASSERT_EQ(opened.size(), 1u) << "no spreads window in fission mode";
  TGraph& fission = *opened.begin()->second;
  EXPECT_EQ(fission.Title(), stripper + " => DebugFission");
  for (int j = 0; j < 6; ++j) EXPECT_GT(fission.Plot(j).Count(), 0) << j;
  testing_support::SaveRenderings(fission, "debug_fission");
}

}  // namespace
}  // namespace zefa
