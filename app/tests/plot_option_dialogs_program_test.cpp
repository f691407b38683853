// The plot windows of the running program with their option dialogs: the tool
// buttons that open them are live, and what the dialogs choose reaches every
// plot of the window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/identification_plot_commands.h"
#include "app/plot_dialog_installer.h"
#include "app/tests/program_fixture.h"
#include "numerics/distribution.h"
#include "platform/system/atomic_file_writer.h"
#include "plot/contour.h"
#include "plot/window/contour_dialog.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/plot_window_dialogs.h"
#include "plot/window/tests/graph_fixture.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::FindById;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The tests write bin/rates/VOTH_rate.cs before the start and expect this command to open a chart
// window from it.
constexpr int kVothRatesCommand = 26220;
// ExpectDialogButtonsEnabled looks only at these ids and skips other buttons of a tool box, so a
// dialog button missing here goes unchecked.
constexpr int kDialogButtons[] = {kCmAxisScales, kCmZScale,      kCmDrawingMethod, kCmSigmas, kCmProjection,
                                  kCmIdentification, kCmGammaValue, kCmContour,  kCmLogScale};

// The id must belong to a button below root: the cast result is used without a check, so another
// kind of control crashes the test. The click runs at once, and if it opens a modal dialog, Press
// returns only when that dialog has closed.
void Press(QWidget& root, int id) { qobject_cast<QAbstractButton*>(FindById(root, id))->click(); }

// Plot windows alive at this moment, hidden ones included, since allWidgets lists widgets whether
// they are shown or not. The pointers own nothing and are good only for comparing while the
// windows live.
std::set<TGraph*> Graphs() {
  std::set<TGraph*> graphs;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* graph = qobject_cast<TGraph*>(widget)) graphs.insert(graph);
  return graphs;
}

// The plot window the command made; null when it made none.
TGraph* GraphMadeBy(ui::CommandTarget& target, int id) {
  // Command only tells whether the id was handled, so the new window is found by comparing the
  // sets from before and after it.
  const std::set<TGraph*> before = Graphs();
  EXPECT_TRUE(target.Command(id));
  for (TGraph* graph : Graphs())
    if (!before.contains(graph)) return graph;
  return nullptr;
}

// Every dialog button of the window's tool box is enabled; returns how many it has.
int ExpectDialogButtonsEnabled(const TGraph& graph) {
  // The count lets the caller demand a minimum. Without it a tool box with none of the listed
  // buttons would pass, because the loop would check nothing.
  int present = 0;
  for (const int id : graph.ToolBox()->ButtonIds()) {
    if (std::find(std::begin(kDialogButtons), std::end(kDialogButtons), id) == std::end(kDialogButtons)) continue;
    ++present;
    EXPECT_TRUE(graph.ToolBox()->IsEnabled(id)) << "mode " << graph.Mode() << " button " << id;
  }
  return present;
}

class PlotOptionDialogsProgram : public ProgramTest {};

