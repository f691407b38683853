// The chart background dialog: a colour chosen and then Cancel keeps the
// program's colour and the flag, OK stores both; a started program's chart
// window offers its background button and opens the calibrations dialog.

#include "app/chart_background_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/tests/program_fixture.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_calibration_dialog.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/plot_window_commands.h"
#include "settings/chart_display_settings.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;

class ChartBackgroundDialogTest : public ProgramTest {};

TEST_F(ChartBackgroundDialogTest, CancelKeepsTheColourOkStoresItAndTheFlag) {
  ASSERT_EQ(Start(), 0);
  const ColourWord before = gChartBackgroundColour;
  const Colour chosen = Rgb(10, 200, 30);
  struct Case {
    int button;
    ColourWord colour;
    int background;
  } cases[] = {{kIdCancel, before, 1}, {kIdOk, chosen, 0}};
  for (const Case& c : cases) {
    int background = 1;
    Dialogs().QueueColour(chosen);
    TTableOfNuclidesOptDlg dialog(&Window(), background);
    dialog.show();
    ClickControl(dialog, 11350);
    ClickControl(dialog, 11351);
    ClickControl(dialog, c.button);
    EXPECT_EQ(gChartBackgroundColour, c.colour) << c.button;
    EXPECT_EQ(background, c.background) << c.button;
  }
  gChartBackgroundColour = before;
  int background = 1;
  TTableOfNuclidesOptDlg dialog(&Window(), background);
  dialog.show();
  testing_support::SaveRenderings(dialog, "chart_background");
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
}

TEST_F(ChartBackgroundDialogTest, ChartWindowOffersBackgroundAndSaysItHasNoCalibrations) {
  std::filesystem::create_directories(ProgramFile("bin/rates"));
  testing::WriteBytes(ProgramFile("bin/rates/VOTH_rate.cs"), "! rates\n50 82 1.5e3\n50 80 2e4\n");
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(Window().Command(26220));
  TGraph* chart = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* graph = qobject_cast<TGraph*>(widget); graph && graph->Mode() == kPlotChart) chart = graph;
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->ToolBox()->IsEnabled(kCmChartBackground));
  // Its axes have no channel calibrations: told so, no dialog with every control disabled.
  const std::size_t messages = Channel().Messages().size();
  chart->Command(kCmCalibrations);
  ASSERT_EQ(Channel().Messages().size(), messages + 1);
  EXPECT_EQ(Channel().Messages().back().caption, "Calibrations");
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<TPlotCalibrationChoiceDlg*>(widget), nullptr);
}

}  // namespace
}  // namespace zefa::ui
