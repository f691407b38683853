/*
 * Evaluates small formulas that keep no state between calls.
 */
#include "foundation/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace zefa {

// Zero works because ln 0 is minus infinity and its exponential 0; a negative x gives NaN.
double CubeRoot(double x) { return std::exp(std::log(x) / 3.0); }

double Polynomial(int degree, double x, std::span<const double> c) {
  const int last = std::min(degree, static_cast<int>(c.size()) - 1);
  double sum = 0;
  // Horner's scheme from the highest coefficient down: c = {1, 2, 3} at x = 2 runs through 3, 8
  // and 17. An empty span gives 0.
  for (int i = last; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

double RootSumSquares4(double a, double b, double c, double d) {
  const double sum = a * a + b * b + c * c + d * d;
  return sum > 0 ? std::sqrt(sum) : 0;
}

bool UpdateMinMax(double value, double& minimum, double& maximum) {
  if (value < minimum) minimum = value;
  if (value > maximum) maximum = value;
  return minimum < maximum;
}

double RoundToDecimals(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::trunc((x + 0.5 / scale) * scale) / scale;
}

}  // namespace zefa
