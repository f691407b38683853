#pragma once
// Levenberg-Marquardt least squares: find p minimising ||x - h(p)||_2, with or
// without box bounds lb <= p <= ub, with an analytic Jacobian or finite
// differences. The damping follows Nielsen's update (mu0 = tau max diag(J^T J));
// a bounded step is taken in the parameters that the gradient does not hold at
// a bound (projected active-set step), with a projected-gradient step where a
// clipped step fails to reduce the error.
//
// Calling conventions shared by every variant:
// - func(p, hx, m, n, adata) fills hx[0..n) with h(p); jacf(p, j, m, n, adata)
//   fills the n x m Jacobian row by row: j[i * m + k] = dh_i/dp_k.
// - x: the n measurements (null: zeros); p: the m start values, the result on return.
// - opts: tau, eps1, eps2, eps3, delta (null: kLevmarDefaultOptions). tau <= 0
//   is taken as 1e-3, delta = 0 as 1e-6; delta < 0 selects central differences.
// - info (may be null): the kLevmarInfoSize entries of LevmarInfo.
// - work: LevmarWorkSize(m, n) doubles, or null to allocate them here.
// - covar (may be null): m x m, (J^T J)^-1 ||e||^2 / max(n - m, 1) at the result.
// - The result is the number of iterations; negative on failure: n < m or a bad
//   argument (nothing evaluated), no work memory, a singular system (reason 4)
//   or invalid func values (reason 7).

#include <array>
#include <vector>

namespace zefa {

using LevmarFunction = void (*)(double* p, double* hx, int m, int n, void* adata);
using LevmarJacobian = void (*)(double* p, double* j, int m, int n, void* adata);

inline constexpr int kLevmarOptionsSize = 5;
inline constexpr int kLevmarInfoSize = 10;
inline constexpr std::array<double, kLevmarOptionsSize> kLevmarDefaultOptions = {1e-3, 1e-15, 1e-15, 1e-20, 1e-6};

// Indexes of the information vector.
enum LevmarInfo : int {
  kInfoInitialError = 0,   // ||e||_2 at the start
  kInfoFinalError = 1,     // ||e||_2 at the result
  kInfoGradient = 2,       // ||J^T e||_inf (of the free parameters)
  kInfoLastStep = 3,       // ||Dp||_2 of the last step tried
  kInfoDamping = 4,        // mu / max diag(J^T J)
  kInfoIterations = 5,
  kInfoReason = 6,         // LevmarReason
  kInfoEvaluations = 7,    // calls of func
  kInfoJacobians = 8,      // Jacobians (analytic or by differences)
  kInfoLinearSystems = 9,  // damped systems solved
};

enum LevmarReason : int {
  kStopSmallGradient = 1,
  kStopSmallStep = 2,
  kStopIterations = 3,
  kStopSingular = 4,
  kStopNoReduction = 5,
  kStopSmallError = 6,
  kStopInvalidValues = 7,
};

// (4n + 4m + nm + m^2) + m^2: the last m^2 doubles are free for the covariance.
long LevmarWorkSize(int m, int n);
// Sizes work for a call; when memory runs out the user is told and the result is false.
bool AllocateLevmarWork(int m, int n, std::vector<double>& work);

int dlevmar_der(LevmarFunction func, LevmarJacobian jacf, double* p, const double* x, int m, int n, int itmax,
                const double* opts, double* info, double* work, double* covar, void* adata);
int dlevmar_dif(LevmarFunction func, double* p, const double* x, int m, int n, int itmax, const double* opts,
                double* info, double* work, double* covar, void* adata);
// lb, ub: m bounds each (null: unbounded on that side); dscl (scaling) is not used.
int dlevmar_bc_der(LevmarFunction func, LevmarJacobian jacf, double* p, const double* x, int m, int n,
                   const double* lb, const double* ub, const double* dscl, int itmax, const double* opts,
                   double* info, double* work, double* covar, void* adata);
int dlevmar_bc_dif(LevmarFunction func, double* p, const double* x, int m, int n, const double* lb,
                   const double* ub, const double* dscl, int itmax, const double* opts, double* info,
                   double* work, double* covar, void* adata);

// Compares jacf with forward differences at p: err[i] near 1 when row i is
// right, near 0 when it is wrong (the MINPACK check of a Jacobian).
void dlevmar_chkjac(LevmarFunction func, LevmarJacobian jacf, const double* p, int m, int n, void* adata,
                    double* err);

}  // namespace zefa
