/*
 * Advances stiff differential equations by one error-controlled step, either with a four-stage
 * Rosenbrock formula or by extrapolating semi-implicit midpoint runs of ever finer substeps. Both
 * are templates on the index base B (0 or 1) and on a Jacobian object, which is evaluated once at
 * the start of the step, factored again for each new step or substep size, and then used for
 * several solves. The public step functions choose the base, the source of the Jacobian and, for
 * extrapolation, a per-thread state that carries the order choice from call to call.
 */
#include "numerics/stiff_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/lu_decomposition.h"
#include "numerics/numerical_error.h"
#include "numerics/work_arrays.h"

namespace zefa {
namespace {

// A matrix of separately allocated rows, indexed like the vectors of a
// B-based routine.
class WorkMatrix {
 public:
  WorkMatrix(int rows, int columns) : rows_(rows), columns_(columns), m_(NewMatrix0(rows, columns)) {}
  ~WorkMatrix() { DeleteMatrix0(m_, rows_, columns_); }
  WorkMatrix(const WorkMatrix&) = delete;
  WorkMatrix& operator=(const WorkMatrix&) = delete;
  double** get() { return m_; }

 private:
  int rows_;
  int columns_;
  double** m_;
};

template <int B>
void DecomposeLU(double** a, int n, int* indx) {
  double d = 0.0;
  if constexpr (B == 1) LUDecompose(a, n, indx, &d);
  else LUDecompose0(a, n, indx, &d);
}

template <int B>
void SolveLU(double* const* a, int n, const int* indx, double* b) {
  if constexpr (B == 1) LUBackSubstitute(a, n, indx, b);
  else LUBackSubstitute0(a, n, indx, b);
}

// floor is the least value returned. The errors are divided by yscal, so its entries must not be
// 0.
template <int B>
double ScaledErrorMax(const double* err, const double* yscal, int n, double floor) {
  double errmax = floor;
  for (int i = B; i < n + B; ++i) errmax = std::max(errmax, std::fabs(err[i] / yscal[i]));
  return errmax;
}

// The full Jacobian dfdy of a B-based routine (filled by evaluate(x, y,
// dfdx)) and the LU decomposition of diagonal I + jacobianFactor dfdy.
template <int B, class Evaluator>
class DenseJacobian {
 public:
  DenseJacobian(int n, double* const* dfdy, Evaluator evaluate)
      : n_(n), dfdy_(dfdy), a_(n + B, n + B), indx_(n + B), evaluate_(evaluate) {}
  void Evaluate(double x, double* y, const double*, double* dfdx) { evaluate_(x, y, dfdx); }
  // The decomposition works in place, so it gets a copy in a_; dfdy_ survives, and a retry with
  // another step needs no new Evaluate.
  void Factor(double diagonal, double jacobianFactor) {
    for (int i = B; i < n_ + B; ++i) {
      for (int j = B; j < n_ + B; ++j) a_.get()[i][j] = jacobianFactor * dfdy_[i][j];
      a_.get()[i][i] += diagonal;
    }
    DecomposeLU<B>(a_.get(), n_, indx_.data());
  }
  void Solve(double* b) { SolveLU<B>(a_.get(), n_, indx_.data(), b); }

