// The secondary-reaction output plots on the program's default experiment:
// the secondary-reactions dialog's analysis button reaches the command, an
// accepted fragment gives the two windows, a cancelled choice none.

#include "commands/secondary_reaction_plot_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "app/calculation_commands.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/secondary_reactions.h"
#include "testing/gui_harness.h"
#include "app/tests/quiet_calculation_host.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// Cancels the choice of the fragment without a dialog.
class CancellingHost : public testing::QuietCalculationHost {
 public:
  // Returning 0 counts as a cancelled choice, and recording each caption lets the test see how
  // often the command asked, and with which words.
  int ChooseNucleus(const std::string& caption) override {
    captions.push_back(caption);
    return 0;
  }

  std::vector<std::string> captions;
};

class SecondaryReactionPlotProgram : public ProgramTest {};

// The plot windows open now, by title.
std::map<std::string, TGraph*> OpenGraphs() {
  // Keyed by title, so two windows with the same title collapse into one entry and a count can be
  // only 0 or 1. Hidden graphs are skipped, because a top-level widget can outlive its closing and
  // would otherwise pass for an open plot.
  std::map<std::string, TGraph*> graphs;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->isVisible()) graphs[graph->Title()] = graph;
  return graphs;
}

TEST_F(SecondaryReactionPlotProgram, DialogButtonOpensTheWindowsACancelledChoiceNone) {
  ASSERT_EQ(Start(), 0);
  ui::TSecReactDlg dialog(nullptr);
  dialog.show();
  // The answer has to be armed before the click below: the click runs the command, which waits in
  // the modal chooser until somebody presses OK there.
  testing_support::WhenModalShows<ui::TCNSDlg>(
      [](ui::TCNSDlg& chooser) { testing_support::ClickControl(chooser, kIdOk); });
  testing_support::ClickControl(dialog, ui::kSrAnalysisButton);
  EXPECT_TRUE(dialog.isVisible());
  // The parent list is global, so the command must leave it empty when it returns; the windows
  // have to draw from data of their own.
  EXPECT_TRUE(gSecondaryParentList.empty());
  const std::map<std::string, TGraph*> graphs = OpenGraphs();
  ASSERT_EQ(graphs.count("Fragments output from a target"), 1u);
  ASSERT_EQ(graphs.count("Parent nuclei: multistep production probability"), 1u);
  TGraph& output = *graphs.at("Fragments output from a target");
  ASSERT_EQ(output.PlotCount(), 2);
  EXPECT_EQ(output.Plot(0).Count(), 5);
  testing_support::SaveRenderings(output, "secondary_reaction_output");
  testing_support::SaveRenderings(*graphs.at("Parent nuclei: multistep production probability"), "secondary_reaction_parents");
  for (const auto& [title, graph] : graphs) graph->close();

  // The command is called directly here, since only a direct call can be given a host that refuses
  // the choice.
  CancellingHost host;
  const SecondaryReactionWindows none = CmSecondaryReactionPlots(nullptr, host);
  // Comparing the whole vector checks the caption and also that the question came exactly once.
  EXPECT_EQ(host.captions, std::vector<std::string>{"Choose Fragment"});
  EXPECT_EQ(none.output, nullptr);
  EXPECT_EQ(none.parents, nullptr);
}

}  // namespace
}  // namespace zefa
