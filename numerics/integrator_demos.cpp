/*
 * Runs demonstrations of two kinds. The RKF45 ones cut the time range into equal intervals and
 * carry y, yp and the returned flag from call to call, while t is set afresh at each interval
 * start. The stiff ones share one loop that evaluates the rates, takes a step and feeds the
 * proposed step size back as the next trial; their entry points only pick a base, step and rates
 * that belong together.
 */
#include "numerics/integrator_demos.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "numerics/rkf45.h"
#include "numerics/scalar_functions.h"
#include "numerics/stiff_steps.h"

namespace zefa {
namespace {

// Interval i (1..n) of [start, stop] in n equal parts.
double IntervalStart(int i, int n, double start, double stop) {
  // For n = 5 over [0, 20], i = 2 gives (4 * 0 + 1 * 20) / 5 = 4. IntervalEnd evaluates the same
  // expression for i - 1, so neighbouring intervals meet without a gap.
  return ((n - i + 1) * start + (i - 1) * stop) / n;
}
double IntervalEnd(int i, int n, double start, double stop) {
  return ((n - i) * start + i * stop) / n;
}

void PrintLines(std::ostream& out, std::initializer_list<const char*> lines) {
  for (const char* line : lines) out << line << "\n";
}

const double kDemoTolerance = std::sqrt(MachineEpsilon());

// The logistic problem over [0, 20] in 5 intervals; single-step mode when
// single is set (calls repeated while the flag is negative).
void LogisticDemo(bool single) {
  double y = 1.0;
  double yp = 0.0;
  double t = 0.0;
  int flag = single ? -1 : 1;
  constexpr int kIntervals = 5;
  for (int i = 1; i <= kIntervals; ++i) {
    t = IntervalStart(i, kIntervals, 0.0, 20.0);
    const double tout = IntervalEnd(i, kIntervals, 0.0, 20.0);
    // Passed by address, so each interval starts again from the full tolerance even if the call
    // changes it.
    double relerr = kDemoTolerance;
    flag = RKF45Step(LogisticRate, 1, &y, &yp, &t, tout, &relerr, kDemoTolerance, flag);
    while (single && flag < 0) {
      flag = RKF45Step(LogisticRate, 1, &y, &yp, &t, tout, &relerr, kDemoTolerance, flag);
    }
    // The inner loop ends on a nonnegative flag; -2 makes it negative again so that the next
    // interval continues in single-step mode.
    if (single) flag = -2;
  }
}

// base is the index of the first of the three components; four elements leave room for indices
// 1..3 as well as 0..2.
template <class Step>
void StiffDemo(std::ostream& out, int base, Step step, OdeRates rates) {
  double y[4] = {};
  double dydx[4] = {};
  double yscal[4] = {};
  for (int i = 0; i < 3; ++i) yscal[base + i] = 1.0;
  y[base] = 1.0;
  double x = 0.0;
  double htry = 2.9e-4;
  constexpr double kEnd = 50.0;
  if (base == 0) out << "\n" << "i       x       htry         hnext      Y[0]    Y[1]     Y[2] \n" << "\n";
  for (int i = 1;; ++i) {
    rates(x, y, dydx);
    double hdid = 0.0;
    double hnext = 0.0;
    step(y, dydx, 3, &x, htry, 1e-4, yscal, &hdid, &hnext, rates);
    // The test comes before the output, so the point at kEnd gets no row.
    if (x >= kEnd) break;
    // Clip the trial step to end at kEnd: at x = 48 with hnext = 5, htry becomes 2 while the table
    // still shows 5 as hnext.
    htry = x + hnext >= kEnd ? kEnd - x : hnext;
    out << i << ' ' << x << ' ' << htry << ' ' << hnext << ' ' << y[base] << ' ' << y[base + 1] << ' '
        << y[base + 2] << "\n";
  }
}

}  // namespace

void LogisticRate(double, const double* y, double* yp) { yp[0] = 0.25 * y[0] * (1.0 - y[0] / 20.0); }

double LogisticExact(double t) { return 20.0 / (1.0 + 19.0 * std::exp(-0.25 * t)); }

void HarmonicRate(double, const double* y, double* yp) {
  yp[0] = y[1];
  yp[1] = -y[0];
}

void TEST04(std::ostream& out) {
  PrintLines(out, {"TEST04", "", "  Solve a scalar equation using R8_RKF:", "",
                   "  Y' = 0.25 * Y * ( 1 - Y / 20 )", "",
                   "FLAG             T          Y         Y'          Y_Exact         Error"});
  LogisticDemo(false);
}

void TEST05(std::ostream& out) {
  PrintLines(out, {"TEST05", "", "  Solve a vector equation using R8_RKF:", "", "  Y'(1) =  Y(2)", "",
                   "  Y'(2) = -Y(1)", "", "FLAG             T          Y(1)       Y(2)", ""});
  // From (1, 0) the exact solution is (cos t, -sin t), so the full period 2 pi leads back to the
  // start.
  double y[2] = {1.0, 0.0};
  double yp[2] = {};
  double t = 0.0;
  int flag = 1;
  char row[80];
  std::snprintf(row, sizeof row, "%4d  %12g  %12g  %12g\n", flag, t, y[0], y[1]);
  out << row;
  constexpr int kIntervals = 12;
  const double stop = 2.0 * std::numbers::pi;
  for (int i = 1; i <= kIntervals; ++i) {
    t = IntervalStart(i, kIntervals, 0.0, stop);
    const double tout = IntervalEnd(i, kIntervals, 0.0, stop);
    double relerr = kDemoTolerance;
    flag = RKF45Step(HarmonicRate, 2, y, yp, &t, tout, &relerr, kDemoTolerance, flag);
    std::snprintf(row, sizeof row, "%4d  %12g  %12g  %12g\n", flag, t, y[0], y[1]);
    out << row;
  }
}

void TEST06(std::ostream& out) {
  PrintLines(out, {"TEST06", "", "  Solve a scalar equation using R8_RKF:", "",
                   "  Y' = 0.25 * Y * ( 1 - Y / 20 )", "", "  This routine uses the SINGLE STEP mode.", "",
                   "FLAG             T          Y         Y'        Y_Exact         Error"});
  LogisticDemo(true);
}

void StiffDemoRosenbrock(std::ostream& out) { StiffDemo(out, 1, StiffIntegrate, StiffDemoRates); }
void StiffDemo0Rosenbrock(std::ostream& out) { StiffDemo(out, 0, StiffIntegrate0, StiffDemoRates0); }
void StiffDemoExtrapolation(std::ostream& out) { StiffDemo(out, 1, StiffBSIntegrate, StiffDemoRates); }
void StiffDemo0Extrapolation(std::ostream& out) {
  StiffDemo(out, 0, StiffBSIntegrate0, StiffDemoRates0);
}

void EmptyDemo() {}

}  // namespace zefa
