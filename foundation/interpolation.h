#pragma once
// Interpolation through two or three points and in a tabulated function.

#include <span>

namespace zefa {

// One entry of a tabulated function; tables have increasing x.
struct TablePoint {
  double x;
  double y;
};

// Value at x of the line through (x1, y1) and (x2, y2); y1 when x1 = x2.
double InterpolateLinear(double x1, double y1, double x2, double y2, double x);

// Value at x of the parabola through three points given in any order. An x on
// one of the points gives its y. Two equal abscissae reduce it to a line
// through their mean y and the third point; a flat pair keeps its segment flat
// and joins the third point by a line; collinear abscissae give the line
// through the middle and the last point.
double InterpolateParabola(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x);

// Interpolated y at x: linear in the first interval, parabolic through the
// three points ending at the first abscissa >= x elsewhere. -777 when x is at
// or below the first abscissa or beyond the second-to-last one. `logarithmic`
// interpolates ln y when the y values used are all positive.
double InterpolateTable(double x, std::span<const TablePoint> table, bool logarithmic);

}  // namespace zefa
