/*
 * Integrates a system of first-order differential equations from t towards tout with
 * Runge-Kutta-Fehlberg steps whose size follows an error estimate. RKF45Step checks its input,
 * chooses a first step, then lets FehlbergStep try steps until the error is acceptable, and
 * reports through the returned flag why it stopped. Step size, evaluation count and the last
 * outcome live in one shared state between calls. A call with flag 1 or -1 starts a new
 * integration over it, so two integrations cannot be interleaved.
 */
#include "numerics/rkf45.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "numerics/numerical_error.h"
#include "numerics/scalar_functions.h"

namespace zefa {
namespace {

RKF45State gState;

constexpr double kRelErrFloor = 1e-12;
constexpr int kCloseOutputLimit = 100;

// Despite the printed wording the program goes on: the caller only receives flag 8.
int Fatal(std::initializer_list<const char*> lines) {
  std::fprintf(stderr, "\nR8_RKF45 - Fatal error!\n");
  for (const char* line : lines) std::fputs(line, stderr);
  return 8;
}

// Checks a continuation against the flag protocol; returns 0 when it may go
// on (flag and mflag adjusted), else the flag to return.
int ContinueFlag(double t, double tout, double relerr, double abserr, int* flag, int* mflag) {
  RKF45State& s = gState;
  // Equal times leave nothing to integrate, except after outcome 3, which returned before the work
  // was done.
  if (t == tout && s.kflag != 3) return 8;
  if (*mflag == 2) {
    if (s.kflag == 3) {
      *flag = s.flag_save;
      *mflag = std::abs(*flag);
    } else if (s.init == 0) {
      *flag = s.flag_save;
    } else if (s.kflag == 4) {
      // After a stop at the work limit the count restarts, which grants the continued integration
      // a full new allowance.
      s.nfe = 0;
    } else if (s.kflag == 5 && abserr == 0.0) {
      return Fatal({"  KFLAG = 5 and ABSERR = 0.0\n"});
    } else if (s.kflag == 6 && relerr <= s.relerr_save && abserr <= s.abserr_save) {
      return Fatal({"  KFLAG = 6 and\n", "  RELERR <= RELERR_SAVE and\n", "  ABSERR <= ABSERR_SAVE\n"});
    }
    return 0;
  }
  if (*flag == 3 || *flag == 4 || (*flag == 5 && abserr > 0.0)) {
    if (*flag == 4) s.nfe = 0;
    *flag = s.flag_save;
    // If the tolerance was raised on the very first call, the saved flag is 1 or -1; restoring
    // mflag from it makes the skipped initialization run now.
    if (s.kflag == 3) *mflag = std::abs(*flag);
    return 0;
  }
  return Fatal({"  Integration cannot be continued.\n", "  The user did not respond to the output\n",
                "  value FLAG = 5, 6, 7, or 8.\n"});
}

}  // namespace

const RKF45State& CurrentRKF45State() { return gState; }

// Needs yp to be the derivative at t, and adds five evaluations of its own. f5 holds the trial
// points until the last evaluation, when f1 takes that role because its derivative has been used
// up. The result s may therefore share storage with f1, as RKF45Step does, while f2 to f5 must
// survive for the error estimate.
void FehlbergStep(OdeRates f, int neqn, const double* y, double t, double h, const double* yp,
                  double* f1, double* f2, double* f3, double* f4, double* f5, double* s) {
  double ch = h / 4.0;
  for (int i = 0; i < neqn; ++i) f5[i] = y[i] + ch * yp[i];
  f(t + ch, f5, f1);
  ch = 3.0 * h / 32.0;
  for (int i = 0; i < neqn; ++i) f5[i] = y[i] + ch * (yp[i] + 3.0 * f1[i]);
  f(t + 3.0 * h / 8.0, f5, f2);
  ch = h / 2197.0;
  for (int i = 0; i < neqn; ++i) f5[i] = y[i] + ch * (1932.0 * yp[i] + (7296.0 * f2[i] - 7200.0 * f1[i]));
  f(t + 12.0 * h / 13.0, f5, f3);
  ch = h / 4104.0;
  for (int i = 0; i < neqn; ++i)
    f5[i] = y[i] + ch * ((8341.0 * yp[i] - 845.0 * f3[i]) + (29440.0 * f2[i] - 32832.0 * f1[i]));
  f(t + h, f5, f4);
  ch = h / 20520.0;
  for (int i = 0; i < neqn; ++i)
    f1[i] = y[i] + ch * ((-6080.0 * yp[i] + (9295.0 * f3[i] - 5643.0 * f4[i])) +
                         (41040.0 * f1[i] - 28352.0 * f2[i]));
  f(t + h / 2.0, f1, f5);
  // Each ch carries the common denominator of its row: 902880 / 7618050 is the weight 16/135.
  ch = h / 7618050.0;
  for (int i = 0; i < neqn; ++i)
    s[i] = y[i] + ch * ((902880.0 * yp[i] + (3855735.0 * f3[i] - 1371249.0 * f4[i])) +
                        (3953664.0 * f2[i] + 277020.0 * f5[i]));
}

int RKF45Step(OdeRates f, int neqn, double* y, double* yp, double* t, double tout,
              double* relerr, double abserr, int flag) {
  RKF45State& st = gState;
  gIntegrationWorkCount = 0;
  const double eps = MachineEpsilon();

  const char* invalid = nullptr;
  if (neqn < 1) invalid = "  Invalid input value of NEQN.\n";
  else if (*relerr < 0.0) invalid = "  Invalid input value of RELERR.\n";
  else if (abserr < 0.0) invalid = "  Invalid input value of ABSERR.\n";
  else if (flag == 0 || flag > 8 || flag < -2) invalid = "  Invalid input.\n";
  if (invalid) return Fatal({invalid});

  int mflag = std::abs(flag);
  if (mflag != 1) {
    if (int refused = ContinueFlag(*t, tout, *relerr, abserr, &flag, &mflag)) return refused;
  }

  // Kept for the next call, where ContinueFlag compares them with what the caller passes then.
  st.flag_save = flag;
  st.kflag = 0;
  st.relerr_save = *relerr;
  st.abserr_save = abserr;
  const double least_relerr = 2.0 * eps + kRelErrFloor;
  // The tolerance is raised in the caller's variable and nothing is integrated, so the caller sees
  // the new value and can call again with flag 3.
  if (*relerr < least_relerr) {
    *relerr = least_relerr;
    st.kflag = 3;
    return 3;
  }

  double dt = tout - *t;
  std::vector<double> work(5 * static_cast<size_t>(neqn));
  double* f1 = work.data();
  double* f2 = f1 + neqn;
  double* f3 = f2 + neqn;
  double* f4 = f3 + neqn;
  double* f5 = f4 + neqn;

  if (mflag == 1) {
    st.init = 0;
    st.kop = 0;
    f(*t, y, yp);
    st.nfe = 1;
    // Returns with init still 0, so the next call with another tout chooses the first step size.
    if (*t == tout) return 2;
  }
  if (st.init == 0) {
    st.init = 1;
    // The first step begins as the whole distance and shrinks until slope times h^5 fits the
    // tolerance of each component. For distance 1, slope 1 and tolerance 1e-5 it becomes 0.1.
    st.h = std::fabs(dt);
    double toln = 0.0;
    for (int k = 0; k < neqn; ++k) {
      const double tol = *relerr * std::fabs(y[k]) + abserr;
      if (tol > 0.0) {
        toln = tol;
        const double ypk = std::fabs(yp[k]);
        if (ypk * std::pow(st.h, 5) > tol) st.h = std::pow(tol / ypk, 0.2);
      }
    }
    if (toln <= 0.0) st.h = 0.0;
    // The step must stay large enough to change t in floating point.
    st.h = std::max(st.h, 26.0 * eps * std::max(std::fabs(*t), std::fabs(dt)));
    st.flag_save = flag < 0 ? -2 : 2;
  }

  st.h = SignOf(dt) * std::fabs(st.h);
  // Counts outputs requested at less than or equal to half the natural step, such as 0.05 apart
  // with a step of 0.1. Wider requests do not clear the count.
  if (std::fabs(st.h) >= 2.0 * std::fabs(dt)) {
    if (++st.kop == kCloseOutputLimit) {
      st.kop = 0;
      return 7;
    }
  }
  // The distance is too short for a real step at this precision, so one straight-line
  // extrapolation covers it.
  if (std::fabs(dt) <= 26.0 * eps * std::fabs(*t)) {
    *t = tout;
    for (int k = 0; k < neqn; ++k) y[k] += dt * yp[k];
    f(*t, y, yp);
    ++st.nfe;
    return 2;
  }

  bool output = false;
  // Chosen so that the estimate below equals the error divided by relerr times the mean size of y
  // plus abserr; relerr cannot be 0 here because of the floor above.
  const double scale = 2.0 / *relerr;
  const double ae = scale * abserr;
  for (;;) {
    bool hfailed = false;
    const double hmin = 26.0 * eps * std::fabs(*t);
    dt = tout - *t;
    // Looks two steps ahead to avoid a tiny last one: with 0.5 left and a step of 0.4 it takes
    // 0.25 twice.
    if (2.0 * std::fabs(st.h) > std::fabs(dt)) {
      if (std::fabs(dt) <= std::fabs(st.h)) {
        output = true;
        st.h = dt;
      } else {
        st.h = dt / 2.0;
      }
    }
    double esttol = 0.0;
    for (;;) {
      if (st.nfe > gIntegrationWorkLimit) {
        st.kflag = 4;
        return 4;
      }
      // The new solution goes into f1 and y stays as it was, so a rejected step can be retried
      // from the same start.
      FehlbergStep(f, neqn, y, *t, st.h, yp, f1, f2, f3, f4, f5, f1);
      st.nfe += 5;
      gIntegrationWorkCount = st.nfe;
      double eeoet = 0.0;
      for (int k = 0; k < neqn; ++k) {
        const double et = std::fabs(y[k]) + std::fabs(f1[k]) + ae;
        // With abserr 0 and a solution component that is zero at both ends, a relative error has
        // no meaning.
        if (et <= 0.0) {
          st.kflag = 5;
          return 5;
        }
        const double ee = std::fabs((-2090.0 * yp[k] + (21970.0 * f3[k] - 15048.0 * f4[k])) +
                                    (22528.0 * f2[k] - 27360.0 * f5[k]));
        eeoet = std::max(eeoet, ee / et);
      }
      esttol = std::fabs(st.h) * eeoet * scale / 752400.0;
      if (esttol <= 1.0) break;
      hfailed = true;
      // The shortened step no longer reaches tout.
      output = false;
      // 59049 is 9^5, where 0.9 / 9 meets the fixed 0.1, so a retry never shrinks the step more
      // than tenfold. An estimate of 32 gives 0.45.
      const double s = esttol < 59049.0 ? 0.9 / std::pow(esttol, 0.2) : 0.1;
      st.h *= s;
      if (std::fabs(st.h) < hmin) {
        st.kflag = 6;
        return 6;
      }
    }
    *t += st.h;
    std::copy(f1, f1 + neqn, y);
    // The derivative at the new point is the first stage of the next step, so it must be refreshed
    // after y and t.
    f(*t, y, yp);
    ++st.nfe;
    gIntegrationWorkCount = st.nfe;
    // The threshold is 0.18^5, where 0.9 / 0.18 reaches the growth cap of 5. After a rejection the
    // step may not grow at all.
    double s = esttol <= 0.0001889568 ? 5.0 : 0.9 / std::pow(esttol, 0.2);
    if (hfailed) s = std::min(s, 1.0);
    st.h = SignOf(st.h) * std::max(s * std::fabs(st.h), hmin);
    if (output) {
      *t = tout;
      return 2;
    }
    // A negative flag asks for single steps: control goes back after each accepted one.
    if (flag <= 0) return -2;
  }
}

}  // namespace zefa
