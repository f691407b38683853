#pragma once
// Exponentials and powers guarded against overflow.

#include <algorithm>
#include <cmath>

namespace zefa {

// e^min(x, 11356): stays inside the extended-precision range.
inline long double SafeExpLong(double x) { return std::exp(static_cast<long double>(std::min(x, 11356.0))); }

// e^min(x, 709): stays inside the double range.
inline double SafeExp(double x) { return std::exp(std::min(x, 709.0)); }

// e^x for x <= 200; above 200 the exponent is compressed to 200 + 0.01 x and
// capped at 300 (the jump at x = 200 is part of the function). Takes
// interpolated logarithms back.
inline double SoftExp(double x) {
  if (x <= 200.0) return std::exp(x);
  return std::exp(std::min(200.0 + 0.01 * x, 300.0));
}

// v^p as SafeExpLong(p ln v), v first limited to [-1e300, 1e300].
inline long double SafePower(double v, double p) {
  return SafeExpLong(p * std::log(std::clamp(v, -1e300, 1e300)));
}

}  // namespace zefa
