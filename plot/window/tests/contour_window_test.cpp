/*
 * Drives a chart window through contour drawing with simulated mouse events, while the contour
 * dialog is replaced by a fixed answer. An accepted dialog switches editing on, left clicks add
 * points in device pixels, the next rendering turns them into data units, and a right click ends
 * the editing, after which the statistics hold the sum. A refused dialog must leave both the
 * editing mode and the existing contour alone.
 */
#include <gtest/gtest.h>

#include "plot/contour.h"
#include "plot/window/tests/graph_fixture.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing_support::MakeGraph;

// The contour dialog answering as told; the previous runner is put back.
class ContourDialog {
 public:
  explicit ContourDialog(bool answer) : saved_(PlotDialogs().contour) {
    // The comma counts the call first and then returns the answer. The lambda holds this, so the
    // runner must not outlive the object.
    PlotDialogs().contour = [this, answer](TGraph&) { return ++opened, answer; };
  }
  ~ContourDialog() { PlotDialogs().contour = saved_; }
  int opened = 0;

 private:
  std::function<bool(TGraph&)> saved_;
};

// Turns fractions of the inner plot area into device pixels, with fy counted from the top edge
// down. With left 100 and right 500, fx = 0.05 gives 100 + 20 = 120.
ui::Point Inside(const TMyPlot& plot, double fx, double fy) {
  const PlotRect& r = plot.InnerDevice();
  return {r.left + static_cast<int>(fx * (r.right - r.left)), r.top + static_cast<int>(fy * (r.bottom - r.top))};
}

TEST(ContourWindow, ClicksAddPointsAndARightClickClosesAndSums) {
  ContourDialog dialog(true);
  auto window = MakeGraph(kPlotChart, "Rates");
  testing_support::Render(*window);
  window->Command(kCmContour);
  ASSERT_TRUE(window->ContourEditing());
  window->EvActivate(true);
  TMyPlot& plot = window->Plot(0);
  for (auto [fx, fy] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.95, 0.95}, {0.05, 0.95}})
    window->EvLButtonDown(0, Inside(plot, fx, fy));
  testing_support::Render(*window);  // converts the click points
  Contour* contour = plot.GetContour();
  ASSERT_NE(contour, nullptr);
  EXPECT_EQ(contour->GetPointCount(), 4);
  EXPECT_TRUE(contour->IsInDataUnits(0));
  window->EvRButtonDown(0, {10, 10});
  EXPECT_FALSE(window->ContourEditing());
  EXPECT_TRUE(contour->Closed());
  double all = 0;
  for (const PlotCell& c : plot.Cells()) all += c.value;
  EXPECT_NEAR(contour->Statistics().sum, all, 1e-9 * all);  // every cell centre lies inside
  EXPECT_STREQ(window->GetNote(2), " ");
  testing_support::SaveRenderings(*window, "plot_contour");
}

TEST(ContourWindow, CancelKeepsTheOldContourAndDoesNotDraw) {
  auto window = MakeGraph(kPlotChart, "Rates");
  {
    ContourDialog ok(true);
    window->Command(kCmContour);
  }
  Contour* first = window->Plot(0).GetContour();
  // Ends the editing that the accepted dialog began, so that the later check on the mode speaks
  // for the cancelled dialog.
  window->EvRButtonDown(0, {10, 10});
  ContourDialog cancel(false);
  window->Command(kCmContour);
  EXPECT_EQ(cancel.opened, 1);
  EXPECT_FALSE(window->ContourEditing());
  EXPECT_EQ(window->Plot(0).GetContour(), first);
}

}  // namespace
}  // namespace zefa