// One start of the program serves both windows: the chart is checked first and carries the contour
// round trip, then the line is tuned and the identification plot opened.
TEST_F(PlotOptionDialogsProgram, ChartAndIdentificationWindowsOfferTheirDialogsAndKeepAContour) {
  std::filesystem::create_directories(ProgramFile("bin/rates"));
  testing::WriteBytes(ProgramFile("bin/rates/VOTH_rate.cs"), "! rates\n50 82 1.5e3\n50 80 2e4\n49 80 300\n");
  ASSERT_EQ(Start(), 0);
  TGraph* chart = GraphMadeBy(Window(), kVothRatesCommand);
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->Mode(), kPlotChart);
  EXPECT_GE(ExpectDialogButtonsEnabled(*chart), 5);
  testing_support::SaveRenderings(*chart, "chart_window");

  // A contour drawn in the chart, saved, deleted and loaded again.
  gSpectraFolder = Home().Path();
  // The handler is set up before the command, because the command runs the dialog modally and
  // returns only after it has closed. Button 12781 starts the drawing, which ContourEditing
  // confirms below.
  WhenModalShows<ui::TPlotContourDlg>([](ui::TPlotContourDlg& dialog) { Press(dialog, 12781); });
  chart->Command(kCmContour);
  ASSERT_TRUE(chart->ContourEditing());
  chart->EvActivate(true);
  testing_support::Render(*chart);
  TMyPlot& plot = chart->Plot(0);
  const PlotRect& r = plot.InnerDevice();
  // The clicks are fractions of the inner plot rectangle, so they land inside it at whatever size
  // the window gets. With left 100 and right 500, fx 0.9 gives x = 460. The three points do not
  // lie on one line.
  for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.9, 0.2}, {0.5, 0.9}})
    chart->EvLButtonDown(0, {r.left + int(fx * (r.right - r.left)), r.top + int(fy * (r.bottom - r.top))});
  testing_support::Render(*chart);
  // The right click ends the drawing. Its own position adds no point, as the count stays at the
  // three left clicks.
  chart->EvRButtonDown(0, {0, 0});
  ASSERT_NE(plot.GetContour(), nullptr);
  ASSERT_EQ(plot.GetContour()->GetPointCount(), 3);
  // The coordinates are copied out because the dialog below deletes this contour and loads
  // another, so nothing may hold on to the old object.
  std::vector<std::pair<double, double>> drawn;
  for (int i = 0; i < 3; ++i) drawn.emplace_back(plot.GetContour()->GetX(i), plot.GetContour()->GetY(i));

  // The names are queued in the order the dialog will ask for them: first for saving, then for
  // loading. The save gets no extension and the load names the file with one, so the load depends
  // on the save having added .contour.
  Dialogs().QueueFileName("gate");
  Dialogs().QueueFileName("gate.contour");
  WhenModalShows<ui::TPlotContourDlg>([](ui::TPlotContourDlg& dialog) {
    // Saving opens a second modal dialog for comments. Its handler has to be in place before the
    // press of 12784, which does not return until that dialog is closed.
    WhenModalShows<QDialog>([](QDialog& comments) { Press(comments, 1); });
    Press(dialog, 12784);
    Press(dialog, 12782);
    Press(dialog, 12783);
    // Button 2 closes the dialog, and the contour loaded just before stays in the plot, as the
    // checks after the command show.
    Press(dialog, 2);
  });
  chart->Command(kCmContour);
  ASSERT_NE(plot.GetContour(), nullptr);
  ASSERT_EQ(plot.GetContour()->GetPointCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // The tolerance is relative to the drawn value: a coordinate of 50 may come back off by 0.005.
    EXPECT_NEAR(plot.GetContour()->GetX(i), drawn[i].first, 1e-4 * std::fabs(drawn[i].first)) << i;
    EXPECT_NEAR(plot.GetContour()->GetY(i), drawn[i].second, 1e-4 * std::fabs(drawn[i].second)) << i;
  }

  gOptions->PlotReactionFlag = 1;
  // The line is tuned before the identification plot is asked for. If no window appears, the last
  // message of the user channel is printed with the failure to tell why.
  EXPECT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  TGraph* identification = GraphMadeBy(Window(), kCmIdentificationPlotFirst);
  ASSERT_NE(identification, nullptr) << (Channel().Messages().empty() ? "" : Channel().Messages().back().text);
  EXPECT_GE(ExpectDialogButtonsEnabled(*identification), 4);
  testing_support::SaveRenderings(*identification, "identification_window");
}

// A window whose plots answer the dialogs, with the option dialogs installed.
class InstalledPlotDialogs : public ::testing::Test {
 protected:
  // The member is initialised before the body runs, so saved_ holds the dialog table as it was
  // before the installation.
  InstalledPlotDialogs() : saved_(PlotDialogs()) { InstallPlotOptionDialogs(); }
  ~InstalledPlotDialogs() override {
    // Events still waiting are handled while the installed dialogs are in force; only then does
    // the shared table get its earlier content back.
    QApplication::processEvents();
    PlotDialogs() = saved_;
  }
  static std::unique_ptr<TGraph> Window(int mode, int plots) {
    auto window = std::make_unique<TGraph>(nullptr, mode, 0);
    // The unique_ptr owns the window. If closing deleted it as well, it would be destroyed twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->StopProgress();
    window->CreatePlots(plots, false);
    for (int i = 0; i < plots; ++i) testing_support::FillCurvePlot(window->Plot(i));
    window->resize(800, 600);
    window->show();
    return window;
  }

 private:
  PlotWindowDialogs saved_;
};

TEST_F(InstalledPlotDialogs, ExportsOfSeveralPlotsAreEnabledUpToSix) {
  // Six is the last count that keeps the exports and seven the first that loses them; one and two
  // cover the ordinary cases.
  for (const int plots : {1, 2, 6, 7}) {
    auto window = Window(kPlotPointCurves + 6, plots);  // mode 8: statistics and text export
    for (const int id : {kCmSaveText, kCmStatistics})
      EXPECT_EQ(window->ToolBox()->IsEnabled(id), plots <= 6) << plots << " plots, button " << id;
    // The limit concerns the exports only: the log scale button stays enabled even with seven
    // plots.
    EXPECT_TRUE(window->ToolBox()->IsEnabled(kCmLogScale));
  }
}

TEST_F(InstalledPlotDialogs, AWindowOfOnePlotIsNeverAsked) {
  int asked = 0;
  // The capture copies the installed chooser before the assignment replaces it, so the wrapper
  // counts and then passes the call on instead of calling itself. The fixture's destructor takes
  // the wrapper out again.
  PlotDialogs().choosePlot = [&asked, choose = PlotDialogs().choosePlot](TGraph& g, int& plot) {
    return ++asked, choose(g, plot);
  };
  auto window = Window(kPlotGridCurves, 1);
  window->Command(kCmStatistics);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(window->findChildren<TListWin*>().size(), 1);  // the statistics of the only plot
}

