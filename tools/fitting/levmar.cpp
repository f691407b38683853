/*
 * Fits m parameters to n values by least squares, optionally inside a box, with damped
 * Gauss-Newton steps. The four entry points pack their arguments into one record; Solve checks it
 * and supplies work memory, and Run then loops: find the free parameters, test the stop rules,
 * take a step, rebuild the Jacobian. The caller's p is the current point, and hx_, error_, a_ and
 * g_ must belong to it when an iteration starts. A reason of 0 means go on; any other ends the
 * loop, after which the info and covariance are filled in.
 */
#include "tools/fitting/levmar.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/system/user_channel.h"
#include "tools/fitting/normal_equations.h"

namespace zefa {

namespace {

constexpr double kDefaultTau = 1e-3;
constexpr double kDefaultDelta = 1e-6;
// Armijo constant and the most halvings of a projected-gradient step.
constexpr double kArmijo = 1e-4;
constexpr int kMaxHalvings = 30;

// The entry points fill this by position, so the field order must match their brace lists. A null
// lb or ub means no bound on that side.
struct LevmarProblem {
  LevmarFunction func = nullptr;
  LevmarJacobian jacf = nullptr;  // null: finite differences
  double* p = nullptr;
  const double* x = nullptr;
  int m = 0;
  int n = 0;
  const double* lb = nullptr;
  const double* ub = nullptr;
  int itmax = 0;
  const double* opts = nullptr;
  double* info = nullptr;
  double* work = nullptr;
  double* covar = nullptr;
  void* adata = nullptr;
};

double Dot(const double* a, const double* b, int k) {
  double s = 0;
  for (int i = 0; i < k; ++i) s += a[i] * b[i];
  return s;
}

class LevmarSolver {
 public:
  LevmarSolver(const LevmarProblem& problem, double* work);
  int Run();

 private:
  double Lower(int j) const { return problem_.lb ? problem_.lb[j] : -HUGE_VAL; }
  double Upper(int j) const { return problem_.ub ? problem_.ub[j] : HUGE_VAL; }
  double Clamp(int j, double value) const { return std::min(std::max(value, Lower(j)), Upper(j)); }
  // func at q into hx; false when a value is not finite.
  bool Evaluate(double* q, double* hx);
  double SquaredError(const double* hx) const;
  // J at p (analytic or by differences), then A = J^T J and g = J^T e.
  void UpdateJacobian();
  void DifferenceJacobian();
  // Lists the parameters not held at a bound and returns ||g||_inf over them.
  double UpdateFreeSet();
  // (A + mu I) h = g on the free parameters, h = 0 on the held ones.
  bool SolveDampedSystem();
  bool IncreaseDamping();
  // One iteration: damped steps until one reduces the error; 0 then, else the stop reason.
  int Iterate();
  // Armijo search along the projected gradient: 0 accepted, -1 none found, or kStopInvalidValues.
  int ProjectedGradientStep();
  void Accept();
  // Forward differences bias the Jacobian by O(delta) and may stall a run short
  // of its minimum: once, the run goes on with central differences (0), else
  // the reason stands.
  int RetryWithCentralDifferences(int reason);
  double MaxDiagonal() const;
  void FinishInfo(int iterations, int reason);
  void Covariance();

