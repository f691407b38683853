#pragma once
// Least-squares fits of tabulated points: a polynomial (optionally in ln x
// and/or ln y) and a straight line through a fixed intercept.
// Both report the quality of the fit over the n points, with d_i = y_i - f_i:
// relative error = sqrt(sum (d_i / y_i)^2 / n) x 100 (per cent; points with
// y_i = 0 count 0) and absolute error = sqrt(sum d_i^2 / n).

#include <span>

namespace zefa {

// Which axes the polynomial is fitted in.
enum class FitAxes { kLinear = 0, kLogX = 1, kLogXLogY = 2, kLogY = 3 };

// Fits y = c0 + c1 u + ... + cm u^m (u = ln x in the log-x modes; the
// polynomial gives ln y in the log-y modes). `coefficients` receives c0..cm;
// `fitted` (empty or n values) receives the fitted y. Returns 1; -1 when
// order >= n or the spans do not fit; -2 when a logarithmic axis meets a value
// that is not positive. On failure no output is touched.
int PolynomialFit(std::span<const double> x, std::span<const double> y, std::span<double> fitted,
                  std::span<double> coefficients, int order, FitAxes axes, double& relativeError,
                  double& absoluteError);

// Slope of y = intercept + slope x, with intercept = coefficients[0] given and
// the slope returned in coefficients[1]: the mean of the point slopes
// (y_i - intercept) / x_i weighted by sqrt|x_i|; points with |x_i| < 1e-10 do
// not count. Returns 1; -1 when no point counts or the spans do not fit
// (outputs untouched).
int LinearFitFixedIntercept(std::span<const double> x, std::span<const double> y,
                            std::span<double> fitted, std::span<double, 2> coefficients,
                            double& relativeError, double& absoluteError);

}  // namespace zefa
