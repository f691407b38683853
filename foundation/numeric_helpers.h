#pragma once
// Small numerical helpers: powers, root sums of squares, running extrema and
// decimal rounding.

namespace zefa {

constexpr double Square(double x) { return x * x; }
constexpr double Cube(double x) { return x * x * x; }

// x^(1/3) evaluated as exp(ln x / 3), as the nuclear-size formulas do (0 at x = 0).
double CubeRoot(double x);

// sqrt(a^2 + b^2 + c^2 + d^2); 0 when the sum is not positive.
double RootSumSquares4(double a, double b, double c, double d);

// Widens [minimum, maximum] to hold `value`; true when minimum < maximum afterwards.
// Searches start from minimum = kSearchMinStart and maximum = kSearchMaxStart.
bool UpdateMinMax(double value, double& minimum, double& maximum);

// x rounded half up to `decimals` decimals: trunc((x + 0.5 x 10^-n) x 10^n) / 10^n.
double RoundToDecimals(double x, int decimals);

}  // namespace zefa
