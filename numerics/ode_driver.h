#pragma once
// Adaptive integration of an ODE system from x1 to x2 with embedded
// Cash-Karp Runge-Kutta 4(5) steps and step-size control. Problems are
// reported through NumericalError; the driver's status tells the caller.

#include "numerics/ode_rates.h"

namespace zefa {

// Recording of intermediate points (caller-owned storage; 0 points = off).
extern int gOdeMaxSaved;
extern int gOdeSavedCount;      // points recorded at index 1 up by the last call
extern double* gOdeSavedX;      // x of point i at [i]
extern double** gOdeSavedY;     // variable v of point i at [v][i]
extern double gOdeSaveInterval; // points are recorded only this far apart

enum class OdeDriverStatus { kReachedEnd, kTooManySteps };

inline constexpr int kOdeMaxSteps = 50010;

// ystart: values at x1 in, at x2 out (unchanged after more than maxSteps
// steps). h1 is the first trial step (its sign is ignored), hmin the step
// below which a report is made; nok and nbad count steps taken with the trial
// and with a reduced step.
OdeDriverStatus ODEIntegrate(double* ystart, int nvar, double x1, double x2, double eps, double h1,
                             double hmin, int* nok, int* nbad, OdeRates derivs, int maxSteps = kOdeMaxSteps);

// One step of at most htry with error control: x and y advance, hdid is the
// step taken, hnext the proposal for the next.
void RKQualityStep(double* y, const double* dydx, int n, double* x, double htry, double eps,
                   const double* yscal, double* hdid, double* hnext, OdeRates derivs);

// One Cash-Karp step: yout the fifth-order solution at x + h, yerr its
// difference from the embedded fourth-order one.
void CashKarpStep(const double* y, const double* dydx, int n, double x, double h, double* yout,
                  double* yerr, OdeRates derivs);

}  // namespace zefa
