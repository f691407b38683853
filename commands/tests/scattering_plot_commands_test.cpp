// The angular straggling and Rutherford scattering plot of the default
// experiment's target, and its message for a target of no thickness.

#include "commands/scattering_plot_commands.h"

#include <gtest/gtest.h>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "foundation/constants.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class ScatteringPlotProgram : public ProgramTest {};

TEST_F(ScatteringPlotProgram, FourPlotsOrTheStatusMessage) {
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(Window().HasCommand(22910));
  std::unique_ptr<TGraph> graph(CmRutherfordScatteringPlot(nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 4);
  EXPECT_EQ(graph->Plot(0).Count(), 3);  // beryllium, straggling, total
  EXPECT_EQ(graph->Plot(3).Count(), 1);
  EXPECT_TRUE(graph->Plot(0).XLog());
  EXPECT_FALSE(graph->Plot(1).XLog());
  testing_support::SaveRenderings(*graph, "rutherford_scattering");

  gTargetBlock->Material().SetThickness(0, kMgPerCm2);
  const std::size_t messages = Channel().Messages().size();
  EXPECT_EQ(CmRutherfordScatteringPlot(nullptr), nullptr);
  ASSERT_EQ(Channel().Messages().size(), messages + 1);
  EXPECT_EQ(Channel().Messages().back().text, "Zero thickness target!");
  EXPECT_EQ(Channel().Messages().back().caption, "Check settings!");
}

}  // namespace
}  // namespace zefa
