/*
 * Checks how a plot turns layout calls into axis ranges, zoom state and stored marks. A test first
 * calls SetLayout or one of the setters, then a change such as ApplyZoom or SwapAxes, and reads
 * the result back through the getters. Each test builds its own plot, so no state passes between
 * them. The last one checks the geometry functions without a plot.
 */
#include <gtest/gtest.h>

#include "plot/my_plot.h"
#include "plot/plot_geometry.h"

namespace zefa {
namespace {

TEST(PlotLayout, EmptyFrameFillsTheWindow) {
  TMyPlot plot;
  plot.SetLayout(0, 0, 0, 0, 0, 0, 1, 0, 1, false, false, false);
  EXPECT_EQ(plot.Frame(), (PlotRect{0, 10000, 10000, 0}));
}

// The low end stays at the data minimum and only the high end gets headroom. A maximum of 100
// grows by 15 percent to 115, while -5 rises by just 0.05 to -4.95. The home range must hold the
// widened limits too.
TEST(PlotLayout, AutoRangeOfKindZero) {
  struct Case {
    double yMin, yMax, low, high;
  };
  for (const Case& c : {Case{0, 100, 0, 115}, Case{-10, -5, -10, -4.95}}) {
    TMyPlot plot;
    plot.SetLayout(0, 1000, 900, 0, 0, 0, 1, c.yMin, c.yMax, false, true, false);
    EXPECT_DOUBLE_EQ(plot.Scale().GetYLow(), c.low);
    EXPECT_NEAR(plot.Scale().GetYHigh(), c.high, 1e-12);
    EXPECT_DOUBLE_EQ(plot.HomeY().high, plot.Scale().GetYHigh());
  }
}

TEST(PlotLayout, ZoomAndResetZoomReturnToTheLastRangesSetUnzoomed) {
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 100, false, false, false);
  const PlotRect& in = plot.Inner();
  plot.ApplyZoom({in.left, in.top, in.left, in.bottom});  // zero width
  EXPECT_FALSE(plot.Zoomed());
  EXPECT_DOUBLE_EQ(plot.Scale().GetXHigh(), 10);

  // The box runs from 1/10 to 1/2 of the width and over the lower half of the height, so x 0..10
  // becomes 1..5 and the y maximum of 100 becomes 50.
  plot.ApplyZoom({in.left + in.Width() / 10, in.bottom + in.Height() / 2, in.left + in.Width() / 2, in.bottom});
  EXPECT_TRUE(plot.Zoomed());
  EXPECT_NEAR(plot.Scale().GetXLow(), 1, 1e-3);
  EXPECT_NEAR(plot.Scale().GetXHigh(), 5, 1e-3);
  EXPECT_NEAR(plot.Scale().GetYHigh(), 50, 1e-2);
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 20, 0, 200, false, false, false);  // while zoomed: home kept
  plot.ResetZoom();
  EXPECT_FALSE(plot.Zoomed());
  EXPECT_DOUBLE_EQ(plot.Scale().GetXHigh(), 10);
  EXPECT_DOUBLE_EQ(plot.Scale().GetYHigh(), 100);
}

TEST(PlotLayout, SwapAxesTwiceRestores) {
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 1, 10, 100, 1000, true, false, false);
  const double x[] = {1, 2};
  const double y[] = {3, 4};
  const double h[] = {0.5, 0.25};
  const double v[] = {5, 6};
  plot.SetCells(2, x, h, y, h, v, false, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("N", "Z");
  plot.SetXMarker(0.5, 2);
  // Checked after one swap as well as two, since a swap that did nothing would also pass the
  // second set of checks.
  plot.SwapAxes();
  EXPECT_EQ(plot.XTitle(), "Z");
  EXPECT_DOUBLE_EQ(plot.Cells()[1].x, 4);
  EXPECT_DOUBLE_EQ(plot.HomeX().high, 1000);
  EXPECT_DOUBLE_EQ(plot.YMarker().high, 2);
  plot.SwapAxes();
  EXPECT_EQ(plot.XTitle(), "N");
  EXPECT_EQ(plot.YTitle(), "Z");
  EXPECT_DOUBLE_EQ(plot.Cells()[1].x, 2);
  EXPECT_DOUBLE_EQ(plot.Cells()[1].yHalf, 0.25);
  EXPECT_DOUBLE_EQ(plot.HomeX().low, 1);
  EXPECT_DOUBLE_EQ(plot.HomeY().high, 1000);
  EXPECT_DOUBLE_EQ(plot.XMarker().high, 2);
  EXPECT_TRUE(plot.YLog());
}

TEST(PlotLayout, ChartMarksKeepFiveSlots) {
  TMyPlot plot;
  EXPECT_EQ(plot.AddChartMark(1, 1, 1), 0);  // not a chart
  const double one[] = {1};
  plot.SetCells(1, one, one, one, one, one, false, kPlotChart, nullptr, nullptr);
  // The return value is the number of marks held, which stops at 5. Marks 6 and 7 each replace the
  // last slot, so slot 3 still holds 4 and slot 4 ends up with 7.
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(plot.AddChartMark(i, i, 1), std::min(i, 5));
  EXPECT_DOUBLE_EQ(plot.ChartMarks()[3].x, 4);
  EXPECT_DOUBLE_EQ(plot.ChartMarks()[4].x, 7);
}

TEST(PlotLayout, BlockPositionsKeptOnAnEmptyList) {
  TMyPlot plot;
  const BlockPlotPosition marker(3, "Q1", 5, 2, kFrameEdge, kFrameEdge);
  plot.SetBlockPositions(1, &marker);
  plot.SetBlockPositions(0, nullptr);
  ASSERT_EQ(plot.BlockPositions().size(), 1u);
  EXPECT_DOUBLE_EQ(plot.BlockPositions()[0].x1, 2);
}

TEST(PlotGeometry, OnePlotAndSmallPlots) {
  const PlotRect frame{0, 1000, 900, 0};
  const PlotGeometry g = ComputePlotGeometry(frame, 35, 2, false);
  EXPECT_EQ(g.pen, 22);
  EXPECT_EQ(g.charUnit, 350);
  // These are 90, 80, 70 and 60 percent of the character unit 350.
  EXPECT_EQ(g.fontHeights, (std::array<int, 4>{315, 280, 245, 210}));
  const PlotRect inner = InnerArea(g, 100);
  EXPECT_EQ(inner.top, 9912);
  EXPECT_EQ(inner.right, 9934);
  EXPECT_EQ(inner.bottom, 727);
  // 66 is three pens of 22 and 315 the largest font height; five times the passed width 100 plus
  // 10 percent adds 550, which gives 931.
  EXPECT_EQ(inner.left, 66 + 315 + 5 * 100 * 11 / 10);
  EXPECT_EQ(ComputePlotGeometry(frame, 35, 2, true).pen, 13);
}

}  // namespace
}  // namespace zefa
