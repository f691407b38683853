#pragma once
// Small numerical helpers: powers, polynomials, root sums of squares, running
// extrema and decimal rounding.

#include <span>

namespace zefa {

constexpr double Square(double x) { return x * x; }
constexpr double Cube(double x) { return x * x * x; }

// x^(1/3) evaluated as exp(ln x / 3), as the nuclear-size formulas do (0 at x = 0).
double CubeRoot(double x);

// Sum of c[i] x^i for i = 0..degree (coefficients beyond the span count as 0).
double Polynomial(int degree, double x, std::span<const double> c);

// sqrt(a^2 + b^2 + c^2 + d^2); 0 when the sum is not positive.
double RootSumSquares4(double a, double b, double c, double d);
inline double RootSumSquares(double a, double b, double c = 0) { return RootSumSquares4(a, b, c, 0); }

// Widens [minimum, maximum] to hold `value`; true when minimum < maximum afterwards.
// Searches start from minimum = kSearchMinStart and maximum = kSearchMaxStart.
bool UpdateMinMax(double value, double& minimum, double& maximum);

// x rounded half up to `decimals` decimals: trunc((x + 0.5 x 10^-n) x 10^n) / 10^n.
double RoundToDecimals(double x, int decimals);

}  // namespace zefa
