/*
 * Drives a plot window by commands, mouse handlers and real key events, then reads its state back:
 * text sizes, titles, progress, Escape, closing, place among other windows, zooming and scales.
 * The window works through program globals such as the abort flag, the run mode, the main window
 * target and the text size limit, which the tests hold in scoped values. Mouse tests render the
 * window before they take plot rectangles in device pixels and aim clicks at them. Where the
 * window posts its work or depends on activation, the tests run the event loop before they check
 * the result.
 */
#include "plot/window/graph_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QTest>
#include <cmath>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/escape_poll.h"
#include "foundation/scoped_value.h"
#include "platform/ui/calculation_input_filter.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/tests/graph_fixture.h"
#include "settings/global_objects.h"
#include "views/push_buttons.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing_support::MakeGraph;

TEST(GraphTextMetrics, FollowTheClientAndTheLimit) {
  const struct {
    int w, h;
    bool printing;
    int max;
    GraphTextMetrics expected;
  } cases[] = {
      {800, 600, false, 35, {35, 2}},
      {400, 300, false, 35, {20, 2}},
      {100, 60, false, 35, {5, 1}},
      {2500, 2000, true, 70, {70, 2}},
      {1000, 800, true, 70, {40, 2}},
  };
  // The screen cases fit a twentieth of the client width, cut at the limit: 400 gives 20, 100
  // gives 5, and 800 would give 40 but stops at 35. The gap between lines is 2 and drops to 1 for
  // the smallest text.
  for (const auto& c : cases) {
    const GraphTextMetrics m = ComputeGraphTextMetrics(c.w, c.h, c.printing, c.max);
    EXPECT_EQ(m.textSize, c.expected.textSize) << c.w;
    EXPECT_EQ(m.lineGap, c.expected.lineGap) << c.w;
  }
  GraphFonts fonts;
  SetGraphFontHeights(fonts, 35, false);
  // The heights fit a half, five quarters and three quarters of 35, rounded down: 17.5 to 17,
  // 43.75 to 43 and 26.25 to 26. With the flag set all three come out smaller.
  EXPECT_EQ((std::array{fonts.small.height, fonts.title.height, fonts.note.height}), (std::array{17, 43, 26}));
  SetGraphFontHeights(fonts, 35, true);
  EXPECT_EQ((std::array{fonts.small.height, fonts.title.height, fonts.note.height}), (std::array{13, 35, 21}));
}

TEST(TGraph, TitleNotesAndYieldBlock) {
  TGraph window(nullptr, 1, 0);
  EXPECT_EQ(window.windowTitle(), "Plot");
  window.SetTitle("Yield of $132$Sn");
  // A null title leaves the old one in place. Title() keeps the dollar signs that mark the raised
  // mass number, while the caption of the window drops them.
  window.SetTitle(nullptr);
  EXPECT_EQ(window.Title(), "Yield of $132$Sn");
  EXPECT_EQ(window.windowTitle(), "Yield of 132Sn");
  window.SetNote("two", 2);
  // Notes have the places 0 to 2. A write outside them is ignored, and a place that is outside or
  // was never set reads as null.
  window.SetNote("ignored", 3);
  window.SetNote("ignored", -1);
  EXPECT_EQ(window.GetNote(0), nullptr);
  EXPECT_STREQ(window.GetNote(2), "two");
  EXPECT_EQ(window.GetNote(3), nullptr);
}

TEST(TGraph, ProgressOnlyWhileRunning) {
  TGraph window(nullptr, 1, 0);
  window.SetProgress(40);
  EXPECT_EQ(window.ProgressValue(), 0);
  window.StartProgress();
  EXPECT_TRUE(window.Busy());
  // Values above 100 are cut to 100, and before StartProgress a value is dropped altogether.
  window.SetProgress(140);
  EXPECT_EQ(window.ProgressValue(), 100);
  window.StopProgress();
  EXPECT_FALSE(window.Busy());
}

TEST(TGraph, EscapeKeyReachesTheWindowDuringARun) {
  ScopedValue<uint8_t> abort(gAbortCalculation, 0);
  auto window = MakeGraph(1, "Batch");
  {
    ScopedValue<int> run(gRunMode, 1);
    ui::CalculationScope calculation;
    // The key travels through Qt's event delivery here, unlike the next test, which calls the
    // handler directly. The calculation scope must be alive at this moment, since the test is
    // about a key pressed during a run.
    QTest::keyClick(window.get(), Qt::Key_Escape);
  }
  EXPECT_EQ(gAbortCalculation, 1);
  // In a run Escape raises the abort flag and leaves the window open, although the same key closes
  // a curve window at rest.
  EXPECT_TRUE(window->isVisible());
}

