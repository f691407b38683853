#pragma once
// Guarded exponentials of the de-excitation models.

#include <algorithm>
#include <cmath>

namespace zefa {

// e^min(x, 709): stays inside the double range.
inline double SafeExp(double x) { return std::exp(std::min(x, 709.0)); }

// e^x for x <= 200; above 200 the exponent is compressed to 200 + 0.01 x and
// capped at 300 (the jump at x = 200 is part of the function). Takes
// interpolated logarithms back.
inline double SoftExp(double x) {
  if (x <= 200.0) return std::exp(x);
  return std::exp(std::min(200.0 + 0.01 * x, 300.0));
}

}  // namespace zefa
