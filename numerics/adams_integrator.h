#pragma once
// Variable-order (1..12), variable-step Adams-Bashforth-Moulton integrator
// in modified divided-difference form (the Shampine-Gordon method), with
// local extrapolation, interpolation to the output point, a work limit
// (gIntegrationWorkLimit steps per call) and a stiffness alarm. All state
// lives in the caller's two work arrays.
//
// iflag on entry: 1 starts, 2..5 continue (the value returned before); a
// negative value forbids stepping past tout. On return: 2 t = tout; 3
// tolerances too small; 4 work limit reached; 5 as 4 and the problem looks
// stiff (3..5 keep the sign of the entry, t is the last point reached); 6
// invalid arguments or a continuation from another t (reported on the
// standard error stream) or iflag outside 2..5 on continuation (silent);
// nothing was done.

#include "numerics/ode_rates.h"

namespace zefa {

// Lengths of the work arrays for neqn equations.
inline constexpr int DEWorkLength(int neqn) { return 100 + 21 * neqn; }
inline constexpr int kDEIntWorkLength = 5;

// The unpacked integration state (pointers into the work arrays).
struct DEState {
  double* alpha;
  double* beta;
  double* sig;
  double* v;
  double* w;
  double* g;
  double* psi;
  double* yy;     // internal solution at x
  double* wt;     // error weights
  double* p;      // predicted solution
  double* yp;     // derivative at x
  double* ypout;  // derivative at the output point
  double* phi;    // modified divided differences: column c of equation l at [c * neqn + l]
  double x, h, hold, told, delsgn;
  bool start, phase1, nornd;
  int ns, k, kold, isnold;
};

void DEIntegrate(OdeRates f, int neqn, double* y, double* t, double tout, double relerr, double abserr,
                 int* iflag, double* work, int* iwork);
void DECore(OdeRates f, int neqn, double* y, double* t, double tout, double relerr, double abserr,
            int* iflag, DEState& s);
// One step from s.x, adapting s.h and s.k; eps may be raised; crash tells
// that no step was taken.
void DEStep(OdeRates f, int neqn, double* eps, bool* crash, DEState& s);
// Solution and derivative at xout from the difference table of the last step.
void DEInterpolate(double x, const double* y, double xout, double* yout, double* ypout, int neqn,
                   int kold, const double* phi, const double* psi);

}  // namespace zefa