TEST(TGraph, EscapeAbortsARunClosesOrIsIgnored) {
  ScopedValue<uint8_t> abort(gAbortCalculation, 0);
  {
    ScopedValue<int> run(gRunMode, 1);
    auto window = MakeGraph(1, "Scan");
    window->CmEscape();
    EXPECT_EQ(gAbortCalculation, 1);
    EXPECT_TRUE(window->isVisible());
  }
  // Cleared by hand so that the last check shows that Escape outside a run does not touch the
  // flag.
  gAbortCalculation = 0;
  for (const int mode : {1, 20, 26, 30}) {
    auto window = MakeGraph(mode, "Plot");
    // The command counts as handled even in modes 20, 26 and 30, where the window ignores it and
    // stays open. Of the four modes only mode 1 closes.
    EXPECT_TRUE(window->Command(kCmPlotEscape));
    EXPECT_EQ(window->isVisible(), mode != 1 ? true : false) << mode;
  }
  EXPECT_EQ(gAbortCalculation, 0);
}

// Records the commands it is sent.
class CommandSink : public QWidget, public ui::CommandTarget {
 public:
  // Only these five commands are recorded, in order of arrival, so an empty list means that none
  // of the five came. The id is captured by value because the loop variable is gone when a handler
  // runs.
  CommandSink() {
    for (const int id : {kCmRefreshSetupAndMenus, kCmRefreshIsoTable, kCmPlotWindowClosing,
                         kCmClearCalculations, kCmRefreshSetupPanel})
      OnCommand(id, [this, id] { received.push_back(id); });
  }
  std::vector<int> received;
};

TEST(TGraph, ClosingTellsTheOwnerOrTheMainWindow) {
  CommandSink main;
  ScopedValue<ui::CommandTarget*> mainTarget(ui::gMainWindowTarget, &main);
  auto window = MakeGraph(1, "Plot");
  window->close();
  // Without an owner the main window gets both refresh commands, in this order.
  EXPECT_EQ(main.received, (std::vector<int>{kCmRefreshSetupAndMenus, kCmRefreshIsoTable}));

  CommandSink owner;
  // Cleared so that the last check shows that a window with an owner tells the owner alone.
  main.received.clear();
  auto* owned = new TGraph(&owner, 1, 0);
  owned->show();
  EXPECT_TRUE(owned->close());
  EXPECT_EQ(owner.received, (std::vector<int>{kCmPlotWindowClosing}));
  EXPECT_TRUE(main.received.empty());
}

TEST(TGraph, APlotComesUpActiveAndAboveTheMainWindow) {
  CommandSink main;
  ScopedValue<ui::CommandTarget*> mainTarget(ui::gMainWindowTarget, &main);
  main.setWindowFlag(Qt::Window);
  main.show();
  main.activateWindow();
  QApplication::processEvents();
  // The main window has to be active first, or the later check would not show that the plot took
  // the activation over.
  ASSERT_EQ(QApplication::activeWindow(), &main);

  auto window = MakeGraph(1, "Plot");  // opened without an owner, as from a dialog
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), window.get());
  ASSERT_NE(window->windowHandle(), nullptr);
  // The transient parent tells the window system which window the plot belongs above. The plot
  // finds the main window through the global target, as it was given no owner.
  EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
  window->close();
}

// Whether a modal dialog blocks the window's input, as the window is told.
class BlockWatch : public QObject {
 public:
  bool blocked = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked = true;
    if (event->type() == QEvent::WindowUnblocked) blocked = false;
    // Returning false lets the event go on to the plot, so the watch only listens. Qt sends the
    // blocked event to a window when a modal dialog shuts off its input.
    return false;
  }
};