  LevmarProblem problem_;
  const int m_;
  const int n_;
  double tau_, eps1_, eps2_, eps3_, delta_;
  // Work memory: 4n + 3m + nm + 2 m^2 of the 4n + 4m + nm + 2 m^2 given.
  double* hx_;
  double* hxTrial_;
  double* hxPlus_;
  double* hxMinus_;
  double* pTrial_;
  double* g_;
  double* h_;
  double* jac_;
  double* a_;
  double* scratch_;  // the damped system; the covariance's last m^2 doubles
  std::vector<int> free_;
  double error_ = 0;  // ||e||^2 at p
  double mu_ = 0;
  // Factor for the next rise of mu_; it doubles on each rise and returns to 2 after an accepted
  // damped step.
  double nu_ = 2;
  double lastStep_ = 0;
  double gradient_ = 0;
  int evaluations_ = 0;
  int jacobians_ = 0;
  int systems_ = 0;
  bool jacobianKnown_ = false;
};

LevmarSolver::LevmarSolver(const LevmarProblem& problem, double* work)
    : problem_(problem), m_(problem.m), n_(problem.n) {
  const double* o = problem.opts ? problem.opts : kLevmarDefaultOptions.data();
  // A tau not above 0 and a delta of 0 fall back to the defaults; a negative delta is kept, as its
  // sign selects central differences.
  tau_ = o[0] > 0 ? o[0] : kDefaultTau;
  eps1_ = o[1];
  eps2_ = o[2];
  eps3_ = o[3];
  delta_ = o[4] == 0 ? kDefaultDelta : o[4];
  double* w = work;
  // The arrays are consecutive slices of one buffer: n = 100 and m = 4 use 400 + 12 + 400 + 32 =
  // 844 doubles of the 848 that LevmarWorkSize gives.
  for (double** block : {&hx_, &hxTrial_, &hxPlus_, &hxMinus_}) {
    *block = w;
    w += n_;
  }
  for (double** block : {&pTrial_, &g_, &h_}) {
    *block = w;
    w += m_;
  }
  jac_ = w;
  w += static_cast<long>(n_) * m_;
  a_ = w;
  scratch_ = a_ + static_cast<long>(m_) * m_;
  free_.reserve(m_);
}

bool LevmarSolver::Evaluate(double* q, double* hx) {
  ++evaluations_;
  problem_.func(q, hx, m_, n_, problem_.adata);
  for (int i = 0; i < n_; ++i)
    if (!std::isfinite(hx[i])) return false;
  return true;
}

double LevmarSolver::SquaredError(const double* hx) const {
  double s = 0;
  for (int i = 0; i < n_; ++i) {
    const double e = (problem_.x ? problem_.x[i] : 0) - hx[i];
    s += e * e;
  }
  return s;
}

void LevmarSolver::DifferenceJacobian() {
  const bool central = delta_ < 0;
  const double size = std::fabs(delta_);
  double* p = problem_.p;
  for (int k = 0; k < m_; ++k) {
    const double pk = p[k];
    // The step is relative for large parameters and absolute near zero: with a size of 1e-6, p =
    // 50 moves by 5e-5 and p = 0.2 by 1e-6.
    const double step = size * std::max(std::fabs(pk), 1.0);
    const bool upFits = pk + step <= Upper(k), downFits = pk - step >= Lower(k);
    if (central && upFits && downFits) {
      p[k] = pk + step;
      Evaluate(p, hxPlus_);
      p[k] = pk - step;
      Evaluate(p, hxMinus_);
      for (int i = 0; i < n_; ++i) jac_[i * m_ + k] = (hxPlus_[i] - hxMinus_[i]) / (2 * step);
    } else {
      // One-sided, into the box.
      const double signedStep = upFits || !downFits ? step : -step;
      // The one-sided form reuses hx_ and costs one call, so hx_ must hold the function at the
      // unshifted p.
      p[k] = pk + signedStep;
      Evaluate(p, hxPlus_);
      for (int i = 0; i < n_; ++i) jac_[i * m_ + k] = (hxPlus_[i] - hx_[i]) / signedStep;
    }
    // p is the caller's array and the current point, so each shift is undone before the next
    // column.
    p[k] = pk;
  }
}

void LevmarSolver::UpdateJacobian() {
  ++jacobians_;
  if (problem_.jacf)
    problem_.jacf(problem_.p, jac_, m_, n_, problem_.adata);
  else
    DifferenceJacobian();
  for (int j = 0; j < m_; ++j) {
    for (int k = 0; k <= j; ++k) {
      double s = 0;
      for (int i = 0; i < n_; ++i) s += jac_[i * m_ + j] * jac_[i * m_ + k];
      a_[j * m_ + k] = a_[k * m_ + j] = s;
    }
    double s = 0;
    for (int i = 0; i < n_; ++i) s += jac_[i * m_ + j] * ((problem_.x ? problem_.x[i] : 0) - hx_[i]);
    g_[j] = s;
  }
  jacobianKnown_ = true;
}

// With every parameter held the result is 0, which Run takes as convergence for a non-negative
// eps1.
double LevmarSolver::UpdateFreeSet() {
  free_.clear();
  double largest = 0;
  const double* p = problem_.p;
  for (int j = 0; j < m_; ++j) {
    // g points downhill: a parameter at a bound that g pushes out of the box stays.
    if ((p[j] <= Lower(j) && g_[j] < 0) || (p[j] >= Upper(j) && g_[j] > 0)) continue;
    free_.push_back(j);
    largest = std::max(largest, std::fabs(g_[j]));
  }
  return largest;
}

// The equations are compacted to the free parameters: with 0 and 2 free out of three, the 2 by 2
// system takes rows and columns 0 and 2 of A. The matrix is rebuilt from a_ on each call, so a
// retry with more damping starts afresh. pTrial_ is only borrowed, and the point it held is lost.
bool LevmarSolver::SolveDampedSystem() {
  ++systems_;
  const int k = static_cast<int>(free_.size());
  double* b = pTrial_;  // right-hand side, then the free part of the step
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) scratch_[r * k + c] = a_[free_[r] * m_ + free_[c]];
    scratch_[r * k + r] += mu_;
    b[r] = g_[free_[r]];
  }
  if (!CholeskySolve(scratch_, b, k)) return false;
  std::fill(h_, h_ + m_, 0.0);
  for (int r = 0; r < k; ++r) h_[free_[r]] = b[r];
  return true;
}

