// What the ray-tracing result plots are made of: frames, phase-space range
// and summing rectangle, the rays a selection shows and trace-plot ranges.

#include "tools/spectra/ray_tracing_plots.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Compares the four edges exactly. Heights grow upwards, so top is the larger number and a frame
// on the lower border has bottom 0.
bool SameMoterFrame(const MoterFrame& a, const MoterFrame& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RayTracingPlotLayout, TitlesAndFrames) {
  EXPECT_STREQ(MoterCoordinateTitle(kMoterTheta), "X' (Theta) [mrad]");
  EXPECT_STREQ(MoterCoordinateTitle(kMoterMomentum), "dP/P [%]");
  // kMoterCoordinates is no coordinate of its own; the title must be an empty string and not a
  // null pointer, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(MoterCoordinateTitle(kMoterCoordinates), "");
  const MoterPhasePlot& last = MoterSixPhasePlots()[5];
  EXPECT_STREQ(last.title, "X  vs  L");
  EXPECT_EQ(last.yCoordinate, kMoterLength);
  EXPECT_TRUE(SameMoterFrame(last.frame, {667, 500, 1000, 0}));
  struct Case {
    MoterFrame got, expected;
  };
  // Frames are numbered row by row from the top left. Raw plots stand four to a row in three rows,
  // so index 5 is the second column of the second row; field plots stand three by three, so index
  // 4 is the middle one.
  const Case cases[] = {
      {MoterRawPlotFrame(0), {0, 1000, 249, 667}},      {MoterRawPlotFrame(5), {250, 666, 499, 334}},
      {MoterRawPlotFrame(11), {750, 333, 1000, 0}},     {MoterFieldPlotFrame(0), {0, 1000, 333, 667}},
      {MoterFieldPlotFrame(4), {334, 666, 666, 334}},   {MoterFieldPlotFrame(8), {667, 333, 1000, 0}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameMoterFrame(c.got, c.expected)) << c.got.left << " " << c.got.top << " " << c.got.right << " " << c.got.bottom;
}

TEST(RayTracingPhaseSpace, RangeAndRectangleHoldEveryCountedRay) {
  testing::TempFolder folder;
  std::string text;
  for (int k = 0; k <= 10; ++k) text += "0 1 " + std::to_string(k) + " 0 0 0 0 0\n";  // X 0..10, X' all 0
  Array_MOTER_location locations;
  ASSERT_EQ(locations.ReadFile(folder.Write("rays.motsec", text)), 11);
  MOTER_struct_plot grid(kMoterGridCells, 0, 0, kMoterX, kMoterTheta, locations);
  ASSERT_EQ(grid.Fill(), 1);
  const MoterRange range = MoterPhaseSpaceRange(grid);
  // The margin is 2 % of the span on each side: X runs from 0 to 10, which gives 0.2. X' has no
  // span and gets a fixed 0.01 on both sides instead.
  EXPECT_DOUBLE_EQ(range.xLow, -0.2);
  EXPECT_DOUBLE_EQ(range.xHigh, 10.2);
  EXPECT_DOUBLE_EQ(range.yLow, -0.01);
  EXPECT_DOUBLE_EQ(range.yHigh, 0.01);
  // The corners lie a fifth of a grid step inside the range. The X step is 10 / 50 = 0.2, so the
  // left edge is -0.2 + 0.04 = -0.16. Corners 0 and 2 are opposite ones, the low and the high end
  // of both axes.
  const auto corners = MoterContourCorners(range, grid);
  EXPECT_DOUBLE_EQ(corners[0][0], -0.16);
  EXPECT_DOUBLE_EQ(corners[0][1], -0.00996);  // y step 0.01 / 50
  EXPECT_DOUBLE_EQ(corners[2][0], 10.16);
  EXPECT_DOUBLE_EQ(corners[2][1], 0.00996);
  double inside = 0;
  // Adds up the cells whose centres lie strictly inside the rectangle. The sum must reach all 11
  // rays, so the outermost cells, centred on the smallest and largest X, may not be cut off.
  for (std::size_t c = 0; c < grid.count.size(); ++c) {
    if (grid.centreX[c] > corners[0][0] && grid.centreX[c] < corners[2][0] && grid.centreY[c] > corners[0][1] &&
        grid.centreY[c] < corners[2][1])
      inside += grid.count[c];
  }
  EXPECT_EQ(inside, 11);

  MOTER_struct_plot missing(kMoterGridCells, 3, 0, kMoterX, kMoterX, locations);
  ASSERT_EQ(missing.Fill(), -1);
  // Fill failed, so no cell has a position; the range must still be a usable one around zero.
  const MoterRange initial = MoterPhaseSpaceRange(missing);  // range without cells
  EXPECT_DOUBLE_EQ(initial.xLow, -1.01);
  EXPECT_DOUBLE_EQ(initial.yHigh, 1.01);
}

TEST(RayTracingPlotLayout, ModificationNote) {
  // When the modification is off, the coefficient passed in does not appear in the note.
  EXPECT_EQ(MoterModificationNote(false, 2), "B$i$ distribution modification : NO");
  EXPECT_EQ(MoterModificationNote(true, 2.5), "B$i$ distribution modification : YES        Smoothing coefficient : 2.500");
}

// A data line: ray, Time, unused, S, X, BX, Y (2), BY, Z, BZ, VZ, T, P, BT.
std::string MoterTraceLine(int ray, int i, double x) {
  return std::to_string(ray) + " " + std::to_string(i) + " 0 0 " + std::to_string(x) + " 0 2 0.3 0 0.4 1 0.5 0.25 1.5\n";
}

TEST(RayTracingTracePlots, SelectionAndRanges) {
  testing::TempFolder folder;
  std::string text;
  // Ray 11 has only three points while the others have five, so its curves end in absent values. X
  // runs to 2 for ray 11, to 8 for ray 12 and down to -4 for ray 13.
  for (int i = 0; i < 3; ++i) text += MoterTraceLine(11, i, i);
  for (int i = 0; i < 5; ++i) text += MoterTraceLine(12, i, 2 * i);
  for (int i = 0; i < 5; ++i) text += MoterTraceLine(13, i, -i);
  MoterTraceData data;
  ASSERT_EQ(data.ReadTraceFile(folder.Write("rays.motrace", text)), 1);
  // Derives the trajectory curves that the kTrajectory range at the end reads; the raw curves are
  // there once the file is read.
  data.ComputeDistributions(false, 0);

  // Selection 0 takes every ray and n takes the n-th ray of the file, not the ray with that
  // number: 3 gives ray 13. A selection past the last ray gives an empty list.
  EXPECT_EQ(MoterSelectedRays(data, 0).size(), 3u);
  ASSERT_EQ(MoterSelectedRays(data, 3).size(), 1u);
  EXPECT_EQ(MoterSelectedRays(data, 3)[0]->number, 13);
  EXPECT_TRUE(MoterSelectedRays(data, 4).empty());

  // Raw plots get a margin of 10 %: X spans -4 to 8 over the three rays, so 1.2 is added at each
  // end, and points 1 to 5 get 0.4.
  const MoterRange all = MoterTracePlotRange(MoterSelectedRays(data, 0), MoterTracePlot::kRaw, kRawX);
  EXPECT_DOUBLE_EQ(all.xLow, 0.6);  // points 1..5
  EXPECT_DOUBLE_EQ(all.xHigh, 5.4);
  EXPECT_DOUBLE_EQ(all.yLow, -5.2);
  EXPECT_DOUBLE_EQ(all.yHigh, 9.2);
  const MoterRange first = MoterTracePlotRange(MoterSelectedRays(data, 1), MoterTracePlot::kRaw, kRawX);
  EXPECT_DOUBLE_EQ(first.yLow, -0.2);  // the absent points stay out
  EXPECT_DOUBLE_EQ(first.yHigh, 2.2);

  // Trajectories are drawn over time, here 0 to 4, with a margin of only 1 % along that axis.
  const MoterRange flat = MoterTracePlotRange(MoterSelectedRays(data, 0), MoterTracePlot::kTrajectory, kTrajY);
  EXPECT_DOUBLE_EQ(flat.xLow, -0.04);
  EXPECT_DOUBLE_EQ(flat.xHigh, 4.04);
  EXPECT_EQ(flat.yLow, 2);  // a constant curve gets no margin
  EXPECT_EQ(flat.yHigh, 2);
}

}  // namespace
}  // namespace zefa