TEST(TGraph, APlotOpenedFromAModalDialogComesUpAboveItAndOutlivesIt) {
  CommandSink main;
  ScopedValue<ui::CommandTarget*> mainTarget(ui::gMainWindowTarget, &main);
  main.setWindowFlag(Qt::Window);
  main.show();
  QApplication::processEvents();
  // A dialog's plot button opens its plot without an owner; a command the
  // dialog sends to the main window opens it with the main window as owner.
  for (const bool ownedByMain : {false, true}) {
    SCOPED_TRACE(ownedByMain);
    // Becomes null by itself if the plot is destroyed, which is how the test notices a plot that
    // dies with its dialog.
    QPointer<TGraph> plot;
    BlockWatch watch;
    auto* dialog = new QDialog(&main);
    // Queued before exec, so the plot is made while the dialog is modal and its event loop is
    // running.
    QTimer::singleShot(0, [&] {
      plot = new TGraph(ownedByMain ? &main : nullptr, 1, 0);
      // Installed before the plot is shown, so that a block that arrives with the showing is seen.
      plot->installEventFilter(&watch);
      plot->show();
      QApplication::processEvents();
      ASSERT_NE(plot->windowHandle(), nullptr);
      // While the dialog is open the plot belongs above the dialog, even when its owner is the
      // main window.
      EXPECT_EQ(plot->windowHandle()->transientParent(), dialog->windowHandle());
      EXPECT_EQ(QApplication::activeWindow(), plot.data());
      EXPECT_FALSE(watch.blocked) << "the dialog blocks the plot";
      dialog->done(0);
    });
    dialog->exec();
    // The plot must survive this, and after the events have run its transient parent must be the
    // main window again instead of the deleted dialog.
    delete dialog;
    QApplication::processEvents();
    ASSERT_FALSE(plot.isNull());
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->windowHandle()->transientParent(), main.windowHandle());
    plot->removeEventFilter(&watch);
    plot->close();
    QApplication::processEvents();
  }
}

TEST(TGraph, OptimumMaterialsGoToTargetAndStripper) {
  CommandSink main;
  ScopedValue<ui::CommandTarget*> mainTarget(ui::gMainWindowTarget, &main);
  BLOCK_Cible target("Target", 4, nullptr);
  BLOCK_Stripper stripper("Stripper", 6, &target);
  // Declared after the blocks, so the globals get their old values back before the blocks are
  // destroyed.
  ScopedValue<BLOCK_Cible*> targetBlock(gTargetBlock, &target);
  ScopedValue<BLOCK_Stripper*> stripperBlock(gStripperBlock, &stripper);
  TGraph curves(nullptr, 1, 0);
  curves.SetOptimumMaterials(Compound(13), Compound(79));
  // A curve window ignores the command even though it holds optimum materials. The target keeps Z
  // 4 after the events have run.
  curves.Command(kCmOptimumToConfig);
  TGraph optimum(nullptr, kPlotPointCurves, 0);
  optimum.SetOptimumMaterials(Compound(13), Compound(79));
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(target.Material().GetMeanZ(), 4);
  optimum.Command(kCmOptimumToConfig);
  // The command only posts the change. The materials are set and the main window is told once the
  // event loop runs, first to clear the calculations and then to refresh the panel.
  EXPECT_TRUE(main.received.empty());
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(target.Material().GetMeanZ(), 13);
  EXPECT_DOUBLE_EQ(stripper.Material().GetMeanZ(), 79);
  EXPECT_EQ(main.received, (std::vector<int>{kCmClearCalculations, kCmRefreshSetupPanel}));
}

TEST(TGraph, UnsavedPeaksAskBeforeClosing) {
  testing_support::ScriptedUser user;
  auto window = MakeGraph(kPlotPeaks, "Peaks");
  window->Plot(0).MarkPeaksModified();
  // The question is asked inside close(), so the answer has to be waiting before the call. Cancel
  // keeps the window open, No lets it close.
  user.Channel().QueueAnswer(kIdCancel);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  EXPECT_EQ(user.Channel().Messages()[0].text, "Save changes in file?");
  user.Channel().QueueAnswer(kIdNo);
  EXPECT_TRUE(window->close());
}

TEST(TGraph, TextSizeStaysWithinItsLimits) {
  // The text commands change this program-wide limit, which stays between 10 and 70. From 35, ten
  // presses must reach the top, and twenty must come down the whole range of 60.
  ScopedValue<int> limit(gPlotTextMaxSize, 35);
  auto window = MakeGraph(1, "Plot");
  for (int i = 0; i < 10; ++i) window->Command(kCmLargerText);
  EXPECT_EQ(gPlotTextMaxSize, 70);
  EXPECT_EQ(window->TextSize(), 70);
  for (int i = 0; i < 20; ++i) window->Command(kCmSmallerText);
  EXPECT_EQ(gPlotTextMaxSize, 10);
  EXPECT_EQ(window->TextSize(), 10);
}

