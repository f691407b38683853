#pragma once
// Small distributions for the tests, written point by point.

#include <initializer_list>
#include <utility>

#include "numerics/distribution.h"
#include "numerics/distribution2.h"

namespace zefa::testing_fixtures {

// A uniform grid from xmin to xmax holding the given values (unclamped).
inline distribution Filled(double xmin, double xmax, std::initializer_list<double> values) {
  distribution d(xmin, xmax, static_cast<int>(values.size()) - 1);
  int i = 0;
  for (double v : values) d.PutValue(i++, v);
  return d;
}

// A point list of (x, value) pairs in the given order.
inline distribution2 Points(std::initializer_list<std::pair<double, double>> points) {
  distribution2 d(0, 1, static_cast<int>(points.size()) - 1);
  int i = 0;
  for (const auto& [x, v] : points) d.PutPoint(i++, x, v);
  d.UpdateRange();
  return d;
}

}  // namespace zefa::testing_fixtures
