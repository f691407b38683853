// The 1D-Plot distributions at a block in the running program: the fixed
// Target and Stripper items are bound, and a per-block item that the frame
// forwards opens its plot window.

#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "app/plot_menu_ids.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "engine/block_plot_kinds.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

std::set<TGraph*> OpenGraphs() {
  std::set<TGraph*> graphs;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* graph = qobject_cast<TGraph*>(widget)) graphs.insert(graph);
  return graphs;
}

// The position of the first dipole counted as the plot items count.
int FirstDipolePosition() {
  int position = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextNotFit(), ++position)
    if (b->GetKind() == kDipoleBlock) return position;
  return -1;
}

class BlockDistributionsProgram : public ProgramTest {};

TEST_F(BlockDistributionsProgram, PerBlockItemOpensItsPlotWindow) {
  ASSERT_EQ(Start(), 0);
  for (int family = 0; family < 8; ++family) {
    EXPECT_TRUE(Window().HasCommand(PlotMenuTargetId(family))) << family;
    EXPECT_TRUE(Window().HasCommand(PlotMenuStripperId(family))) << family;
  }
  for (int id : {18886, 18887}) EXPECT_TRUE(Window().HasCommand(id)) << id;
  gOptions->PlotReactionFlag = 1;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  const int dipole = FirstDipolePosition();
  ASSERT_GT(dipole, 1);

  struct Case { int kind; const char* name; int plots; };
  const Case cases[] = {{kXSpaceKind, "block_x_space", 3}, {kBlockSelectionKind, "block_selection", 6}};
  for (const Case& c : cases) {
    const std::set<TGraph*> before = OpenGraphs();
    Window().TMainWindow::EvPerBlockMenu(kPerBlockPlotMessage, BlockPlotId(c.kind, dipole));
    TGraph* made = nullptr;
    for (TGraph* graph : OpenGraphs())
      if (!before.contains(graph)) made = graph;
    ASSERT_NE(made, nullptr) << c.name << (Channel().Messages().empty() ? "" : Channel().Messages().back().text);
    EXPECT_EQ(made->PlotCount(), c.plots);
    EXPECT_GT(made->Plot(c.plots - 1).Count(), 0) << c.name;
    testing_support::SaveRenderings(*made, c.name);
  }
  // A position beyond the line does nothing.
  const std::set<TGraph*> before = OpenGraphs();
  Window().TMainWindow::EvPerBlockMenu(kPerBlockPlotMessage, BlockPlotId(kXSpaceKind, 493));
  EXPECT_EQ(OpenGraphs(), before);
}

}  // namespace
}  // namespace zefa