// Repeated rises grow ever faster: from nu = 2, mu is multiplied by 2, 4 and 8, so three rises
// make it 64 times larger. False on overflow, which ends a search that finds no usable step.
bool LevmarSolver::IncreaseDamping() {
  mu_ *= nu_;
  nu_ *= 2;
  return std::isfinite(mu_) && std::isfinite(nu_);
}

void LevmarSolver::Accept() {
  std::copy(pTrial_, pTrial_ + m_, problem_.p);
  // Swapping pointers makes the trial values current without a copy or another function call.
  std::swap(hx_, hxTrial_);
  error_ = SquaredError(hx_);
}

int LevmarSolver::ProjectedGradientStep() {
  double* p = problem_.p;
  double gAg = 0;
  for (int j = 0; j < m_; ++j) gAg += g_[j] * Dot(a_ + j * m_, g_, m_);
  const double gg = Dot(g_, g_, m_);
  // Minimiser of the quadratic model along g, ignoring the box: gg = 4 and gAg = 8 give t = 0.5.
  // Without positive curvature the search starts at 1.
  double t = gAg > 0 ? gg / gAg : 1.0;
  for (int halving = 0; halving < kMaxHalvings; ++halving, t *= 0.5) {
    double descent = 0;
    bool moved = false;
    for (int j = 0; j < m_; ++j) {
      pTrial_[j] = Clamp(j, p[j] + t * g_[j]);
      descent += g_[j] * (pTrial_[j] - p[j]);
      moved = moved || pTrial_[j] != p[j];
    }
    // The clamp or rounding leaves p where it is, and a shorter step would move it no further.
    if (!moved) return -1;
    if (!Evaluate(pTrial_, hxTrial_)) return kStopInvalidValues;
    if (0.5 * (error_ - SquaredError(hxTrial_)) >= kArmijo * descent) {
      Accept();
      return 0;
    }
  }
  return -1;
}

