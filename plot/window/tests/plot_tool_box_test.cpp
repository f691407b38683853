/*
 * Checks the tool box of the plot windows at two levels. The ToolButtonsOfMode tests compare the
 * pure list of button specs for a mode, ids, order and start state, without building a window. The
 * TGraphTool tests build a TGraph, change it through its own methods and then ask its ToolBox for
 * the state of single buttons by id. Dialog hooks come from the shared PlotDialogs table, where a
 * null entry means that the dialog is not available.
 */
#include "plot/window/plot_tool_box.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "plot/window/graph_window.h"
#include "plot/window/tests/graph_fixture.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

std::vector<int> Ids(const std::vector<ToolButtonSpec>& buttons) {
  std::vector<int> ids;
  for (const ToolButtonSpec& b : buttons) ids.push_back(b.id);
  return ids;
}

TEST(ToolButtonsOfMode, ButtonsInOrderByMode) {
  const struct {
    int mode;
    std::vector<int> ids;
  } cases[] = {
      {1, {12030, 12037, 12034, 12057, 12041, 12031, 12056, 12042, 12046, 12065, 12755, 12075, 12076, 12048}},
      {25, {12030, 12037, 12057, 12041, 12031, 12046, 12036, 12047, 12069, 12070, 12059, 12072, 12061, 12755, 12075,
            12076, 12048}},
      {6, {12030, 12037, 12034, 12057, 12041, 12035, 12036, 12067, 12061, 12068, 12755, 12075, 12076, 12048}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(ToolButtonsOfMode(c.mode, false)), c.ids) << c.mode;
  const std::vector<int> mc = Ids(ToolButtonsOfMode(28, false));
  // Stops the test before mc.size() - 2 could wrap around on a list with fewer than two entries.
  ASSERT_GE(mc.size(), 2u);
  EXPECT_EQ(mc[mc.size() - 2], 12048);
  EXPECT_EQ(mc.back(), 12036);
}

TEST(ToolButtonsOfMode, ButtonsCreatedDisabled) {
  for (const ToolButtonSpec& b : ToolButtonsOfMode(25, false)) EXPECT_EQ(b.enabled, b.id != 12072) << b.id;
  for (const int mode : {20, 28}) {
    for (const ToolButtonSpec& b : ToolButtonsOfMode(mode, false)) {
      // The state of 12071 depends on the mode: enabled in 20, disabled in 28. Other buttons of
      // these modes are not compared.
      if (b.id != 12071) continue;
      EXPECT_EQ(b.enabled, mode == 20);
    }
  }
}

TEST(TGraphTool, BackgroundButtonWaitsForTheBuilderAndItsDialog) {
  testing_support::AcceptingPlotDialogs dialogs;
  TGraph chart(nullptr, kPlotChart, 0);
  ASSERT_NE(chart.ToolBox(), nullptr);
  EXPECT_FALSE(chart.ToolBox()->IsEnabled(12072));
  chart.EnableBackgroundTool();
  EXPECT_TRUE(chart.ToolBox()->IsEnabled(12072));

  // The same EnableBackgroundTool call now has no dialog to open, so 12072 stays disabled; 12059
  // shows that the rest of the box is not affected.
  PlotDialogs().chartBackground = nullptr;
  TGraph withoutDialog(nullptr, kPlotChart, 0);
  withoutDialog.EnableBackgroundTool();
  EXPECT_FALSE(withoutDialog.ToolBox()->IsEnabled(12072));
  EXPECT_TRUE(withoutDialog.ToolBox()->IsEnabled(12059));
}

TEST(TGraphTool, MoreThanSixPlotsDisableTheExports) {
  testing_support::AcceptingPlotDialogs dialogs;
  TGraph window(nullptr, 1, 0);
  TGraphTool& tools = *window.ToolBox();
  window.CreatePlots(7, false);
  for (const int id : {12046, 12057, 12065}) EXPECT_FALSE(tools.IsEnabled(id)) << id;
  // Six is the upper limit that still allows exports, and creating plots again must re-enable what
  // the seven plots disabled.
  EXPECT_EQ(window.CreatePlots(6, false), 6);
  EXPECT_EQ(window.PlotCount(), 6);
  for (const int id : {12046, 12057, 12065}) EXPECT_TRUE(tools.IsEnabled(id)) << id;

  PlotDialogs().choosePlot = nullptr;  // several plots need the choice to export
  window.CreatePlots(2, false);
  EXPECT_FALSE(tools.IsEnabled(12046));
  EXPECT_FALSE(tools.IsEnabled(12065));
  EXPECT_TRUE(tools.IsEnabled(12057));
  // With a single plot there is nothing to choose, so 12046 comes back although choosePlot is
  // still null.
  window.CreatePlots(1, false);
  EXPECT_TRUE(tools.IsEnabled(12046));
}

TEST(TGraphTool, EveryButtonShowsItsImage) {
  for (const int mode : {1, 2, 3, 6, 20, 25, 28}) {
    TGraph window(nullptr, mode, 0);
    for (const int id : window.ToolBox()->ButtonIds()) {
      auto* button = qobject_cast<QToolButton*>(testing_support::FindById(*window.ToolBox(), id));
      ASSERT_NE(button, nullptr) << id;
      EXPECT_FALSE(button->icon().isNull()) << id;
    }
  }
}

TEST(TGraphTool, PressForwardsTheCommandToTheWindow) {
  TGraph window(nullptr, 1, 0);
  window.CreatePlots(2, false);
  window.ToolBox()->ForwardCommand(12042);
  // The command must reach both plots of the window, not just the first.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(window.Plot(i).LegendMode(), kLegendNone);
  window.ToolBox()->ForwardCommand(12751);  // listed, without a response
}

}  // namespace
}  // namespace zefa