 private:
  int n_;
  double* const* dfdy_;
  WorkMatrix a_;
  std::vector<int> indx_;
  Evaluator evaluate_;
};

template <int B, class Evaluator>
DenseJacobian<B, Evaluator> MakeDense(int n, double* const* dfdy, Evaluator evaluate) {
  return DenseJacobian<B, Evaluator>(n, dfdy, evaluate);
}

// Kaps-Rentrop coefficients of the fourth-order Rosenbrock step.
constexpr double kGamma = 0.5;
constexpr double kA21 = 2.0, kA31 = 1.92, kA32 = 0.24;
constexpr double kC21 = -8.0, kC31 = 14.88, kC32 = 2.4, kC41 = -0.896, kC42 = -0.432, kC43 = -0.4;
constexpr double kB1 = 19.0 / 9.0, kB2 = 0.5, kB3 = 25.0 / 108.0, kB4 = 125.0 / 108.0;
constexpr double kE1 = 17.0 / 54.0, kE2 = 7.0 / 36.0, kE3 = 0.0, kE4 = 125.0 / 108.0;
constexpr double kD1 = 0.5, kD2 = -1.5, kD3 = 2.42, kD4 = 0.116;
constexpr double kX2 = 1.0, kX3 = 0.6;
constexpr double kRosenbrockSafety = 0.9;
constexpr double kRosenbrockGrow = 1.5;
constexpr double kRosenbrockGrowExponent = -0.25;
constexpr double kRosenbrockShrink = 0.5;
constexpr double kRosenbrockShrinkExponent = -1.0 / 3.0;
// The two growth rules meet at this value: 0.1296^(-0.25) = 1 / 0.6, and 0.9 / 0.6 = 1.5, which is
// kRosenbrockGrow.
constexpr double kRosenbrockGrowThreshold = 0.1296;
constexpr int kRosenbrockMaxTry = 40;

// jacobian: Evaluate, Factor and Solve as StiffJacobian.
template <int B, class Jacobian>
StiffStepStatus Rosenbrock(double* y, double* dydx, int n, double* x, double htry, double eps,
                           const double* yscal, double* hdid, double* hnext, OdeRates derivs,
                           Jacobian& jacobian) {
  const int size = n + B;
  std::vector<double> g1(size), g2(size), g3(size), g4(size), err(size), dfdx(size);
  std::vector<double> ysav(y, y + size), dysav(dydx, dydx + size);
  const double xsav = *x;
  // The Jacobian belongs to the start point and serves every retry. This call has to precede the
  // first derivs call, because an estimated Jacobian reads the caller's dydx, which the stages
  // overwrite.
  jacobian.Evaluate(xsav, ysav.data(), dysav.data(), dfdx.data());
  double h = htry;
  for (int attempt = 0; attempt < kRosenbrockMaxTry; ++attempt) {
    // The matrix I / (0.5 h) - J depends on h, so each attempt factors it anew; the four solves
    // below share that factorisation.
    jacobian.Factor(1.0 / (kGamma * h), -1.0);
    for (int i = B; i < size; ++i) g1[i] = dysav[i] + h * kD1 * dfdx[i];
    jacobian.Solve(g1.data());
    for (int i = B; i < size; ++i) y[i] = ysav[i] + kA21 * g1[i];
    *x = xsav + kX2 * h;
    derivs(*x, y, dydx);
    for (int i = B; i < size; ++i) g2[i] = dydx[i] + h * kD2 * dfdx[i] + kC21 * g1[i] / h;
    jacobian.Solve(g2.data());
    for (int i = B; i < size; ++i) y[i] = ysav[i] + kA31 * g1[i] + kA32 * g2[i];
    *x = xsav + kX3 * h;
    derivs(*x, y, dydx);
    for (int i = B; i < size; ++i)
      g3[i] = dydx[i] + h * kD3 * dfdx[i] + (kC31 * g1[i] + kC32 * g2[i]) / h;
    jacobian.Solve(g3.data());
    // No derivs call precedes this stage: it reuses the rates of the third one, so an attempt
    // costs three evaluations.
    for (int i = B; i < size; ++i)
      g4[i] = dydx[i] + h * kD4 * dfdx[i] + (kC41 * g1[i] + kC42 * g2[i] + kC43 * g3[i]) / h;
    jacobian.Solve(g4.data());
    for (int i = B; i < size; ++i) {
      y[i] = ysav[i] + kB1 * g1[i] + kB2 * g2[i] + kB3 * g3[i] + kB4 * g4[i];
      err[i] = kE1 * g1[i] + kE2 * g2[i] + kE3 * g3[i] + kE4 * g4[i];
    }
    *x = xsav + h;
    if (*x == xsav) NumericalError("stepsize not significant in stiff");
    const double errmax = ScaledErrorMax<B>(err.data(), yscal, n, 0.0) / eps;
    // On acceptance x and y stand at the new point, but dydx still holds the rates at xsav + 0.6
    // h, so it must be evaluated anew before the next step.
    if (errmax <= 1.0) {
      *hdid = h;
      *hnext = errmax > kRosenbrockGrowThreshold
                   ? kRosenbrockSafety * h * std::pow(errmax, kRosenbrockGrowExponent)
                   : kRosenbrockGrow * h;
      return StiffStepStatus::kOk;
    }
    const double shrunk = kRosenbrockSafety * h * std::pow(errmax, kRosenbrockShrinkExponent);
    // A retry keeps at least half the last step: for h = 0.1 and errmax = 8 the formula gives
    // 0.045, and 0.05 is used. With a negative h the longer step is the smaller number, hence min.
    h = h >= 0.0 ? std::max(shrunk, kRosenbrockShrink * h) : std::min(shrunk, kRosenbrockShrink * h);
  }
  // If NumericalError returns, x, y and dydx get their start values back, so kTooManyAttempts
  // leaves the caller at the old point.
  NumericalError("exceeded MAXTRY in stiff");
  *x = xsav;
  std::copy(ysav.begin(), ysav.end(), y);
  std::copy(dysav.begin(), dysav.end(), dydx);
  return StiffStepStatus::kTooManyAttempts;
}

// Crosses htot in nstep equal substeps with a single factorisation of I - h J, calling derivs
// nstep times. del carries the increment from one substep to the next. yout doubles as right-hand
// side and rate buffer, so it must not overlap y, which is still read after yout has been written.
template <int B, class Jacobian>
void Midpoint(const double* y, const double* dydx, const double* dfdx, Jacobian& jacobian, int n,
              double xs, double htot, int nstep, double* yout, OdeRates derivs) {
  const int size = n + B;
  std::vector<double> ytemp(size), del(size);
  const double h = htot / nstep;
  jacobian.Factor(1.0, -h);
  for (int i = B; i < size; ++i) yout[i] = h * (dydx[i] + h * dfdx[i]);
  jacobian.Solve(yout);
  for (int i = B; i < size; ++i) {
    del[i] = yout[i];
    ytemp[i] = y[i] + del[i];
  }
  double x = xs + h;
  derivs(x, ytemp.data(), yout);
  for (int step = 2; step <= nstep; ++step) {
    for (int i = B; i < size; ++i) yout[i] = h * yout[i] - del[i];
    jacobian.Solve(yout);
    for (int i = B; i < size; ++i) {
      del[i] += 2.0 * yout[i];
      ytemp[i] += del[i];
    }
    x += h;
    derivs(x, ytemp.data(), yout);
  }
  // The closing solve smooths the result; its correction is added once, not doubled as in the
  // loop.
  for (int i = B; i < size; ++i) yout[i] = h * yout[i] - del[i];
  jacobian.Solve(yout);
  for (int i = B; i < size; ++i) yout[i] += ytemp[i];
}

// Enters the estimate made at xest as row iest of a polynomial tableau and extrapolates to
// abscissa 0. Calls must come in the order iest = 1, 2, ... with the same x and d, which keep the
// earlier abscissas and the last row. The abscissas have to differ, since their differences are
// divisors. yz receives the extrapolated values and dy the last correction, which serves as the
// error estimate.
template <int B>
void Extrapolate(int iest, double xest, const double* yest, double* yz, double* dy, int nv,
                 double* x, double** d) {
  x[iest] = xest;
  for (int j = B; j < nv + B; ++j) dy[j] = yz[j] = yest[j];
  if (iest == 1) {
    for (int j = B; j < nv + B; ++j) d[j][1] = yest[j];
    return;
  }
  std::vector<double> c(yest, yest + nv + B);
  for (int k1 = 1; k1 < iest; ++k1) {
    // For abscissas 0.25 and then 1/36, delta is 4.5 and f1 is 0.125, so the correction is an
    // eighth of the difference between the two estimates.
    double delta = 1.0 / (x[iest - k1] - xest);
    const double f1 = xest * delta;
    const double f2 = x[iest - k1] * delta;
    for (int j = B; j < nv + B; ++j) {
      const double q = d[j][k1];
      d[j][k1] = dy[j];
      delta = c[j] - q;
      dy[j] = f1 * delta;
      c[j] = f2 * delta;
      yz[j] += dy[j];
    }
  }
  for (int j = B; j < nv + B; ++j) d[j][iest] = dy[j];
}

// Semi-implicit extrapolation (Bader-Deuflhard) constants.
constexpr int kMaxColumns = 7;
constexpr double kSafe1 = 0.25;
constexpr double kSafe2 = 0.7;
constexpr double kReductionMax = 1e-5;
constexpr double kReductionMin = 0.7;
constexpr double kErrorFloor = 1e-30;
constexpr double kScaleMax = 0.1;
// Entry 0 is unused, and the last one enters only the work estimates, since a step tries at most
// kMaxColumns columns.
constexpr int kSubsteps[kMaxColumns + 2] = {0, 2, 6, 10, 14, 22, 34, 50, 70};

// Work coefficients and order choice kept between the calls of one form.
struct ExtrapolationState {
  bool first = true;
  double epsold = -1.0;
  int nvold = -1;
  double xnew = 0.0;
  int kmax = 0;
  int kopt = 0;
  double a[kMaxColumns + 2] = {};
  double alf[kMaxColumns + 1][kMaxColumns + 1] = {};
};

// Builds the cost table a and the step factors alf for a new eps or n, then picks the highest
// column worth trying. hnext and xnew get a value that no ordinary call matches, so Extrapolation
// treats the step as a first one.
void PrepareWork(ExtrapolationState& s, double eps, int n, double* hnext) {
  *hnext = s.xnew = -1.0e29;
  const double eps1 = kSafe1 * eps;
  s.a[1] = kSubsteps[1] + 1;
  for (int k = 1; k <= kMaxColumns; ++k) s.a[k + 1] = s.a[k] + kSubsteps[k + 1];
  // With costs a[2] = 9 and a[3] = 19 and eps = 1e-4, alf[1][2] is (2.5e-5)^(-10/51), about 8.
  for (int q = 2; q <= kMaxColumns; ++q)
    for (int k = 1; k < q; ++k)
      s.alf[k][q] = std::pow(eps1, (s.a[k + 1] - s.a[q + 1]) /
                                       ((s.a[q + 1] - s.a[1] + 1.0) * (2 * k + 1)));
  s.epsold = eps;
  s.nvold = n;
  // The Jacobian is charged as n evaluations only after alf has been formed, and the sums are
  // rebuilt: n = 3 gives costs 6, 12, 22, 36 and so on.
  s.a[1] += n;
  for (int k = 1; k <= kMaxColumns; ++k) s.a[k + 1] = s.a[k] + kSubsteps[k + 1];
  // The search starts at 2 because column 1 alone gives no error estimate; if no column meets the
  // test, kopt ends at kMaxColumns.
  for (s.kopt = 2; s.kopt < kMaxColumns; ++s.kopt)
    if (s.a[s.kopt + 1] > s.a[s.kopt] * s.alf[s.kopt - 1][s.kopt]) break;
  s.kmax = s.kopt;
}

// Adds midpoint columns until the scaled error falls below 1, or cuts h and begins again from
// ysav. x moves only on acceptance, while dydx keeps the rates of the start point throughout, so
// it must be renewed before the next call.
template <int B, class Jacobian>
void Extrapolation(ExtrapolationState& s, double* y, double* dydx, int n, double* x, double htry,
                   double eps, const double* yscal, double* hdid, double* hnext, OdeRates derivs,
                   Jacobian& jacobian) {
  const int size = n + B;
  if (eps != s.epsold || n != s.nvold) PrepareWork(s, eps, n, hnext);
  std::vector<double> dfdx(size), ysav(y, y + size), yseq(size), yerr(size);
  double err[kMaxColumns + 1] = {};
  double xs[kMaxColumns + 1] = {};
  WorkMatrix tableau(size, kMaxColumns + 1);
  double h = htry;
  jacobian.Evaluate(*x, y, dydx, dfdx.data());
  // *hnext is also an input: to continue, the caller leaves it as the last call set it and passes
  // the same value as htry. Another x or step drops the learned order and lets every column from 2
  // on end the step.
  if (*x != s.xnew || h != *hnext) {
    s.first = true;
    s.kopt = s.kmax;
  }
  bool reduced = false;
  int k = 0;
  for (;;) {
    double red = 0.0;
    bool passed = false;
    for (k = 1; k <= s.kmax; ++k) {
      s.xnew = *x + h;
      if (s.xnew == *x) NumericalError("step size underflow in stifbs");
      Midpoint<B>(ysav.data(), dydx, dfdx.data(), jacobian, n, *x, h, kSubsteps[k], yseq.data(), derivs);
      // The midpoint error runs in even powers of the substep, so its square is the abscissa taken
      // to 0.
      const double substep = h / kSubsteps[k];
      Extrapolate<B>(k, substep * substep, yseq.data(), y, yerr.data(), n, xs, tableau.get());
      if (k == 1) continue;
      const double errmax = ScaledErrorMax<B>(yerr.data(), yscal, n, kErrorFloor) / eps;
      const int km = k - 1;
      // err is the divisor of h that would bring the error down to kSafe1 eps: errmax = 2 in
      // column 2 gives (2 / 0.25)^(1/3) = 2, so half the step.
      err[km] = std::pow(errmax / kSafe1, 1.0 / (2 * km + 1));
      if (k < s.kopt - 1 && !s.first) continue;
      if (errmax < 1.0) {
        passed = true;
        break;
      }
      // The tests from here on give up on this h, either because no further column is allowed or
      // because the error is too large for the remaining ones to mend; each proposes its own
      // reduction.
      if (k == s.kmax || k == s.kopt + 1) {
        red = kSafe2 / err[km];
        break;
      }
      if (k == s.kopt && s.alf[s.kopt - 1][s.kopt] < err[km]) {
        red = 1.0 / err[km];
        break;
      }
      if (s.kopt == s.kmax && s.alf[km][s.kmax - 1] < err[km]) {
        red = s.alf[km][s.kmax - 1] * kSafe2 / err[km];
        break;
      }
      if (s.alf[km][s.kopt] < err[km]) {
        red = s.alf[km][s.kopt - 1] / err[km];
        break;
      }
    }
    if (passed) break;
    // The limits make every retry at least 30 percent shorter, whatever reduction was proposed.
    red = std::max(std::min(red, kReductionMin), kReductionMax);
    h *= red;
    reduced = true;
  }
  *x = s.xnew;
  *hdid = h;
  s.first = false;
  double wrkmin = 1.0e35;
  double scale = 1.0;
  // The next order is the one with the least work per distance, cost times step divisor. The
  // divisor is held at 0.1 or more, so the step grows at most tenfold.
  for (int kk = 1; kk < k; ++kk) {
    const double fact = std::max(err[kk], kScaleMax);
    const double work = fact * s.a[kk + 1];
    if (work < wrkmin) {
      scale = fact;
      wrkmin = work;
      s.kopt = kk + 1;
    }
  }
  *hnext = h / scale;
  // A column beyond the one that converged is considered only if h was not cut in this call.
  if (s.kopt >= k && s.kopt != s.kmax && !reduced) {
    const double fact = std::max(scale / s.alf[s.kopt - 1][s.kopt], kScaleMax);
    if (s.a[s.kopt + 1] * fact <= wrkmin) {
      *hnext = h / fact;
      ++s.kopt;
    }
  }
}

// The third rate is the sum of the other two, so y3 - y1 - y2 is constant in the exact solution;
// the rows of DemoJacobian add up in the same way.
template <int B>
void DemoRates(const double* y, double* dydx) {
  dydx[B] = -0.013 * y[B] - 1000.0 * y[B] * y[B + 2];
  dydx[B + 1] = -2500.0 * y[B + 1] * y[B + 2];
  dydx[B + 2] = -0.013 * y[B] - 1000.0 * y[B] * y[B + 2] - 2500.0 * y[B + 1] * y[B + 2];
}

template <int B>
void DemoJacobian(const double* y, double* dfdx, double** dfdy) {
  for (int i = B; i < 3 + B; ++i) dfdx[i] = 0.0;
  const double y1 = y[B], y2 = y[B + 1], y3 = y[B + 2];
  double* r1 = dfdy[B] + B;
  double* r2 = dfdy[B + 1] + B;
  double* r3 = dfdy[B + 2] + B;
  r1[0] = -0.013 - 1000.0 * y3, r1[1] = 0.0, r1[2] = -1000.0 * y1;
  r2[0] = 0.0, r2[1] = -2500.0 * y3, r2[2] = -2500.0 * y2;
  r3[0] = -0.013 - 1000.0 * y3, r3[1] = -2500.0 * y3, r3[2] = -1000.0 * y1 - 2500.0 * y2;
}

// Jacobian by forward differences into dfdy with dfdx taken as 0.
auto EstimatedJacobian(int n, const double* dydx, double** dfdy, OdeRates derivs) {
  // dydx is captured as a pointer, so this must run while it still holds the rates at (x, y); both
  // integrators evaluate the Jacobian before overwriting anything.
  return [=](double x, double* y, double* dfdx) {
    std::fill(dfdx, dfdx + n, 0.0);
    NumericalJacobian(n, x, y, dydx, dfdy, derivs);
  };
}

auto DemoJacobian1(double** dfdy) {
  return [=](double x, double* y, double* dfdx) { StiffDemoJacobian(x, y, dfdx, dfdy, 3); };
}

// A Jacobian given as it stands.
auto GivenJacobian() {
  return [](double, double*, double*) {};
}

// Forward differences of rates(y, f) by each variable.
template <class Rates>
void ForwardDifferences(int n, double* y, const double* dydx, double** dfdy, Rates rates) {
  std::vector<double> f(n);
  for (int j = 0; j < n; ++j) {
    const double t = y[j];
    double d = 1e-4 * std::fabs(t);
    if (d == 0.0) d = 1e-4;
    y[j] = t + d;
    // The divisor is the shift that was really stored after rounding, not the intended one.
    d = y[j] - t;
    rates(y, f.data());
    y[j] = t;
    for (int i = 0; i < n; ++i) dfdy[i][j] = (f[i] - dydx[i]) / d;
  }
}

}  // namespace

void NumericalJacobian(int n, double x, double* y, const double* dydx, double** dfdy, OdeRates derivs) {
  ForwardDifferences(n, y, dydx, dfdy, [=](const double* yv, double* f) { derivs(x, yv, f); });
}

void NumericalJacobianAutonomous(int n, double* y, const double* dydx, double** dfdy,
                                 AutonomousRates derivs) {
  ForwardDifferences(n, y, dydx, dfdy, [=](const double* yv, double* f) { derivs(n, yv, f); });
}

// The Jacobian comes from StiffDemoJacobian and not from derivs, so this form fits the
// three-variable demo system with n = 3.
StiffStepStatus StiffIntegrate(double* y, double* dydx, int n, double* x, double htry, double eps,
                               const double* yscal, double* hdid, double* hnext, OdeRates derivs) {
  WorkMatrix dfdy(n + 1, n + 1);
  auto jacobian = MakeDense<1>(n, dfdy.get(), DemoJacobian1(dfdy.get()));
  return Rosenbrock<1>(y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

StiffStepStatus StiffIntegrate0(double* y, double* dydx, int n, double* x, double htry, double eps,
                                const double* yscal, double* hdid, double* hnext, OdeRates derivs) {
  WorkMatrix dfdy(n, n);
  auto jacobian = MakeDense<0>(n, dfdy.get(), EstimatedJacobian(n, dydx, dfdy.get(), derivs));
  return Rosenbrock<0>(y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

StiffStepStatus StiffIntegrateJacobian0(double* y, double* dydx, int n, double* x, double htry,
                                        double eps, const double* yscal, double* hdid,
                                        double* hnext, double** dfdy, OdeRates derivs,
                                        OdeJacobian jacobian) {
  auto dense = MakeDense<0>(n, dfdy, [=](double xj, double* yj, double* dfdx) { jacobian(xj, yj, dfdx, dfdy, n); });
  return Rosenbrock<0>(y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, dense);
}

StiffStepStatus StiffIntegrateStructured0(double* y, double* dydx, int n, double* x, double htry,
                                          double eps, const double* yscal, double* hdid,
                                          double* hnext, OdeRates derivs, StiffJacobian& jacobian) {
  return Rosenbrock<0>(y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

void StiffBSIntegrate(double* y, double* dydx, int n, double* x, double htry, double eps,
                      const double* yscal, double* hdid, double* hnext, OdeRates derivs) {
  // Each thread and each entry point has its own state. Integrations that alternate on one thread
  // share it; a change of eps or n rebuilds the tables, and a change of x or step resets the
  // order.
  thread_local ExtrapolationState state;
  WorkMatrix dfdy(n + 1, n + 1);
  auto jacobian = MakeDense<1>(n, dfdy.get(), DemoJacobian1(dfdy.get()));
  Extrapolation<1>(state, y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

void StiffBSIntegrate0(double* y, double* dydx, int n, double* x, double htry, double eps,
                       const double* yscal, double* hdid, double* hnext, OdeRates derivs) {
  thread_local ExtrapolationState state;
  WorkMatrix dfdy(n, n);
  auto jacobian = MakeDense<0>(n, dfdy.get(), EstimatedJacobian(n, dydx, dfdy.get(), derivs));
  Extrapolation<0>(state, y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

// dfdx is set to 0 here, so the callback has to fill only dfdy.
void StiffBSIntegrateJacobian0(double* y, double* dydx, int n, double* x, double htry, double eps,
                               const double* yscal, double* hdid, double* hnext, double** dfdy,
                               OdeRates derivs, OdeJacobianEstimate jacobian) {
  thread_local ExtrapolationState state;
  auto dense = MakeDense<0>(n, dfdy, [=](double xj, double* yj, double* dfdx) {
    std::fill(dfdx, dfdx + n, 0.0);
    jacobian(n, xj, yj, dydx, dfdy, derivs);
  });
  Extrapolation<0>(state, y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, dense);
}

void StiffBSIntegrateStructured0(double* y, double* dydx, int n, double* x, double htry, double eps,
                                 const double* yscal, double* hdid, double* hnext, OdeRates derivs,
                                 StiffJacobian& jacobian) {
  thread_local ExtrapolationState state;
  Extrapolation<0>(state, y, dydx, n, x, htry, eps, yscal, hdid, hnext, derivs, jacobian);
}

// The caller supplies dfdy already filled, as Midpoint factors the Jacobian without evaluating it;
// the matrix itself is left unchanged.
void SemiImplicitMidpoint0(const double* y, const double* dydx, const double* dfdx,
                           double* const* dfdy, int n, double xs, double htot, int nstep,
                           double* yout, OdeRates derivs) {
  auto jacobian = MakeDense<0>(n, dfdy, GivenJacobian());
  Midpoint<0>(y, dydx, dfdx, jacobian, n, xs, htot, nstep, yout, derivs);
}

void SemiImplicitMidpoint(const double* y, const double* dydx, const double* dfdx,
                          double* const* dfdy, int n, double xs, double htot, int nstep,
                          double* yout, OdeRates derivs) {
  auto jacobian = MakeDense<1>(n, dfdy, GivenJacobian());
  Midpoint<1>(y, dydx, dfdx, jacobian, n, xs, htot, nstep, yout, derivs);
}

void PolynomialExtrapolate0(int iest, double xest, const double* yest, double* yz, double* dy,
                            int nv, double* x, double** d) {
  Extrapolate<0>(iest, xest, yest, yz, dy, nv, x, d);
}

void PolynomialExtrapolate(int iest, double xest, const double* yest, double* yz, double* dy,
                           int nv, double* x, double** d) {
  Extrapolate<1>(iest, xest, yest, yz, dy, nv, x, d);
}

void StiffDemoRates(double, const double* y, double* dydx) { DemoRates<1>(y, dydx); }
void StiffDemoRates0(double, const double* y, double* dydx) { DemoRates<0>(y, dydx); }
void StiffDemoJacobian(double, const double* y, double* dfdx, double** dfdy, int) {
  DemoJacobian<1>(y, dfdx, dfdy);
}
void StiffDemoJacobian0(double, const double* y, double* dfdx, double** dfdy, int) {
  DemoJacobian<0>(y, dfdx, dfdy);
}

}  // namespace zefa
