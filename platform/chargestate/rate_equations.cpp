/*
 * Solves the linear rate equations between neighbouring charge states. RateMatrix builds the
 * matrix that both the equilibrium and the finite-layer solution take, while the relaxation rate
 * is found straight from the cross sections. The finite layer is split into a short step, summed
 * as a series, which is then squared back up to the full thickness.
 */
#include "platform/chargestate/rate_equations.h"

#include <algorithm>
#include <cmath>

namespace zefa {

namespace {

Matrix Product(const Matrix& a, const Matrix& b) {
  const size_t n = a.size();
  Matrix c(n, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < n; ++k) {
      // In the series the left factor is tridiagonal, so skipping its zeros avoids most of the
      // work.
      if (a[i][k] == 0) continue;
      for (size_t j = 0; j < n; ++j) c[i][j] += a[i][k] * b[k][j];
    }
  return c;
}

std::vector<double> Apply(const Matrix& a, const std::vector<double>& v) {
  std::vector<double> w(v.size(), 0.0);
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = 0; j < v.size(); ++j) w[i] += a[i][j] * v[j];
  return w;
}

// exp(A h) for q h <= 1, q = the largest exit rate: e^(-qh) sum (qh)^k / k! B^k, B = I + A / q.
Matrix ShortStepPropagator(const Matrix& A, double q, double h) {
  const size_t n = A.size();
  Matrix b = A;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) b[i][j] /= q;
    b[i][i] += 1;
  }
  Matrix power(n, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < n; ++i) power[i][i] = 1;
  Matrix sum(n, std::vector<double>(n, 0.0));
  const double qh = q * h;
  double weight = std::exp(-qh), total = 0;
  constexpr double kTail = 1e-17;
  // With qh at most 1 the weights shrink at least as fast as 1 / k!, so the sum converges long
  // before the cap of 60. The cap ends the loop when rounding keeps total just below 1.
  for (int k = 0; 1 - total > kTail && k < 60; ++k) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) sum[i][j] += weight * power[i][j];
    total += weight;
    weight *= qh / (k + 1);
    power = Product(b, power);
  }
  return sum;
}

// Number of eigenvalues below x of the symmetric tridiagonal matrix (diagonal d, off-diagonal e).
int EigenvaluesBelow(const std::vector<double>& d, const std::vector<double>& e, double x) {
  // Counts the negative pivots of the elimination of (matrix - x), which equals the number of
  // eigenvalues below x.
  int count = 0;
  double pivot = 1;
  for (size_t k = 0; k < d.size(); ++k) {
    const double coupling = k == 0 ? 0 : e[k - 1] * e[k - 1];
    pivot = d[k] - x - (k == 0 ? 0 : coupling / pivot);
    // A zero pivot would be the next divisor; the tiny negative value counts it as below x.
    if (pivot == 0) pivot = -1e-300;
    if (pivot < 0) ++count;
  }
  return count;
}

}  // namespace

Matrix RateMatrix(const ChargeChangingRates& rates) {
  // Column k is the state being left, row the state entered. Capture {2, 1, 0} and loss {0, 4, 3}
  // give the rows (-2, 4, 0), (2, -5, 3), (0, 1, -3).
  const int n = rates.MaxElectrons() + 1;
  Matrix A(n, std::vector<double>(n, 0.0));
  for (int k = 0; k < n; ++k) {
    if (k + 1 < n) {
      A[k + 1][k] += rates.capture[k];
      A[k][k] -= rates.capture[k];
    }
    if (k > 0) {
      A[k - 1][k] += rates.loss[k];
      A[k][k] -= rates.loss[k];
    }
  }
  return A;
}

std::vector<double> EquilibriumFractions(const Matrix& A) {
  const int n = static_cast<int>(A.size());
  // p[i][j]: rate from state i to state j.
  Matrix p(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) p[i][j] = A[j][i];
  // Removes the states from the top down, rerouting each path through m to the states below it.
  // For the rates 0->1 = 2, 1->2 = 1, 1->0 = 4, 2->1 = 3 this leaves p[1][2] = 1/3 and p[0][1] =
  // 1/2, and the loop after it builds 1, 1/2, 1/6, normalised to 0.6, 0.3, 0.1.
  for (int m = n - 1; m > 0; --m) {
    double exit = 0;
    for (int j = 0; j < m; ++j) exit += p[m][j];
    if (!(exit > 0)) return {};
    for (int i = 0; i < m; ++i) p[i][m] /= exit;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j)
        if (i != j) p[i][j] += p[i][m] * p[m][j];
  }
  std::vector<double> f(n, 0.0);
  f[0] = 1;
  double sum = 1;
  for (int j = 1; j < n; ++j) {
    for (int i = 0; i < j; ++i) f[j] += f[i] * p[i][j];
    sum += f[j];
  }
  for (double& v : f) v /= sum;
  return f;
}

std::vector<double> FractionsAfter(const Matrix& A, const std::vector<double>& incoming, double x) {
  const size_t n = A.size();
  double q = 0;
  for (size_t i = 0; i < n; ++i) q = std::max(q, -A[i][i]);
  if (!(x > 0) || q <= 0) return incoming;
  // Halves the step until q h is at most 1, as the series requires: q x = 10 gives 4 squarings and
  // q h = 0.625.
  const int squarings = std::max(0, static_cast<int>(std::ceil(std::log2(q * x))));
  Matrix propagator = ShortStepPropagator(A, q, std::ldexp(x, -squarings));
  for (int s = 0; s < squarings; ++s) propagator = Product(propagator, propagator);
  std::vector<double> f = Apply(propagator, incoming);
  double sum = 0;
  for (double& v : f) {
    v = std::max(v, 0.0);
    sum += v;
  }
  if (sum > 0)
    for (double& v : f) v /= sum;
  return f;
}

double SlowestRelaxationRate(const ChargeChangingRates& rates) {
  const int n = rates.MaxElectrons() + 1;
  if (n < 2) return 0;
  // D^-1/2 A D^1/2 with D the equilibrium fractions is symmetric: off-diagonal sqrt(c_k l_k+1).
  std::vector<double> d(n), e(n - 1);
  double lowest = 0;
  for (int k = 0; k < n; ++k) {
    d[k] = -((k + 1 < n ? rates.capture[k] : 0) + (k > 0 ? rates.loss[k] : 0));
    if (k + 1 < n) e[k] = std::sqrt(rates.capture[k] * rates.loss[k + 1]);
    // Gershgorin bound: no eigenvalue lies below the smallest diagonal entry less its neighbouring
    // couplings, so the bisection starts with the root enclosed.
    lowest = std::min(lowest, d[k] - (k > 0 ? e[k - 1] : 0) - (k + 1 < n ? e[k] : 0));
  }
  // The largest eigenvalue is 0; bisect for the next one.
  double lo = lowest, hi = 0;
  for (int i = 0; i < 200 && hi - lo > 1e-13 * std::abs(lo); ++i) {
    const double mid = 0.5 * (lo + hi);
    // All n - 1 eigenvalues other than 0 lie below mid, so the one sought does too and mid becomes
    // the upper end.
    if (EigenvaluesBelow(d, e, mid) >= n - 1)
      hi = mid;
    else
      lo = mid;
  }
  return -0.5 * (lo + hi);
}

}  // namespace zefa
