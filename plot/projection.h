#pragma once
// Projection of a two-dimensional plot onto a distribution: the content summed
// along y for each x (x projection) or along x for each y (y projection), over
// the visible area or only inside the plot's contour.

#include <functional>
#include <span>

#include "plot/plot_content.h"
#include "plot/plot_axis_scale.h"

namespace zefa {

class Contour;
class McCellMatrix;
class distribution2;

// Kinds 0..3: the lowest bit projects onto y, 2 and 3 keep the contour's inside.
inline bool ProjectsOntoY(int kind) { return kind & 1; }
inline bool InsideContourOnly(int kind) { return kind >= 2; }

struct ProjectionArea {
  ValueRange x;  // (low, high) of the visible axes
  ValueRange y;
  const Contour* contour = nullptr;  // kinds 2 and 3; none: nothing is inside
  bool Takes(int kind, double x, double y) const;
};

// Cell matrix (cells row after row from the bottom): column c adds into point
// c (x projection) or row r into point r; a cell counts when its row centre
// lies in the y range (and, inside a contour, its centre in the contour).
void ProjectMatrix(int kind, int columns, int rows, const std::function<double(int index)>& value,
                   const std::function<double(int column)>& columnX, const std::function<double(int row)>& rowY,
                   const ProjectionArea& area, distribution2& out);
// The same over the counts of a count matrix.
void ProjectMatrix(int kind, const McCellMatrix& matrix, const std::function<double(int column)>& columnX,
                   const std::function<double(int row)>& rowY, const ProjectionArea& area, distribution2& out);

// Cells: a cell adds into the first point within half a step of its position,
// else takes the first free point; points left free get positions above the
// largest one, then the points are sorted by x.
void ProjectCells(int kind, std::span<const PlotCell> cells, const ProjectionArea& area, distribution2& out);

}  // namespace zefa
