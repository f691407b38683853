/*
 * Checks the projection of a counting matrix and of a list of plot cells onto one axis.
 * ProjectMatrix and ProjectCells take a kind, the source, an area of ranges with an optional
 * contour, and the distribution they fill. The expected numbers are small sums that can be done by
 * hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numerics/distribution2.h"
#include "plot/contour.h"
#include "plot/mc_counting.h"
#include "plot/projection.h"

namespace zefa {
namespace {

PlotCell Cell(double x, double y, double value) {
  PlotCell c;
  c.x = x, c.y = y, c.value = value;
  c.xHalf = c.yHalf = 0.5;
  return c;
}

const ProjectionArea kWide{{-100, 100}, {-100, 100}, nullptr};

// A distribution made with N steps has N + 1 points, hence the inclusive end.
double Sum(const distribution2& d) {
  double s = 0;
  for (int i = 0; i <= d.GetN(); ++i) s += d.GetValue(i);
  return s;
}

TEST(Projection, EmptyMatrixGivesZeros) {
  McCellMatrix m;
  m.Reset(5, 4);
  distribution2 d(0, 4, 4);
  ProjectMatrix(0, m, [](int c) { return c + 0.5; }, [](int r) { return r + 0.5; }, kWide, d);
  EXPECT_EQ(Sum(d), 0);
}

// Cells are numbered along the columns first, so the rows hold 1 2 3, 4 5 6 and 7 8 9. Centres lie
// at 0.5, 1.5 and 2.5, and a cell counts when its centre is inside the area.
TEST(Projection, MatrixRowsAndColumnsInsideTheRangesAndTheContour) {
  McCellMatrix m;
  m.Reset(3, 3);
  for (int i = 0; i < 9; ++i)
    for (int n = 0; n <= i; ++n) m.Add(i);  // cell i counts i + 1
  auto columnX = [](int c) { return c + 0.5; };
  auto rowY = [](int r) { return r + 0.5; };
  distribution2 x(0, 2, 2), y(0, 2, 2);
  ProjectMatrix(0, m, columnX, rowY, {{0, 3}, {0, 2}, nullptr}, x);  // rows 0 and 1
  EXPECT_EQ(x.GetValue(0), 1 + 4);
  EXPECT_EQ(x.GetValue(2), 3 + 6);
  ProjectMatrix(1, m, columnX, rowY, kWide, y);
  EXPECT_EQ(y.GetValue(2), 7 + 8 + 9);
  Contour c;
  for (auto [px, py] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 3.0}, {0.0, 3.0}}) c.AddPoint(px, py, true);
  distribution2 inside(0, 2, 2);
  ProjectMatrix(3, m, columnX, rowY, {{0, 3}, {0, 3}, &c}, inside);  // only column 0
  EXPECT_EQ(inside.GetValue(1), 4);
  EXPECT_EQ(Sum(inside), 1 + 4 + 7);
  distribution2 none(0, 2, 2);
  ProjectMatrix(2, m, columnX, rowY, kWide, none);  // no contour: nothing inside
  EXPECT_EQ(Sum(none), 0);
}

TEST(Projection, CellsCloserThanHalfAStepAddIntoOnePoint) {
  const std::vector<PlotCell> cells = {Cell(10, 1, 5), Cell(10.3, 2, 7), Cell(12, 1, 1)};
  distribution2 d(9, 13, 4);  // step 1
  // The points move to the cells' own positions. 10.3 is only 0.3 from 10, less than half a step,
  // so 5 + 7 gather at 10; 12 gets the next point, and the rest follow at 13, 14 and 15.
  ProjectCells(0, cells, kWide, d);
  EXPECT_DOUBLE_EQ(d.GetXAt(0), 10);
  EXPECT_DOUBLE_EQ(d.GetValue(0), 12);
  EXPECT_DOUBLE_EQ(d.GetXAt(1), 12);
  EXPECT_DOUBLE_EQ(d.GetValue(1), 1);
  EXPECT_DOUBLE_EQ(d.GetXAt(2), 13);  // free points above the largest position
  EXPECT_DOUBLE_EQ(d.GetXAt(4), 15);
}

TEST(Projection, CellsOutsideTheRangesOrTheDistributionAreSkipped) {
  const std::vector<PlotCell> cells = {Cell(10, 1, 5), Cell(10, 50, 7), Cell(40, 1, 3)};
  distribution2 d(9, 13, 4);
  // The second cell fails the y range 0..10. The third passes both ranges, but its x of 40 is
  // beyond the distribution's end at 13.
  ProjectCells(0, cells, {{0, 100}, {0, 10}, nullptr}, d);
  EXPECT_DOUBLE_EQ(Sum(d), 5);
}

}  // namespace
}  // namespace zefa