TEST(TGraph, ThreeLegendPressesRestoreEveryPlot) {
  TGraph window(nullptr, 1, 0);
  window.CreatePlots(2, false);
  const int first = window.Plot(0).LegendMode();
  // The legend modes form a cycle of three, and one press moves every plot. Plot 1 is compared
  // with the mode plot 0 began with, so both must also start alike.
  for (int i = 0; i < 3; ++i) window.Command(kCmLegend);
  EXPECT_EQ(window.Plot(0).LegendMode(), first);
  EXPECT_EQ(window.Plot(1).LegendMode(), first);
}

// A shown, painted and activated curve window.
std::unique_ptr<TGraph> ActiveCurveWindow() {
  auto window = MakeGraph(1, "Zoom");
  testing_support::Render(*window);
  // The handler is called directly, so the window counts as just activated whatever the desktop
  // does. The next press is then the first click after activation.
  window->EvActivate(true);
  return window;
}

TEST(TGraphMouse, FirstClickAfterActivationNeverZooms) {
  auto window = ActiveCurveWindow();
  const PlotRect inner = window->Plot(0).InnerDevice();
  ASSERT_GT(inner.right - inner.left, 100);
  const ui::Point inside{(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2};
  // The first press only brings the countdown to 1. The second starts a zoom, and ZoomPlot gives
  // the index of its plot, with -1 for none.
  window->EvLButtonDown(ui::kMkLButton, inside);
  EXPECT_EQ(window->ZoomPlot(), -1);
  EXPECT_FALSE(window->Dragging());
  EXPECT_EQ(window->ClickCountdown(), 1);
  window->EvLButtonDown(ui::kMkLButton, inside);
  EXPECT_EQ(window->ZoomPlot(), 0);
  // Ends the drag, so that the -1 after deactivation comes from a press that was refused.
  window->EvLButtonUp(0, inside);

  window->EvActivate(false);
  window->EvLButtonDown(ui::kMkLButton, inside);
  EXPECT_EQ(window->ZoomPlot(), -1);
}

TEST(TGraphMouse, TheCursorLeavingAPlotRepaintsTheWholeWindow) {
  auto window = ActiveCurveWindow();
  testing_support::Render(*window);
  const PlotRect inner = window->Plot(0).InnerDevice();
  window->EvMouseMove(0, {(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2});
  EXPECT_TRUE(window->PlotsOnly());  // the readout alone
  // The pointer was over the plot and now leaves it, so the readout box must be erased by a full
  // repaint. The next move begins and ends outside, so the flag goes back to plots only.
  window->EvMouseMove(0, {1, 1});
  EXPECT_FALSE(window->PlotsOnly());  // its box erased with the rest
  window->EvMouseMove(0, {2, 2});
  EXPECT_TRUE(window->PlotsOnly());
}

TEST(TGraphMouse, DragUpLeftGivesANormalizedRectangleInTheInnerArea) {
  auto window = ActiveCurveWindow();
  // The moves use up the countdown that follows activation. Without them the press below would be
  // taken as the first click and start no zoom.
  window->EvMouseMove(0, {1, 1});
  window->EvMouseMove(0, {1, 1});
  window->EvMouseMove(0, {1, 1});
  // Kept as a copy, because releasing the button replaces the plot's own device rectangle with the
  // selected one.
  const PlotRect inner = window->Plot(0).InnerDevice();
  const ui::Point start{inner.right - 20, inner.bottom - 20};
  window->EvLButtonDown(ui::kMkLButton, start);
  ASSERT_EQ(window->ZoomPlot(), 0);
  // The pointer goes beyond the upper left corner and the band is cut at the inner area. With an
  // inner area from (100, 50) to (500, 400) the drag runs from (480, 380) to (50, 0), and the
  // result is left 100, top 50, right 480, bottom 380.
  window->EvMouseMove(ui::kMkLButton, {inner.left - 50, inner.top - 50});
  EXPECT_TRUE(window->BandShown());
  EXPECT_EQ(window->Corner(), (ui::Point{inner.left, inner.top}));
  window->EvLButtonUp(0, {inner.left - 50, inner.top - 50});
  EXPECT_FALSE(window->BandShown());
  EXPECT_TRUE(window->Plot(0).ZoomPending());
  EXPECT_EQ(window->Plot(0).InnerDevice(), (PlotRect{inner.left, inner.top, start.x, start.y}));
  EXPECT_EQ(window->ZoomPlot(), -1);
}

TEST(TGraphMouse, ThresholdClickRaisesTheThresholdAndNeverZooms) {
  auto window = MakeGraph(kPlotChart, "Chart");
  testing_support::Render(*window);
  window->EvActivate(true);
  TMyPlot& plot = window->Plot(0);
  const PlotRect raise = plot.RaiseButtonDevice();
  // An empty rectangle would mean that the button is not shown, and the click below would miss it.
  ASSERT_LT(raise.left, raise.right) << "the colour legend shows its threshold buttons";
  ASSERT_LT(raise.top, raise.bottom);
  const double before = plot.GetZScale().logMin;
  window->EvLButtonDown(ui::kMkLButton, {(raise.left + raise.right) / 2, (raise.top + raise.bottom) / 2});
  // Despite its name logMin holds the threshold itself and not its logarithm, so one level
  // multiplies it. At half a decade per level 0.001 becomes about 0.00316.
  EXPECT_DOUBLE_EQ(plot.GetZScale().logMin, before * std::pow(10.0, plot.GetZScale().decadesPerLevel));
  EXPECT_EQ(window->ZoomPlot(), -1);
  // The click on the button is not counted as the first click after activation, which would have
  // left 1.
  EXPECT_EQ(window->ClickCountdown(), 4);
}

TEST(TGraphMouse, RightClickRestoresEveryPlot) {
  TGraph window(nullptr, 1, 0);
  window.CreatePlots(2, false);
  for (int i = 0; i < 2; ++i) {
    testing_support::FillCurvePlot(window.Plot(i));
    window.Plot(i).SetLayout(i * 500, 1000, i * 500 + 450, 0, 0, 0, 10, 0, 100, false, true, false);
  }
  window.resize(800, 600);
  testing_support::Render(window);
  for (int i = 0; i < 2; ++i) {
    const PlotRect inner = window.Plot(i).Inner();
    // In these logical coordinates y grows upwards, so top is the larger value. Taking 100 from it
    // and adding 100 to bottom shrinks the area on all sides.
    window.Plot(i).ApplyZoom({inner.left + 100, inner.top - 100, inner.right - 100, inner.bottom + 100});
    EXPECT_TRUE(window.Plot(i).Zoomed()) << i;
  }
  // One right click, wherever the plots lie, takes both back to their home ranges.
  window.EvRButtonDown(ui::kMkRButton, {5, 5});
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(window.Plot(i).Zoomed()) << i;
    EXPECT_DOUBLE_EQ(window.Plot(i).Scale().XRight(), window.Plot(i).HomeX().high);
  }
}

TEST(TGraph, LinLogDialogOfModeEightSetsEveryPlotOrNothing) {
  testing_support::AcceptingPlotDialogs dialogs;
  bool answer = false;
  PlotDialogs().linLog = [&answer](TGraph&, bool& xLog, bool& yLog) { return xLog = yLog = true, answer; };
  TGraph window(nullptr, kPlotLinLogDialog, 0);
  window.CreatePlots(2, false);
  for (int i = 0; i < 2; ++i) {
    testing_support::FillCurvePlot(window.Plot(i));
    // Both axes start at 1, because a logarithmic axis needs a lower end above 0.
    window.Plot(i).SetLayout(i * 500, 1000, i * 500 + 450, 0, 0, 1, 10, 1, 100, false, false, false);
  }
  window.Command(kCmLogScale);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(window.Plot(i).XLog() || window.Plot(i).YLog()) << i;
  answer = true;
  window.Command(kCmLogScale);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(window.Plot(i).XLog() && window.Plot(i).YLog()) << i;
    // The home range stays in data units on a logarithmic axis: 100, not its logarithm 2.
    EXPECT_DOUBLE_EQ(window.Plot(i).HomeY().high, 100) << i;
  }
}

