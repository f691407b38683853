#pragma once
// Chart-line requests and curve values for the tests of the chart-line plots.

#include <cmath>
#include <vector>

#include "commands/nuclear_property_plot.h"
#include "foundation/constants.h"
#include "numerics/distribution.h"

namespace zefa::testing_support {

// A request of type Request for the values first..last of fixedKind against axisKind.
template <class Request>
Request LinesOf(int fixedKind, int axisKind, int first, int last) {
  Request request;
  request.fixedKind = fixedKind;
  request.axisKind = axisKind;
  request.first = first;
  request.last = last;
  return request;
}

// The value of the curve at x, or -777 off its grid.
inline double ValueAt(const distribution& curve, int x) {
  const int j = static_cast<int>(std::lround(x - curve.GetXmin()));
  return j >= 0 && j <= curve.GetN() ? curve.GetValue(j) : kAbsentValue;
}

}  // namespace zefa::testing_support
