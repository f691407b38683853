/*
 * Fits a polynomial or a line of fixed intercept to tabulated points by direct sums, without
 * iteration. PolynomialFit checks its input, moves the points to the chosen axes, builds the
 * normal equations and has SolveNormalEquations write the coefficients. Both fits then evaluate
 * their curve at the points and pass it to ReportQuality, which fills the caller's outputs. Input
 * checks come before the first write, so a refused call leaves the outputs alone.
 */
#include "foundation/least_squares_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/constants.h"

namespace zefa {
namespace {

bool LogX(FitAxes axes) { return axes == FitAxes::kLogX || axes == FitAxes::kLogXLogY; }
bool LogY(FitAxes axes) { return axes == FitAxes::kLogXLogY || axes == FitAxes::kLogY; }

bool SpansFit(std::span<const double> x, std::span<const double> y, std::span<double> fitted) {
  // An empty `fitted` means the caller does not want the curve; a longer one is accepted and its
  // tail is not written.
  return y.size() == x.size() && (fitted.empty() || fitted.size() >= x.size());
}

// Stores the fitted values (when asked for) and the two error measures.
void ReportQuality(std::span<const double> y, const std::vector<double>& values,
                   std::span<double> fitted, double& relativeError, double& absoluteError) {
  double sumRelative = 0;
  double sumAbsolute = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    // The fitted value is stored before y[i] is read, so `fitted` must not share storage with y,
    // or the deviations would come out as 0.
    if (!fitted.empty()) fitted[i] = values[i];
    const double d = y[i] - values[i];
    const double r = y[i] == 0 ? 0 : d / y[i];
    sumRelative += r * r;
    sumAbsolute += d * d;
  }
  // Both callers refuse empty input before this point, so n is at least 1.
  const auto n = static_cast<double>(y.size());
  relativeError = std::sqrt(sumRelative / n) * 100;
  absoluteError = std::sqrt(sumAbsolute / n);
}

// Solves the normal equations held in the (m+1) x (m+2) augmented matrix `a`
// by row pivoting, Crout decomposition with a unit upper triangle and back substitution.
void SolveNormalEquations(std::vector<std::vector<double>>& a, std::span<double> c) {
  const std::size_t m = a.size() - 1;
  for (std::size_t k = 0; k <= m; ++k) {
    // Rows are ordered once, before the elimination. A swap moves the right-hand side in the last
    // column along with its row, and columns stay put, so c keeps its order.
    std::size_t pivot = k;
    for (std::size_t row = k; row <= m; ++row) {
      if (std::abs(a[row][k]) >= std::abs(a[pivot][k])) pivot = row;  // ties: the later row
    }
    if (pivot != k) std::swap(a[pivot], a[k]);
  }
  // The pivot is not 0: column 0 holds the point count, and the largest entry was moved to the
  // top.
  for (std::size_t l = 1; l <= m + 1; ++l) a[0][l] /= a[0][0];
  for (std::size_t k = 1; k <= m; ++k) {
    for (std::size_t l = k; l <= m; ++l) {
      for (std::size_t j = 0; j < k; ++j) a[l][k] -= a[l][j] * a[j][k];
    }
    for (std::size_t l = k + 1; l <= m + 1; ++l) {
      double sum = a[k][l];
      for (std::size_t j = 0; j < k; ++j) sum -= a[k][j] * a[j][l];
      // A zero pivot means the points do not determine this coefficient, which then becomes 0.
      // Points (2, 3) and (2, 5) with order 1 give c1 = 0 and c0 = 4, the mean.
      a[k][l] = a[k][k] == 0 ? 0 : sum / a[k][k];
    }
  }
  // Runs from the last coefficient down, as each one needs those after it. The test before the
  // decrement ends the unsigned loop at 0.
  for (std::size_t i = m + 1; i-- > 0;) {
    c[i] = a[i][m + 1];
    for (std::size_t j = i + 1; j <= m; ++j) c[i] -= a[i][j] * c[j];
  }
}

}  // namespace

int PolynomialFit(std::span<const double> x, std::span<const double> y, std::span<double> fitted,
                  std::span<double> coefficients, int order, FitAxes axes, double& relativeError,
                  double& absoluteError) {
  const std::size_t n = x.size();
  // The sign of the order is tested first, so the casts to an unsigned type see no negative
  // number.
  if (order < 0 || static_cast<std::size_t>(order) >= n || !SpansFit(x, y, fitted) ||
      coefficients.size() < static_cast<std::size_t>(order) + 1) {
    return kInvalidInput;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if ((LogX(axes) && x[i] <= 0) || (LogY(axes) && y[i] <= 0)) return kLostOrAborted;
  }

  const auto m = static_cast<std::size_t>(order);
  std::vector<double> u(n), v(n);
  for (std::size_t i = 0; i < n; ++i) {
    // In the log-y modes the squares of ln y deviations are minimised, while the reported errors
    // are measured in y itself.
    u[i] = LogX(axes) ? std::log(x[i]) : x[i];
    v[i] = LogY(axes) ? std::log(y[i]) : y[i];
  }
  const std::span<double> c = coefficients.first(m + 1);
  std::fill(c.begin(), c.end(), 0.0);

  // Sums of u^k u^l and u^k v over the points.
  std::vector<std::vector<double>> a(m + 1, std::vector<double>(m + 2, 0.0));
  // The matrix needs powers up to u^(2m), five of them for a parabola. Starting from 1 keeps the
  // zeroth power right at u = 0.
  std::vector<double> powers(2 * m + 1);
  for (std::size_t i = 0; i < n; ++i) {
    double power = 1;
    for (double& p : powers) {
      p = power;
      power *= u[i];
    }
    for (std::size_t k = 0; k <= m; ++k) {
      for (std::size_t l = 0; l <= m; ++l) a[k][l] += powers[k + l];
      a[k][m + 1] += powers[k] * v[i];
    }
  }
  SolveNormalEquations(a, c);

  std::vector<double> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    double f = 0;
    double power = 1;
    for (std::size_t k = 0; k <= m; ++k) {
      f += c[k] * power;
      power *= u[i];
    }
    values[i] = LogY(axes) ? std::exp(f) : f;
  }
  ReportQuality(y, values, fitted, relativeError, absoluteError);
  return 1;
}

int LinearFitFixedIntercept(std::span<const double> x, std::span<const double> y,
                            std::span<double> fitted, std::span<double, 2> coefficients,
                            double& relativeError, double& absoluteError) {
  if (!SpansFit(x, y, fitted)) return kInvalidInput;
  // Element 0 is an input here and is left unchanged.
  const double intercept = coefficients[0];
  double sumWeights = 0;
  double sumSlopes = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::abs(x[i]) < 1e-10) continue;
    // With intercept 1, points (1, 3) and (4, 13) have slopes 2 and 3 and weights 1 and 2, so the
    // result is 8 / 3. Points skipped near x = 0 still count in the error measures.
    const double weight = std::sqrt(std::abs(x[i]));
    sumWeights += weight;
    sumSlopes += weight * (y[i] - intercept) / x[i];
  }
  if (sumWeights == 0) return kInvalidInput;
  const double slope = sumSlopes / sumWeights;
  coefficients[1] = slope;
  std::vector<double> values(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) values[i] = intercept + slope * x[i];
  ReportQuality(y, values, fitted, relativeError, absoluteError);
  return 1;
}

}  // namespace zefa