TEST(TGraph, HiddenWindowIsInert) {
  // Set before the window is made, since the constructor already decides that there is no tool
  // box.
  ScopedValue<bool> hidden(gHiddenPlots, true);
  CommandSink main;
  ScopedValue<ui::CommandTarget*> mainTarget(ui::gMainWindowTarget, &main);
  TGraph window(nullptr, 1, 0);
  // The window lives on the stack, and Qt must not delete it on closing.
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(window.ToolBox(), nullptr);
  window.StartProgress();
  EXPECT_FALSE(window.Busy());
  window.CreatePlots(2, false);
  EXPECT_EQ(window.PlotButton(0), nullptr);
  window.EvActivate(true);
  window.EvLButtonDown(ui::kMkLButton, {300, 300});
  // The press is not counted, while in a shown window it would bring the countdown to 1.
  EXPECT_EQ(window.ClickCountdown(), 4);
  EXPECT_TRUE(window.CanClose());
  EXPECT_TRUE(main.received.empty());
}

TEST(TGraphMouse, DoubleClickEditsTheSelectedPeak) {
  testing_support::AcceptingPlotDialogs dialogs;
  int edited = -1;
  // Records the peak that is edited by its mean x and accepts the edit. The peak with index 1 has
  // its mean at 5.
  PlotDialogs().editPeak = [&edited](TGraph&, PlotPeak& peak) { return edited = static_cast<int>(peak.xMean), true; };
  auto window = MakeGraph(kPlotPeaks, "Peaks");
  testing_support::Render(*window);
  TMyPlot& plot = window->Plot(0);
  const PlotRect inner = plot.InnerDevice();
  const ui::Point inside{inner.left + 10, inner.top + 10};
  // Inside the plot but with no peak selected, so no dialog opens. The second double click has a
  // selection but lies outside the inner area, and nothing opens there either. Only both together
  // start an edit.
  window->EvLButtonDblClk(0, inside);
  EXPECT_EQ(edited, -1);
  plot.SetSelectedPeak(1);
  window->EvLButtonDblClk(0, {inner.left - 5, inner.top - 5});
  EXPECT_EQ(edited, -1);
  window->EvLButtonDblClk(0, inside);
  EXPECT_EQ(edited, 5);
  // An accepted edit marks the peaks as changed, the state in which a peak window asks before it
  // closes.
  EXPECT_TRUE(plot.PeaksModified());
}

