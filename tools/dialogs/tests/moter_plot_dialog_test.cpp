// The ray-tracing results window: files chosen and refused, the counters and
// selections fitted to the files, the field options, the start modes and the
// plots the buttons open.

#include "tools/dialogs/moter_plot_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/spectra/ray_tracing_plot_settings.h"

namespace zefa::ui {
namespace {

// Points of the rays at locations 1 and 2, lines of the two interleaved.
std::string MoterSectionLines(int rays) {
  std::string text;
  // The ray loop is the outer one, so the lines alternate between locations 1, 2, 1, 2. Three rays
  // give six lines, which the reader has to sort into two locations of three rays.
  for (int k = 0; k < rays; ++k)
    for (int location : {1, 2})
      text += "0 " + std::to_string(location) + " " + std::to_string(0.1 * k) + " " + std::to_string(k % 3) +
              " 0.2 -1 " + std::to_string(100 * location) + " 0.5\n";
  return text;
}

// One block line is followed by a line for each point of each ray. Four rays of six points give 24
// such lines, with z running from 0 to 50 in steps of 10.
std::string MoterTraceLines(int rays, int points) {
  std::string text = "!BLOCK 1 2 0 20 60 0 1.5 0.8 \"Q1\"\n";
  for (int ray = 1; ray <= rays; ++ray)
    for (int i = 0; i < points; ++i) {
      const std::string z = std::to_string(10.0 * i);
      text += std::to_string(ray) + " " + z + " 0 " + z + " 0.1 0.2 -0.1 0.3 " + z + " 0 1 0.5 0.2 0.2\n";
    }
  return text;
}

// Each test works in its own folder with default plot settings. The path and settings globals are
// copied in the initialiser list, before the constructor body replaces them, and the destructor
// puts them back.
class MoterPlotWindow : public ::testing::Test {
 protected:
  MoterPlotWindow()
      : savedSections_(gMoterIntersectionFile), savedTraces_(gMoterTraceFile), savedFolder_(gMoterFolder),
        savedSettings_(gMoterPlotSettings) {
    // A bare extension stands for "no file chosen": the dialog opens with that file absent and
    // reports nothing.
    gMoterIntersectionFile = ".motsec";
    gMoterTraceFile = ".motrace";
    gMoterFolder = folder_.Path();
    gMoterPlotSettings = MoterPlotSettings{};
  }
  ~MoterPlotWindow() override {
    // Graph windows outlive the dialog's button handlers, and one left visible would be counted by
    // the next test.
    for (TGraph* graph : testing_support::VisibleWindows<TGraph>()) delete graph;
    gMoterIntersectionFile = savedSections_;
    gMoterTraceFile = savedTraces_;
    gMoterFolder = savedFolder_;
    gMoterPlotSettings = savedSettings_;
  }
  bool Enabled(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  bool Shown(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isVisible(); }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  zefa::testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::string savedSections_, savedTraces_, savedFolder_;
  MoterPlotSettings savedSettings_;
};

TEST_F(MoterPlotWindow, FromTheMenuBothFilesAreAbsent) {
  TMoterPlotDlg dialog(nullptr);
  dialog.show();
  // The cells of an absent file hold a single space, not an empty text.
  for (int id : {kMoterIntersectionName, kMoterLocationCount, kMoterFirstLocationRays, kMoterPointsPerRay,
                 kMoterRayCount, kMoterTraceName})
    EXPECT_EQ(dialog.Text(id), " ") << id;
  for (int id : {kMoterXLocation, kMoterYLocation, kMoterPlotOne, kMoterPlotSix, kMoterViewIntersections,
                 kMoterViewTraces, kMoterFieldPlots, kMoterDebugPlot, kMoterTrajectoryPlots, kMoterRaySelection})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  // Closing the whole program is offered after a start with a results file, not when the window is
  // opened without a start mode.
  EXPECT_FALSE(Shown(dialog, kMoterCloseProgram));
  EXPECT_TRUE(dialog.IsChecked(kMoterFirstXCoordinate));
  EXPECT_TRUE(dialog.IsChecked(kMoterFirstYCoordinate + 2));
  EXPECT_TRUE(dialog.IsChecked(kMoterModify));
  EXPECT_EQ(dialog.Text(kMoterSmoothing), "1");
  EXPECT_EQ(dialog.Text(kMoterCloseProgram), "Close ZEFA++");
  testing_support::ClickControl(dialog, kMoterRunProgram);  // starts nothing, says so
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "The ray-tracing program\nis not available: it is not part of this program.");
  EXPECT_TRUE(testing_support::VisibleWindows<TGraph>().empty());
}

TEST_F(MoterPlotWindow, ChosenFilesFillTheCountersAndFitTheSelections) {
  // Both selections are set beyond what the files below contain, so that loading has to bring them
  // back into range.
  gMoterPlotSettings.xLocation = 5;
  gMoterPlotSettings.raySelection = 7;
  folder_.Write("two.motsec", MoterSectionLines(3));
  folder_.Write("four.motrace", MoterTraceLines(4, 6));
  TMoterPlotDlg dialog(nullptr);
  dialog.show();
  // The file name is queued before the click, since the click opens the file dialog that takes it.
  // The name is completed with the folder in gMoterFolder.
  user_.Dialogs().QueueFileName("two.motsec");
  testing_support::ClickControl(dialog, kMoterIntersectionFileButton);
  ASSERT_TRUE(dialog.IntersectionLoaded());
  EXPECT_EQ(gMoterIntersectionFile, folder_.Path() + "/two.motsec");
  EXPECT_EQ(dialog.Text(kMoterIntersectionName), "two.motsec");
  EXPECT_EQ(dialog.Text(kMoterLocationCount), "2");
  EXPECT_EQ(dialog.Text(kMoterFirstLocationRays), "3");
  // Locations are stored from 0 and shown from 1, so index 1 reads "location 2". The y location
  // was 0 already, fits the file and is left alone.
  EXPECT_EQ(gMoterPlotSettings.xLocation, 1);  // moved to the last location
  EXPECT_EQ(dialog.Text(kMoterXLocation), "location 2");
  EXPECT_EQ(dialog.Text(kMoterYLocation), "location 1");
  EXPECT_TRUE(Enabled(dialog, kMoterPlotSix));

  user_.Dialogs().QueueFileName("four.motrace");
  testing_support::ClickControl(dialog, kMoterTraceFileButton);
  ASSERT_TRUE(dialog.TraceLoaded());
  EXPECT_EQ(dialog.Text(kMoterPointsPerRay), "6");
  EXPECT_EQ(dialog.Text(kMoterRayCount), "4");
  EXPECT_EQ(dialog.Text(kMoterTraceName), "four.motrace");
  // Rays are stored as they are shown, from 1: the selection 7 is cut to the last ray, 4.
  EXPECT_EQ(gMoterPlotSettings.raySelection, 4);
  EXPECT_EQ(dialog.Text(kMoterRaySelection), "ray # 4");
  EXPECT_TRUE(Enabled(dialog, kMoterFieldPlots));
  testing_support::SaveRenderings(dialog, "moter_plot_dialog");

  // The ids of the coordinate buttons run on from the first one, so the offset added to it is the
  // value stored.
  testing_support::ClickControl(dialog, kMoterFirstYCoordinate + 3);
  testing_support::ClickControl(dialog, kMoterFirstXCoordinate + 1);
  EXPECT_EQ(gMoterPlotSettings.yCoordinate, 3);
  EXPECT_EQ(gMoterPlotSettings.xCoordinate, 1);
  testing_support::ClickControl(dialog, kMoterPlotOne);
  testing_support::ClickControl(dialog, kMoterDebugPlot);
  const std::vector<TGraph*> graphs = testing_support::VisibleWindows<TGraph>();
  ASSERT_EQ(graphs.size(), 2u);
  EXPECT_TRUE(dialog.isVisible());  // "Plot [1]" plots and does not close
  // One window holds a single plot and the debug window holds 12. The sum is compared because the
  // order of the windows in the list is not relied on.
  EXPECT_EQ(graphs[0]->PlotCount() + graphs[1]->PlotCount(), 1 + 12);

  // No file name is queued any more, so the file dialog ends as cancelled, and that drops the
  // loaded file instead of keeping it.
  testing_support::ClickControl(dialog, kMoterTraceFileButton);  // cancelled: the trace is absent
  EXPECT_FALSE(dialog.TraceLoaded());
  EXPECT_EQ(dialog.Text(kMoterRayCount), " ");
  EXPECT_FALSE(Enabled(dialog, kMoterFieldPlots));
  testing_support::ClickControl(dialog, kMoterIntersectionFileButton);
  EXPECT_FALSE(dialog.IntersectionLoaded());
  EXPECT_FALSE(Enabled(dialog, kMoterPlotOne));
}

TEST_F(MoterPlotWindow, FieldOptionsLimitTheSmoothingAndFollowTheCheckBox) {
  // The path is set before the dialog is built, so the trace is loaded on opening without a click
  // on the file button.
  gMoterTraceFile = folder_.Write("rays.motrace", MoterTraceLines(2, 4));
  TMoterPlotDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(dialog.TraceLoaded());
  struct Case {
    const char* typed;
    double stored;
  };
  // The stored smoothing is held between 0 and 10 and a text that is no number counts as 0, while
  // the cell keeps what was typed: "25" stays visible but 10 is stored.
  for (const Case& c : {Case{"25", 10}, Case{"-3", 0}, Case{"2.5", 2.5}, Case{"abc", 0}}) {
    testing_support::TypeInto(dialog, kMoterSmoothing, c.typed);
    EXPECT_EQ(gMoterPlotSettings.smoothing, c.stored) << c.typed;
    EXPECT_EQ(dialog.Text(kMoterSmoothing), c.typed);
  }
  testing_support::ClickControl(dialog, kMoterFieldPlots);
  // Drawing the field plots brings the trace data up to date. Changing the modify option must mark
  // it stale again, or the next plots would use data prepared with the old option.
  ASSERT_FALSE(dialog.Traces().Stale());
  testing_support::ClickControl(dialog, kMoterModify);
  EXPECT_FALSE(gMoterPlotSettings.modify);
  EXPECT_FALSE(Enabled(dialog, kMoterSmoothing));
  EXPECT_TRUE(dialog.Traces().Stale());
}

TEST_F(MoterPlotWindow, UnreadableFilesAreReportedAndLeftAbsent) {
  struct Case {
    const char* name;
    const char* contents;  // null: no such file
    const char* caption;
  };
  // A line holds two integers and six real numbers. The second line of "short" stops after one
  // integer, "five" has five of the six reals, and the empty file fails at its first integer.
  const Case sections[] = {{"gone.motsec", nullptr, "Couldn't open file"},
                           {"short.motsec", "0 1 0.1 1 0.2 -1 100 0.5\n7\n", "Wrong file format (integer part)"},
                           {"five.motsec", "0 1 0.1 1 0.2 -1 100\n", "Wrong file format (real part)"},
                           {"empty.motsec", "", "Wrong file format (integer part)"}};
  for (const Case& c : sections) {
    gMoterIntersectionFile = c.contents ? folder_.Write(c.name, c.contents) : folder_.Path() + "/" + c.name;
    // The file is read when the dialog opens, so old messages are cleared before that and the one
    // counted below belongs to this case.
    user_.Channel().Clear();
    TMoterPlotDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.IntersectionLoaded()) << c.name;
    EXPECT_FALSE(Enabled(dialog, kMoterPlotSix)) << c.name;
    EXPECT_EQ(dialog.Text(kMoterLocationCount), " ") << c.name;
    ASSERT_EQ(Messages().size(), 1u) << c.name;
    EXPECT_EQ(Messages()[0].text, c.name);
    EXPECT_EQ(Messages()[0].caption, c.caption);
  }
  // The intersection file goes back to absent, so the single message expected below can come from
  // the trace file alone.
  gMoterIntersectionFile = ".motsec";
  // The file opens and holds no format error, but a comment line yields no ray, which has a
  // caption of its own.
  gMoterTraceFile = folder_.Write("notes.motrace", "! only a comment\n");
  user_.Channel().Clear();
  TMoterPlotDlg dialog(nullptr);
  dialog.show();
  EXPECT_FALSE(dialog.TraceLoaded());
  EXPECT_FALSE(Enabled(dialog, kMoterFieldPlots));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].caption, "No rays in the file!");
}

