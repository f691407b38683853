/*
 * Evaluates lines and parabolas, and looks values up in tables by means of them. The table lookup
 * finds the interval of x, picks two or three neighbouring points, may replace y by ln y, and
 * passes them on; the parabola in turn falls back on the line when its points are degenerate.
 */
#include "foundation/interpolation.h"

#include <cmath>
#include <utility>

#include "foundation/constants.h"

namespace zefa {
namespace {

double Determinant3(double a1, double b1, double c1, double a2, double b2, double c2, double a3,
                    double b3, double c3) {
  return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

struct Point {
  double x;
  double y;
};

void SortPair(Point& a, Point& b) {
  if (a.x > b.x) std::swap(a, b);
}

}  // namespace

double InterpolateLinear(double x1, double y1, double x2, double y2, double x) {
  if (x1 == x2) return y1;
  return ((y1 - y2) * x - x2 * y1 + x1 * y2) / (x1 - x2);
}

double InterpolateParabola(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x) {
  // With two points at the same x, the first one given wins here, not the mean used further down.
  if (x == x1) return y1;
  if (x == x2) return y2;
  if (x == x3) return y3;
  if (y1 == y2 && y2 == y3) return y1;

  Point p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
  // These three swaps sort the points by x; the tests of neighbours below depend on that order.
  SortPair(p1, p2);
  SortPair(p2, p3);
  SortPair(p1, p2);

  if (p1.x == p2.x) return InterpolateLinear(p2.x, (p1.y + p2.y) / 2, p3.x, p3.y, x);
  if (p3.x == p2.x) return InterpolateLinear(p2.x, (p3.y + p2.y) / 2, p1.x, p1.y, x);

  // A parabola would bulge between equal values: through (0,1), (1,1), (2,3) it gives 0.75 at x =
  // 0.5, where this gives 1. An x outside the three points still goes on to the parabola.
  if (p1.y == p2.y) {
    if (p1.x < x && x < p2.x) return p1.y;
    if (p2.x < x && x < p3.x) return InterpolateLinear(p2.x, p2.y, p3.x, p3.y, x);
  }
  if (p2.y == p3.y) {
    if (p2.x < x && x < p3.x) return p2.y;
    if (p1.x < x && x < p2.x) return InterpolateLinear(p2.x, p2.y, p1.x, p1.y, x);
  }

  // Cramer's rule for a x² + b x + c. The x values are distinct by now, so a zero determinant can
  // only come from rounding or underflow, and the line avoids dividing by it.
  const double d = Determinant3(p1.x * p1.x, p1.x, 1, p2.x * p2.x, p2.x, 1, p3.x * p3.x, p3.x, 1);
  if (d == 0) return InterpolateLinear(p2.x, p2.y, p3.x, p3.y, x);
  const double a = Determinant3(p1.y, p1.x, 1, p2.y, p2.x, 1, p3.y, p3.x, 1) / d;
  const double b =
      Determinant3(p1.x * p1.x, p1.y, 1, p2.x * p2.x, p2.y, 1, p3.x * p3.x, p3.y, 1) / d;
  const double c =
      Determinant3(p1.x * p1.x, p1.x, p1.y, p2.x * p2.x, p2.x, p2.y, p3.x * p3.x, p3.x, p3.y) / d;
  return (a * x + b) * x + c;
}

double InterpolateTable(double x, std::span<const TablePoint> table, bool logarithmic) {
  const std::size_t count = table.size();
  std::size_t i = 0;
  while (i + 1 < count && table[i].x < x) ++i;
  // With abscissae 1, 2, 3, 4, x = 2.5 stops at i = 2 and uses entries 0 to 2, while 3.5 stops at
  // the last index and gives no value. An empty table ends here too.
  if (i == 0 || i + 1 >= count) return kAbsentValue;

  const TablePoint* points = &table[i >= 2 ? i - 2 : i - 1];
  const std::size_t used = i >= 2 ? 3 : 2;
  bool useLogarithms = logarithmic;
  // One y that is not positive switches the logarithm off for all the points used, so the two
  // scales are not mixed.
  for (std::size_t k = 0; k < used; ++k) useLogarithms = useLogarithms && points[k].y > 0;
  const auto value = [&](std::size_t k) {
    return useLogarithms ? std::log(points[k].y) : points[k].y;
  };

  const double result = used == 2
                            ? InterpolateLinear(points[0].x, value(0), points[1].x, value(1), x)
                            : InterpolateParabola(points[0].x, value(0), points[1].x, value(1),
                                                  points[2].x, value(2), x);
  return useLogarithms ? std::exp(result) : result;
}

}  // namespace zefa