int LevmarSolver::Iterate() {
  double* p = problem_.p;
  for (;;) {
    if (!SolveDampedSystem()) {
      if (!IncreaseDamping()) return kStopSingular;
      continue;
    }
    lastStep_ = std::sqrt(Dot(h_, h_, m_));
    if (!std::isfinite(lastStep_)) return kStopSingular;
    if (lastStep_ <= eps2_ * (std::sqrt(Dot(p, p, m_)) + eps2_)) return kStopSmallStep;
    bool clipped = false;
    for (int j = 0; j < m_; ++j) {
      pTrial_[j] = Clamp(j, p[j] + h_[j]);
      clipped = clipped || pTrial_[j] != p[j] + h_[j];
    }
    if (!Evaluate(pTrial_, hxTrial_)) return kStopInvalidValues;
    const double trialError = SquaredError(hxTrial_);
    if (trialError < error_) {
      // Gain ratio: actual over predicted reduction of ||e||^2 / 2 for the step d taken.
      double predicted = 0;
      for (int j = 0; j < m_; ++j) {
        const double d = pTrial_[j] - p[j];
        predicted += d * g_[j];
        for (int k = 0; k < m_; ++k) predicted -= 0.5 * d * a_[j * m_ + k] * (pTrial_[k] - p[k]);
      }
      // Must come before Accept, which overwrites both error_ and p.
      const double rho = predicted > 0 ? 0.5 * (error_ - trialError) / predicted : 0;
      Accept();
      const double r = 2 * rho - 1;
      // A perfect prediction, rho = 1, cuts mu to a third; rho = 0.5 leaves it unchanged, and rho
      // = 0 doubles it.
      mu_ *= std::max(1.0 / 3, 1 - r * r * r);
      nu_ = 2;
      return 0;
    }
    // Cutting the step at the box can turn it away from descent, so the projected gradient is
    // tried before more damping. A result of -1 means it found nothing and the loop goes on.
    if (clipped) {
      const int result = ProjectedGradientStep();
      if (result >= 0) return result;
    }
    if (!IncreaseDamping()) return kStopNoReduction;
  }
}

// The sign flip also records that the retry has been used, as a negative delta returns the reason
// at once. After a 0, Run rebuilds the Jacobian at the same p, now with central differences.
int LevmarSolver::RetryWithCentralDifferences(int reason) {
  if (problem_.jacf || delta_ < 0) return reason;
  delta_ = -delta_;
  mu_ = tau_ * MaxDiagonal();
  nu_ = 2;
  return 0;
}

double LevmarSolver::MaxDiagonal() const {
  double largest = 0;
  for (int j = 0; j < m_; ++j) largest = std::max(largest, a_[j * m_ + j]);
  return largest;
}

void LevmarSolver::Covariance() {
  double* covar = problem_.covar;
  if (!covar) return;
  const long mm = static_cast<long>(m_) * m_;
  if (!jacobianKnown_) {
    std::fill(covar, covar + mm, 0.0);
    return;
  }
  // The Jacobian's block (n m >= m^2) is free now.
  std::copy(a_, a_ + mm, jac_);
  SymmetricPseudoInverse(jac_, covar, m_);
  // Residual variance: an error of 18 with n = 13 and m = 4 gives 18 / 9 = 2. At n = m the divisor
  // is 1 instead of 0.
  const double scale = error_ / std::max(n_ - m_, 1);
  for (long i = 0; i < mm; ++i) covar[i] *= scale;
}

void LevmarSolver::FinishInfo(int iterations, int reason) {
  double* info = problem_.info;
  if (!info) return;
  const double largest = MaxDiagonal();
  info[kInfoFinalError] = std::sqrt(error_);
  info[kInfoGradient] = gradient_;
  info[kInfoLastStep] = lastStep_;
  info[kInfoDamping] = largest > 0 ? mu_ / largest : 0;
  info[kInfoIterations] = iterations;
  info[kInfoReason] = reason;
  info[kInfoEvaluations] = evaluations_;
  info[kInfoJacobians] = jacobians_;
  info[kInfoLinearSystems] = systems_;
}

