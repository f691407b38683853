// The four energy-loss comparison plots of the running program: bound and
// enabled, one window per accepted request dialog with the curves of its
// kind, nothing after Cancel.

#include "commands/energy_loss_plot_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "commands/plot_request_dialogs.h"
#include "plot/window/graph_window.h"
#include "settings/point_count.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// Runs each energy-loss plot command with its request dialog accepted, then the range plot once
// more with the dialog cancelled. A table gives each command its dialog type, title fragment and
// largest curve count, and the command returns the window to be checked.
class EnergyLossPlotProgram : public ProgramTest {};

template <typename Dialog>
void AnswerRequest(int answer) {
  // Must be called just before the command, since it only arms the click for the next dialog of
  // this type.
  testing_support::WhenModalShows<Dialog>([answer](Dialog& d) { testing_support::ClickControl(d, answer); });
}

TEST_F(EnergyLossPlotProgram, EachCommandShowsItsCurvesAfterTheRequest) {
  ASSERT_EQ(Start(), 0);
  gDefaultBinCount = 64;
  struct Case {
    int id;
    bool angular;
    int curves;
    const char* title;
    const char* render;
  };
  // The angular flag picks the dialog type to answer; a wrong flag would arm a handler for a
  // dialog that does not appear.
  const Case cases[] = {
      {kCmRangePlot, false, 9, "range in", "range_plot"},
      {kCmStoppingPowerPlot, false, 6, "energy loss (dE/dX) in", "stopping_power_plot"},
      {kCmEquilibriumThicknessPlot, false, 2, "Plot of equilibrium thickness of", "equilibrium_thickness_plot"},
      {kCmAngularStragglingPlot, true, 3, "angular (PLANE) straggling in", "angular_straggling_plot"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(App().Frame()->IsCommandEnabled(c.id)) << c.id;
    if (c.angular)
      AnswerRequest<ui::TAngStrPlotDlg>(kIdOk);
    else
      AnswerRequest<ui::TURangePlotDlg>(kIdOk);
    // The window is created without a parent and owned here, so it is deleted at the end of each
    // pass.
    std::unique_ptr<TGraph> graph(CmEnergyLossPlot(c.id, nullptr));
    ASSERT_NE(graph, nullptr) << c.id;
    ASSERT_EQ(graph->PlotCount(), 1);
    EXPECT_NE(graph->Title().find(c.title), std::string::npos) << graph->Title();
    // The table gives an upper limit, not an exact count: the range plot may show from 1 to 9
    // curves.
    EXPECT_LE(graph->Plot(0).Count(), c.curves) << c.id;
    EXPECT_GT(graph->Plot(0).Count(), 0) << c.id;
    testing_support::SaveRenderings(*graph, c.render);
  }
  AnswerRequest<ui::TURangePlotDlg>(kIdCancel);
  // Cancel gives a null pointer, so there is no window to delete.
  EXPECT_EQ(CmEnergyLossPlot(kCmRangePlot, nullptr), nullptr);
}

}  // namespace
}  // namespace zefa
