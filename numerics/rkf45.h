#pragma once
// Runge-Kutta-Fehlberg 4(5) integrator with local extrapolation, steered by
// an integer flag in the manner of the Watts-Shampine RKF45 code. The
// integration state is static: one integration at a time.
//
// Flag on entry: 1 (interval mode) or -1 (single-step mode) starts; 2 or -2
// continues; 3, 4 and (with abserr now positive) 5 continue after the
// returns of that value. Returned flag: 2 t = tout; -2 one step taken; 3
// relerr raised to its least value; 4 work limit (gIntegrationWorkLimit
// derivative evaluations) reached; 5 an error weight became 0; 6 the
// tolerance cannot be met; 7 output points too close (use single-step mode);
// 8 invalid arguments or a continuation against this protocol (reported on
// the standard error stream, nothing done).

#include "numerics/ode_rates.h"

namespace zefa {

struct RKF45State {
  double abserr_save = -1.0;
  int flag_save = -1000;
  double h = -1.0;
  int init = -1000;
  int kflag = -1000;
  int kop = -1;
  int nfe = -1;
  double relerr_save = -1.0;
};

// The state of the current integration (read-only view for callers and tests).
const RKF45State& CurrentRKF45State();

int RKF45Step(OdeRates f, int neqn, double* y, double* yp, double* t, double tout,
              double* relerr, double abserr, int flag);

// One Fehlberg step of size h from (t, y) with yp = f(t, y): f1..f5 receive
// the stage derivatives, s the fifth-order solution (s may be f1).
void FehlbergStep(OdeRates f, int neqn, const double* y, double t, double h, const double* yp,
                  double* f1, double* f2, double* f3, double* f4, double* f5, double* s);

}  // namespace zefa
