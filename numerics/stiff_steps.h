#pragma once
// Step routines for stiff ODE systems: a fourth-order Rosenbrock step
// (Kaps-Rentrop coefficients) with embedded error estimate, and a
// semi-implicit extrapolation step (semi-implicit midpoint rule on a sequence
// of substep counts, extrapolated to zero step). One-based forms use indices
// 1..n (element 0 unused), zero-based forms 0..n-1.
//
// Shared step arguments: y the solution at x (replaced by the solution at the
// new x), dydx the derivative at the entry x, htry the step to try, eps the
// tolerance, yscal the error scale; hdid and hnext receive the step taken and
// the proposal for the next. A step passes when max |err_i / yscal_i| / eps
// is at most 1.

#include "numerics/ode_rates.h"

namespace zefa {

// dfdx receives the partial derivatives by x, dfdy[equation][variable] those
// by the variables (indexed like y).
using OdeJacobian = void (*)(double x, const double* y, double* dfdx, double** dfdy, int n);
// Jacobian routine of the NumericalJacobian form.
using OdeJacobianEstimate = void (*)(int n, double x, double* y, const double* dydx, double** dfdy,
                                     OdeRates derivs);
// Derivative routine of an autonomous system.
using AutonomousRates = void (*)(int n, const double* y, double* f);

// The Jacobian J of a system as the stiff steps use it: evaluated once per
// step, then factorised as diagonal I + jacobianFactor J for each trial step
// and used to solve for right-hand sides. A structured system (sparse,
// triangular) implements it at the cost of its structure; the dense forms
// below keep a full matrix and its LU decomposition.
class StiffJacobian {
 public:
  virtual ~StiffJacobian() = default;
  // J and dfdx = df/dx at (x, y), dydx = f(x, y); y is restored if changed.
  virtual void Evaluate(double x, double* y, const double* dydx, double* dfdx) = 0;
  virtual void Factor(double diagonal, double jacobianFactor) = 0;
  // b holds the right-hand side on entry and the solution on return.
  virtual void Solve(double* b) = 0;
};

// kTooManyAttempts: the Rosenbrock step failed 40 times; x and y are back at
// the entry point and hdid, hnext are unchanged.
enum class StiffStepStatus { kOk, kTooManyAttempts };

// Forward-difference Jacobian (zero-based): increment 1e-4 |y_j|, or 1e-4
// when y_j is 0. dydx must be the derivative at (x, y); y is restored.
void NumericalJacobian(int n, double x, double* y, const double* dydx, double** dfdy, OdeRates derivs);
void NumericalJacobianAutonomous(int n, double* y, const double* dydx, double** dfdy,
                                 AutonomousRates derivs);

StiffStepStatus StiffIntegrate(double* y, double* dydx, int n, double* x, double htry, double eps,
                               const double* yscal, double* hdid, double* hnext, OdeRates derivs);
StiffStepStatus StiffIntegrate0(double* y, double* dydx, int n, double* x, double htry, double eps,
                                const double* yscal, double* hdid, double* hnext, OdeRates derivs);
StiffStepStatus StiffIntegrateJacobian0(double* y, double* dydx, int n, double* x, double htry,
                                        double eps, const double* yscal, double* hdid,
                                        double* hnext, double** dfdy, OdeRates derivs,
                                        OdeJacobian jacobian);

// The two steps on a Jacobian of the caller's (zero-based).
StiffStepStatus StiffIntegrateStructured0(double* y, double* dydx, int n, double* x, double htry,
                                          double eps, const double* yscal, double* hdid,
                                          double* hnext, OdeRates derivs, StiffJacobian& jacobian);
void StiffBSIntegrateStructured0(double* y, double* dydx, int n, double* x, double htry, double eps,
                                 const double* yscal, double* hdid, double* hnext, OdeRates derivs,
                                 StiffJacobian& jacobian);

void StiffBSIntegrate(double* y, double* dydx, int n, double* x, double htry, double eps,
                      const double* yscal, double* hdid, double* hnext, OdeRates derivs);
void StiffBSIntegrate0(double* y, double* dydx, int n, double* x, double htry, double eps,
                       const double* yscal, double* hdid, double* hnext, OdeRates derivs);
void StiffBSIntegrateJacobian0(double* y, double* dydx, int n, double* x, double htry, double eps,
                               const double* yscal, double* hdid, double* hnext, double** dfdy,
                               OdeRates derivs, OdeJacobianEstimate jacobian);

// Semi-implicit midpoint rule from xs over htot in nstep substeps (zero-based).
void SemiImplicitMidpoint0(const double* y, const double* dydx, const double* dfdx,
                           double* const* dfdy, int n, double xs, double htot, int nstep,
                           double* yout, OdeRates derivs);

// Enters estimate yest at abscissa xest as row iest (1-based) of the
// extrapolation tableau d (nv x 7) with abscissae x[1..7]; yz receives the
// extrapolation to 0 and dy its error estimate (zero-based vectors).
void PolynomialExtrapolate0(int iest, double xest, const double* yest, double* yz, double* dy,
                            int nv, double* x, double** d);

// One-based forms of the two routines above.
void SemiImplicitMidpoint(const double* y, const double* dydx, const double* dfdx,
                          double* const* dfdy, int n, double xs, double htot, int nstep,
                          double* yout, OdeRates derivs);
void PolynomialExtrapolate(int iest, double xest, const double* yest, double* yz, double* dy,
                           int nv, double* x, double** d);

// The three-species kinetics test problem and its exact Jacobian (dfdx = 0).
void StiffDemoRates(double x, const double* y, double* dydx);
void StiffDemoRates0(double x, const double* y, double* dydx);
void StiffDemoJacobian(double x, const double* y, double* dfdx, double** dfdy, int n);
void StiffDemoJacobian0(double x, const double* y, double* dfdx, double** dfdy, int n);

}  // namespace zefa