int LevmarSolver::Run() {
  double* p = problem_.p;
  for (int j = 0; j < m_; ++j) p[j] = Clamp(j, p[j]);
  // FinishInfo reads the diagonal even when the first evaluation fails, and work memory from the
  // caller may hold anything.
  std::fill(a_, a_ + static_cast<long>(m_) * m_, 0.0);
  const bool valid = Evaluate(p, hx_);
  error_ = SquaredError(hx_);
  if (problem_.info) problem_.info[kInfoInitialError] = std::sqrt(error_);
  int reason = valid ? 0 : kStopInvalidValues;
  int k = 0;
  if (valid) {
    UpdateJacobian();
    mu_ = tau_ * MaxDiagonal();
    // A zero mu could not be raised by multiplying, so tau_ itself is the start value.
    if (mu_ <= 0) mu_ = tau_;
  }
  while (reason == 0) {
    gradient_ = UpdateFreeSet();
    // The tests come before the step, so itmax = 0 still evaluates the start point and its
    // Jacobian, then stops with k = 0.
    if (gradient_ <= eps1_)
      reason = kStopSmallGradient;
    else if (std::sqrt(error_) <= eps3_)
      reason = kStopSmallError;
    else if (k >= problem_.itmax)
      reason = kStopIterations;
    if (reason != 0) break;
    ++k;
    reason = Iterate();
    if (reason == kStopSmallStep || reason == kStopNoReduction) reason = RetryWithCentralDifferences(reason);
    // hx_ already belongs to the current p here. No step is accepted after the last rebuild, so a_
    // fits the final p when Covariance uses it.
    if (reason == 0) UpdateJacobian();
  }
  FinishInfo(k, reason);
  Covariance();
  return reason == kStopSingular || reason == kStopInvalidValues ? -1 : k;
}

int Solve(const LevmarProblem& problem) {
  // n >= m also guarantees that the Jacobian's block can hold the m by m matrix Covariance puts
  // there.
  if (!problem.func || !problem.p || problem.m < 1 || problem.n < problem.m) return -1;
  if (problem.lb && problem.ub)
    for (int j = 0; j < problem.m; ++j)
      if (problem.lb[j] > problem.ub[j]) return -1;
  std::vector<double> own;
  double* work = problem.work;
  if (!work) {
    if (!AllocateLevmarWork(problem.m, problem.n, own)) return -1;
    work = own.data();
  }
  return LevmarSolver(problem, work).Run();
}

}  // namespace

// A failed allocation is reported to the user and returned as false, which Solve turns into -1.
bool AllocateLevmarWork(int m, int n, std::vector<double>& work) {
  try {
    work.assign(static_cast<std::size_t>(LevmarWorkSize(m, n)), 0.0);
    return true;
  } catch (const std::bad_alloc&) {
    User().MessageBox("memory allocation request failed", "Levenberg-Marquardt", mb::kIconError);
    return false;
  }
}

long LevmarWorkSize(int m, int n) {
  const long lm = m, ln = n;
  return 4 * ln + 4 * lm + ln * lm + 2 * lm * lm;
}

int dlevmar_der(LevmarFunction func, LevmarJacobian jacf, double* p, const double* x, int m, int n, int itmax,
                const double* opts, double* info, double* work, double* covar, void* adata) {
  // Rejected here because Solve would take a null Jacobian as a request for finite differences.
  if (!jacf) return -1;
  return Solve({func, jacf, p, x, m, n, nullptr, nullptr, itmax, opts, info, work, covar, adata});
}

int dlevmar_dif(LevmarFunction func, double* p, const double* x, int m, int n, int itmax, const double* opts,
                double* info, double* work, double* covar, void* adata) {
  return Solve({func, nullptr, p, x, m, n, nullptr, nullptr, itmax, opts, info, work, covar, adata});
}

int dlevmar_bc_der(LevmarFunction func, LevmarJacobian jacf, double* p, const double* x, int m, int n,
                   const double* lb, const double* ub, const double*, int itmax, const double* opts,
                   double* info, double* work, double* covar, void* adata) {
  if (!jacf) return -1;
  return Solve({func, jacf, p, x, m, n, lb, ub, itmax, opts, info, work, covar, adata});
}

int dlevmar_bc_dif(LevmarFunction func, double* p, const double* x, int m, int n, const double* lb,
                   const double* ub, const double*, int itmax, const double* opts, double* info, double* work,
                   double* covar, void* adata) {
  return Solve({func, nullptr, p, x, m, n, lb, ub, itmax, opts, info, work, covar, adata});
}

}  // namespace zefa