// A start mode opens its plots together with the dialog, with no button pressed: one window of 6
// plots for intersections, two of 9 and 6 for traces. If the file cannot be read, no plot window
// opens, the close-program button stays hidden and the dialog remains usable.
TEST_F(MoterPlotWindow, StartModesShowTheirPlots) {
  struct Case {
    int mode;
    bool readable;
    std::vector<int> plots;  // plot counts of the windows opened
  };
  const Case cases[] = {{kMoterIntersectionStart, true, {6}},
                        {kMoterTraceStart, true, {9, 6}},
                        {kMoterIntersectionStart, false, {}},
                        {kMoterTraceStart, false, {}}};
  for (const Case& c : cases) {
    const bool sections = c.mode == kMoterIntersectionStart;
    // Both paths are reset in each round, so the file written for one mode is not loaded again
    // under the next.
    gMoterIntersectionFile = ".motsec";
    gMoterTraceFile = ".motrace";
    gMoterPlotSettings = MoterPlotSettings{};
    std::string& path = sections ? gMoterIntersectionFile : gMoterTraceFile;
    path = !c.readable ? folder_.Path() + "/gone.file"
                       : sections ? folder_.Write("start.motsec", MoterSectionLines(2))
                                  : folder_.Write("start.motrace", MoterTraceLines(3, 5));
    TMoterPlotDlg dialog(nullptr, c.mode);
    dialog.show();
    std::vector<int> plots;
    for (TGraph* graph : testing_support::VisibleWindows<TGraph>()) plots.push_back(graph->PlotCount());
    // Sorting from the largest down makes the comparison independent of the order in which the
    // windows are listed.
    std::sort(plots.begin(), plots.end(), std::greater<>());
    EXPECT_EQ(plots, c.plots) << c.mode;
    EXPECT_EQ(Shown(dialog, kMoterCloseProgram), c.readable) << c.mode;
    EXPECT_TRUE(dialog.isVisible());
    if (sections && c.readable) {
      // The file has two locations, and this start selects the last one, index 1, for both axes.
      // Choosing a file by button leaves a y location that fits as it was.
      EXPECT_EQ(gMoterPlotSettings.xLocation, 1);
      EXPECT_EQ(gMoterPlotSettings.yLocation, 1);
      EXPECT_EQ(dialog.Text(kMoterYLocation), "location 2");
    }
    // The windows of this round must be gone before the next one counts its own.
    for (TGraph* graph : testing_support::VisibleWindows<TGraph>()) delete graph;
  }
}

}  // namespace
}  // namespace zefa::ui