TEST_F(InstalledPlotDialogs, TextExportOfFourPlotsWritesThePlotChosen) {
  testing_support::ScriptedUser user;
  testing::TempFolder folder;
  auto window = Window(kPlotGridCurves, 4);
  distribution extra(0, 10, 10);
  // Eleven values, 5 at index 0 up to 15 at index 10.
  for (int i = 0; i <= 10; ++i) extra.SetValue(i, 5 + i);
  distribution* curves[] = {&extra};
  const char* names[] = {"extra"};
  const double weights[] = {1};
  // The windows' plots are filled alike by the fixture. Only the fourth gets this curve, so an
  // export of a wrong plot would differ from the expected text.
  window->Plot(3).AddCurves(1, curves, names, weights);
  const std::string expected = folder / "expected.txt";
  {
    // The expected text comes straight from the plot's own writer, past the dialogs, and is
    // committed before the command runs.
    AtomicFileWriter file(expected);
    window->Plot(3).WriteCurvesText(file.Stream());
    ASSERT_EQ(file.Commit(), FileReplaceResult::kWritten);
  }
  user.Dialogs().QueueFileName(folder / "chosen.txt");
  WhenModalShows<QDialog>([](QDialog& dialog) { Press(dialog, 18735); });  // plot 4, lower middle
  window->Command(kCmSaveText);
  EXPECT_EQ(folder.Read("chosen.txt"), folder.Read("expected.txt"));
  // Two equal files could both lack the curve; finding its name shows that the fourth plot was
  // really written.
  EXPECT_NE(folder.Read("chosen.txt").find("extra"), std::string::npos);
}

TEST_F(InstalledPlotDialogs, LinLogOkGivesTheFirstPlotsFlagsToEveryPlot) {
  auto window = Window(kPlotLinLogDialog, 3);
  WhenModalShows<QDialog>([](QDialog& dialog) {
    Press(dialog, 7903);
    Press(dialog, 7905);
    Press(dialog, 1);
  });
  window->Command(kCmLogScale);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(window->Plot(i).XLog()) << i;
    EXPECT_TRUE(window->Plot(i).YLog()) << i;
  }
  // The second round changes a choice and leaves with button 2 instead of 1, so the flag set by
  // the first round has to survive.
  WhenModalShows<QDialog>([](QDialog& dialog) {
    Press(dialog, 7904);
    Press(dialog, 2);
  });
  window->Command(kCmLogScale);
  EXPECT_TRUE(window->Plot(0).XLog());
}

TEST_F(InstalledPlotDialogs, ZScaleOfTheFirstPlotReachesEveryPlot) {
  auto window = Window(kPlotChart, 2);
  for (int i = 0; i < 2; ++i) testing_support::FillChartPlot(window->Plot(i));
  // The second plot starts with a different step. Without that, the comparison of linearStep at
  // the end would pass on equal defaults even if nothing was copied.
  window->Plot(1).GetZScale().linearStep = 7;
  WhenModalShows<QDialog>([](QDialog& dialog) {
    TypeInto(dialog, 12063, "0.01");
    auto* steps = qobject_cast<QComboBox*>(FindById(dialog, 12064));
    // Entry 7 of the list stands for 2 decades per level, the value checked in both plots below.
    steps->setCurrentIndex(7);
    Press(dialog, 1);
  });
  window->Command(kCmZScale);
  const ZScale& first = window->Plot(0).GetZScale();
  const ZScale& second = window->Plot(1).GetZScale();
  EXPECT_EQ(first.logMin, 0.01);
  EXPECT_EQ(first.decadesPerLevel, 2);
  EXPECT_EQ(second.logMin, first.logMin);
  EXPECT_EQ(second.decadesPerLevel, first.decadesPerLevel);
  EXPECT_EQ(second.linearMin, first.linearMin);
  EXPECT_EQ(second.linearStep, first.linearStep);
}

TEST_F(InstalledPlotDialogs, DrawingMethodThicknessReachesEveryPlotAndLaterOnes) {
  // OK also changes the thickness for later plots, which is global; the scoped value puts the old
  // one back after the test.
  ScopedValue<int> thickness(gPlotLineThickness, 2);
  auto window = Window(kPlotGridCurves, 2);
  // The first plot has 4 while the global value is 2, so the text 4 in the dialog proves that it
  // starts from the plot.
  window->Plot(0).SetLineThickness(4);
  WhenModalShows<QDialog>([](QDialog& dialog) {
    auto* list = qobject_cast<QComboBox*>(FindById(dialog, 15213));
    EXPECT_EQ(list->currentText(), "4");
    list->setCurrentIndex(8);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. Index 8 is thickness 9.
    emit list->activated(8);
    Press(dialog, 1);
  });
  window->Command(kCmDrawingMethod);
  EXPECT_EQ(window->Plot(0).LineThickness(), 9);
  EXPECT_EQ(window->Plot(1).LineThickness(), 9);
  // A plot made after the dialog takes the new thickness without being asked for it.
  window->CreatePlots(1, false);
  EXPECT_EQ(window->Plot(0).LineThickness(), 9);
}

}  // namespace
}  // namespace zefa
