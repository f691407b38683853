/*
 * Checks the windows that a graph window derives from itself: one of its plots alone, and the
 * projection of a chart onto an axis. The source window is built and filled first, then a command
 * method returns a new window, which the test owns, and its frame, title and data are compared
 * with the source. For projections a scripted dialog picks the kind beforehand, and a null result
 * means that there was nothing to show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plot/window/tests/graph_fixture.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing_support::MakeGraph;

// The projection dialog choosing `kind`; the previous runner is put back.
class ProjectionDialog {
 public:
  explicit ProjectionDialog(int kind) : saved_(PlotDialogs().projection) {
    // The choice goes back through k, and returning true accepts the dialog. offeredContour starts
    // as true, so a false can only come from this call.
    PlotDialogs().projection = [this, kind](TGraph&, bool hasContour, int& k) {
      offeredContour = hasContour;
      k = kind;
      return true;
    };
  }
  ~ProjectionDialog() { PlotDialogs().projection = saved_; }
  bool offeredContour = true;

 private:
  std::function<bool(TGraph&, bool, int&)> saved_;
};

TEST(DerivedWindows, PlotThreeAloneIsCaptionedWithItsTitle) {
  auto window = std::make_unique<TGraph>(nullptr, kPlotGridCurves, 0);
  // The unique_ptr owns the window. With this attribute set, Qt would delete it on closing and it
  // would be freed twice.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->SetTitle("Yields");
  testing_support::FillFourPlots(*window, false);
  window->Plot(2).SetTitle("Third");
  // The offset counts plots from 0, so 2 opens the third one.
  std::unique_ptr<TGraph> alone(window->CmOpenPlot(kCmPlotAlone + 2));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->windowTitle().toStdString(), "Yields:  Third");
  EXPECT_EQ(alone->Plot(0).Frame().right, 1000);
  EXPECT_EQ(alone->Plot(0).Curves().size(), window->Plot(2).Curves().size());
}

TEST(DerivedWindows, AChartPlotAloneIsNineHundredWide) {
  auto window = MakeGraph(kPlotChart, "Rates");
  std::unique_ptr<TGraph> alone(window->CmOpenPlot(kCmPlotAlone));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Plot(0).Frame().right, 900);
  EXPECT_EQ(alone->Plot(0).Cells().size(), window->Plot(0).Cells().size());
}

TEST(DerivedWindows, ProjectionOfAChartSumsItsColumns) {
  auto window = MakeGraph(kPlotChart, "Rates");
  ProjectionDialog dialog(0);
  std::unique_ptr<TGraph> projection(window->CmProjection());
  ASSERT_NE(projection, nullptr);
  EXPECT_FALSE(dialog.offeredContour);
  const auto& curves = projection->Plot(0).Curves();
  ASSERT_EQ(curves.size(), 1u);
  double sum = 0, cells = 0;
  const distribution2& d = *curves[0].curve;
  // The upper bound is included: index GetN() is read as well.
  for (int i = 0; i <= d.GetN(); ++i) sum += d.GetValue(i);
  for (const PlotCell& c : window->Plot(0).Cells()) cells += c.value;
  // A projection moves contents without changing their total. The tolerance scales with the sum,
  // one part in 10^9.
  EXPECT_NEAR(sum, cells, 1e-9 * cells);
  EXPECT_EQ(projection->Plot(0).XTitle(), "N:  window projection");
  projection->resize(700, 500);
  testing_support::SaveRenderings(*projection, "plot_projection");
}

TEST(DerivedWindows, AChartProjectionIsLogarithmicWithALogZScale) {
  for (bool logZ : {false, true}) {
    auto window = MakeGraph(kPlotChart, "Rates");
    window->Plot(0).GetZScale().log = logZ;
    ProjectionDialog dialog(1);
    std::unique_ptr<TGraph> projection(window->CmProjection());
    ASSERT_NE(projection, nullptr);
    // The logarithmic Z scale of the chart becomes the Y scale of the curve, as the projected
    // contents are now plotted along Y.
    EXPECT_EQ(projection->Plot(0).YLog(), logZ);
    EXPECT_EQ(projection->Plot(0).DensityLegend(), nullptr);
  }
}

TEST(DerivedWindows, ProjectionOfZeroWidthCellsShowsNothing) {
  auto window = std::make_unique<TGraph>(nullptr, kPlotChart, 0);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->CreatePlots(1, false);
  // Half widths of 0 give both cells no extent, although they hold 3 and 4.
  const double x[] = {1, 2}, y[] = {1, 2}, half[] = {0, 0}, v[] = {3, 4};
  window->Plot(0).SetCells(2, x, half, y, half, v, false, kPlotChart, nullptr, nullptr);
  ProjectionDialog dialog(1);
  // The dialog accepts, so the null result stems from the cells and not from a cancelled choice.
  EXPECT_EQ(window->CmProjection(), nullptr);
}

}  // namespace
}  // namespace zefa