TEST(TGraph, SeveralPlotsGetAButtonEachThatOpensThemAlone) {
  TGraph window(nullptr, 1, 0);
  window.CreatePlots(1, false);
  EXPECT_EQ(window.PlotButton(0), nullptr);
  // Plots can be created again on the same window. A single plot gets no button, and with three
  // the command id of each button is the base id plus the index of its plot.
  window.CreatePlots(3, false);
  ASSERT_NE(window.PlotButton(2), nullptr);
  EXPECT_EQ(window.PlotButton(2)->property("id").toInt(), kCmPlotAlone + 2);
}

// Four plots in a two-by-two grid stay in the client area right of the tool
// box; each plot's button sits in the top right corner of its inner area, clear
// of the title at the left.
TEST(TGraph, PlotsAndTheirButtonsStayInsideTheClientArea) {
  TGraph window(nullptr, 1, 0);
  testing_support::FillFourPlots(window, false);
  window.show();
  for (const QSize size : {QSize(900, 650), QSize(500, 400), QSize(1400, 900)}) {
    window.resize(size);
    // The rectangles and buttons are read only after this rendering, so they belong to the new
    // size.
    testing_support::Render(window);
    const ui::Rect client = window.ClientRect();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height() << ", plot " << i);
      const PlotRect& inner = window.Plot(i).InnerDevice();
      EXPECT_GE(inner.left, window.PageLeft());
      EXPECT_LT(inner.right, client.right);
      EXPECT_GE(inner.top, 0);
      EXPECT_LT(inner.bottom, client.bottom);
      const QRect button = window.PlotButton(i)->geometry();
      EXPECT_TRUE(window.PlotButton(i)->isVisible());
      EXPECT_GT(button.left(), (inner.left + inner.right) / 2);
      // QRect counts its right edge as the last pixel inside, so a button 20 wide at 480 ends at
      // 499 and may touch the inner edge.
      EXPECT_LE(button.right(), inner.right);
      EXPECT_GE(button.top(), inner.top);
    }
  }
}

}  // namespace
}  // namespace zefa
