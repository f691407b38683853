/*
 * Sums the cells of a two-dimensional plot into the points of a distribution along one axis.
 * ProjectMatrix adds to fixed points by column or row number, and its count-matrix form only wraps
 * the general one. ProjectCells instead rebuilds the x values of the points from the cell
 * positions. In both, the caller sizes the distribution beforehand, because the number of points
 * is read from it.
 */
#include "plot/projection.h"

#include <algorithm>
#include <cmath>

#include "numerics/distribution2.h"
#include "plot/contour.h"
#include "plot/mc_counting.h"

namespace zefa {

namespace {

bool Inside(const ValueRange& r, double v) { return v >= r.low && v <= r.high; }

constexpr double kFreePoint = -777;

}  // namespace

// In kinds 2 and 3 the contour alone decides, and the axis ranges are not looked at.
bool ProjectionArea::Takes(int kind, double px, double py) const {
  if (InsideContourOnly(kind)) return contour && contour->Contains(px, py);
  return Inside(x, px) && Inside(y, py);
}

void ProjectMatrix(int kind, int columns, int rows, const std::function<double(int index)>& value,
                   const std::function<double(int column)>& columnX, const std::function<double(int row)>& rowY,
                   const ProjectionArea& area, distribution2& out) {
  const int points = out.GetN() + 1;
  for (int r = 0; r < rows; ++r) {
    const double y = rowY(r);
    if (!Inside(area.y, y)) continue;
    for (int c = 0; c < columns; ++c) {
      const double v = value(r * columns + c);
      if (v == 0) continue;
      if (InsideContourOnly(kind) && !area.Takes(kind, columnX(c), y)) continue;
      const int point = ProjectsOntoY(kind) ? r : c;
      if (point < points) out.AddToBin(point, v);
    }
  }
}

void ProjectMatrix(int kind, const McCellMatrix& matrix, const std::function<double(int column)>& columnX,
                   const std::function<double(int row)>& rowY, const ProjectionArea& area, distribution2& out) {
  ProjectMatrix(
      kind, matrix.Columns(), matrix.Rows(), [&matrix](int i) { return matrix.Count(i); }, columnX, rowY, area, out);
}

void ProjectCells(int kind, std::span<const PlotCell> cells, const ProjectionArea& area, distribution2& out) {
  const int points = out.GetN() + 1;
  const double step = out.GetStep();
  const double h = step / 2;
  double largest = -1e50;
  for (int i = 0; i < points; ++i) out.SetX(i, kFreePoint);
  for (const PlotCell& cell : cells) {
    const double position = ProjectsOntoY(kind) ? cell.y : cell.x;
    if (!area.Takes(kind, cell.x, cell.y)) continue;
    // A grid point covers half a step to either side: a start of 0, a step of 1 and 5 points
    // accept positions from -0.5 up to but not including 4.5. A step of 0 rejects the cell.
    const double index = step > 0 ? (position + h - out.GetXmin()) / step : -1;
    if (!(index >= 0 && index < points)) continue;
    int target = -1;
    for (int i = 0; i < points && target < 0; ++i) {
      const double x = out.GetXAt(i);
      if (x != kFreePoint && x - h < position && position < x + h) target = i;
    }
    // Points fill in order of arrival, so cells at 3 and then 1 take points 0 and 1; this is why
    // the points are sorted at the end.
    for (int i = 0; i < points && target < 0; ++i) {
      if (out.GetXAt(i) != kFreePoint) continue;
      target = i;
      out.SetX(i, position);
      largest = std::max(largest, position);
    }
    if (target >= 0) out.AddToBin(target, cell.value);
  }
  // With nothing counted the free points keep the grid.
  double next = largest > -1e50 ? largest : out.GetXmin() - step;
  for (int i = 0; i < points; ++i)
    if (out.GetXAt(i) == kFreePoint) out.SetX(i, next += 2 * h);
  out.SortByX();
  out.UpdateRange();
}

}  // namespace zefa
