#include "tools/nucleardata/radiation_integrator.h"

#include <algorithm>
#include <cmath>

#include "foundation/scoped_value.h"
#include "numerics/adams_integrator.h"
#include "numerics/numerical_error.h"
#include "numerics/ode_driver.h"
#include "numerics/rkf45.h"
#include "numerics/stiff_steps.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {

const char* const kRadiationMethodNames[kRadiationModelCount] = {
    "Adams (variable order)", "Runge-Kutta-Fehlberg 4(5)", "Adaptive Runge-Kutta", "Rosenbrock (stiff)",
    "Extrapolation (stiff)",
};

namespace {

constexpr int kFlagDone = 2;
constexpr int kFlagWorkLimit = 4;
constexpr int kFlagNoStep = 8;
constexpr int kFlagMissedTolerance = 9;
// The tolerances of the steps of models 3 and 4 against the run's.
constexpr double kTighterTolerance = 0.1;
// Model 2's driver scales each step's error by the amount at its start: at a
// tenth of the tolerances 85Br, decaying 8 half-lives to the first point
// after the irradiation, arrived 1.7e-3 off.
constexpr double kDriverTolerance = 0.03;
// Model 0 and its check: their global errors reach several times their
// tolerances (a member decaying freely over 18 half-lives): at the run's
// tolerance and a tenth of it for the check, points 1.3e-3 off passed. A
// point whose amounts differ from the check's by more than the margin hands
// over to the stiff method from the point before, whose amounts carry up
// to the margin and the check's error: the stiff steps' own error adds to
// them (at a margin of 0.7, 184Pt after 9 points 1.2e-3 off).
constexpr double kAdamsTolerance = 0.3;
constexpr double kCheckTolerance = 0.03;
constexpr double kCheckMargin = 0.4;
// Model 1's error test bounds each step and the errors of the steps add up:
// at a tenth of the tolerances a member decaying freely erred by 1.1e-3
// after 32 e-folds; at 3 % it keeps within relErr down to the threshold
// (60 e-folds from 1e16 atoms).
constexpr double kRkf45Tolerance = 0.03;
// Members held in equilibrium that feed one another: as many sweeps at most.
constexpr int kEquilibriumSweeps = 8;

}  // namespace

RadiationIntegrator::RadiationIntegrator(int model, Radiation& radiation, double relErr, double absErr,
                                         double negligible)
    : model_(model),
      radiation_(radiation),
      relErr_(relErr),
      absErr_(absErr),
      stepRelErr_(kRkf45Tolerance * relErr),
      negligible_(negligible) {
  const int n = radiation.Count();
  work_.assign(static_cast<std::size_t>(DEWorkLength(n)), 0.0);
  intWork_.assign(kDEIntWorkLength, 0);
  if (model == 0 && negligible >= 0) {
    checkAmounts_ = radiation.amounts;
    checkWork_ = work_;
    checkIntWork_ = intWork_;
  }
}

bool RadiationIntegrator::Reached(int flag) { return flag == kFlagDone; }

std::unique_ptr<RadiationIntegrator> RadiationIntegrator::StiffSuccessor() {
  radiation_.ApplyThreshold(0);
  return std::make_unique<RadiationIntegrator>(kRadiationStiffFallback, radiation_, relErr_, absErr_);
}

bool RadiationIntegrator::AcceptedInSearch(int flag) const {
  switch (model_) {
    case 0: return flag == kFlagDone || flag == kFlagWorkLimit || flag == 5;
    case 1: return flag == kFlagDone || flag == kFlagWorkLimit || flag == 7;
    case 2: return flag == kFlagDone;
    default: return flag == kFlagDone || flag == kFlagWorkLimit;
  }
}

int RadiationIntegrator::Advance(double& t, double tout) {
  // An interval that ends with the irradiation is irradiated up to its end
  // point, which the steps evaluate; the caller restarts after it.
  const double irradiationEnd = radiation_.irradiationEnd;
  if (tout <= irradiationEnd) radiation_.irradiationEnd = HUGE_VAL;
  // The flag tells the run what went wrong (the run shows it): the routines print nothing.
  const ScopedValue<int16_t> quiet(gNumericalErrorSwitch, 0);
  const int flag = AdvanceModel(t, tout);
  radiation_.irradiationEnd = irradiationEnd;
  return flag;
}

int RadiationIntegrator::AdvanceModel(double& t, double tout) {
  const int n = radiation_.Count();
  double* y = radiation_.amounts.data();
  steps_ = 0;
  switch (model_) {
    case 0: {
      const std::vector<double> before(y, y + n);
      const double from = t;
      DEIntegrate(RadiationDerivatives, n, y, &t, tout, kAdamsTolerance * relErr_, kAdamsTolerance * absErr_, &flag_,
                  work_.data(), intWork_.data());
      steps_ = gIntegrationWorkCount;
      if (flag_ == kFlagDone && !checkAmounts_.empty() && !MeetsCheck(tout)) {
        std::copy(before.begin(), before.end(), y);
        t = from;
        return kFlagMissedTolerance;
      }
      break;
    }
    case 1:
      flag_ = RKF45Step(RadiationDerivatives, n, y, work_.data(), &t, tout, &stepRelErr_,
                        kRkf45Tolerance * absErr_, flag_);
      steps_ = gIntegrationWorkCount;
      break;
    case 2: {
      int good = 0, bad = 0;
      // The time grids start at 1e-8 s: no step is too small for them. The
      // driver bounds the error of each step; a member in equilibrium with
      // its parent (216Po under 220Rn) carries that of its last steps, about
      // the tolerance itself: the steps keep 3 % of it.
      const OdeDriverStatus status = ODEIntegrate(y, n, t, tout, kDriverTolerance * relErr_, tout - t, 0, &good,
                                                  &bad, RadiationDerivatives, gIntegrationWorkLimit);
      steps_ = good + bad;
      // Too many steps leave the amounts at t: a failure, not a point reached.
      if (status == OdeDriverStatus::kTooManySteps) {
        flag_ = kFlagWorkLimit;
        return flag_;
      }
      t = tout;
      flag_ = good > 0 ? kFlagDone : kFlagNoStep;
      break;
    }
    case 3:
    case 4: flag_ = AdvanceStiff(t, tout); break;
    default: flag_ = 1; return flag_;
  }
  const int returned = flag_;
  if (AcceptedInSearch(returned) && returned != kFlagWorkLimit && returned != 5) flag_ = kFlagDone;
  return returned;
}

void RadiationIntegrator::Restart() {
  flag_ = checkFlag_ = 1;
  step_ = 0;
}

// The global error of the amounts, estimated by their difference from the
// check's, within relErr of each amount (or absErr and the negligible
// amount), less what the check itself may err (kCheckMargin), the same
// way. A nuclide below T12min (driven below 0) counts as 0.
bool RadiationIntegrator::MeetsCheck(double tout) {
  const int n = radiation_.Count();
  DEIntegrate(RadiationDerivatives, n, checkAmounts_.data(), &checkTime_, tout, kCheckTolerance * relErr_,
              kCheckTolerance * absErr_, &checkFlag_, checkWork_.data(), checkIntWork_.data());
  steps_ += gIntegrationWorkCount;
  if (checkFlag_ != kFlagDone) return false;
  for (int i = 0; i < n; ++i) {
    const double y = std::max(radiation_.amounts[i], 0.0), check = std::max(checkAmounts_[i], 0.0);
    if (std::fabs(y - check) > kCheckMargin * relErr_ * check + absErr_ + negligible_) return false;
  }
  return true;
}

// The stiff steps pass when every |error| is within eps = a tenth of relErr
// of the amount the member reaches at the step's end, plus a tenth of
// absErr: each tolerance counts once, and the errors of the steps add up to
// within them (at the full tolerances a member that decays over 46
// half-lives carried twice relErr). That amount is its own, decaying over
// the step, and what it is fed at the present rate: against the amount at
// the start, a member that decays many times over within the step kept an
// error of a part of that (the extrapolation's midpoint rule does not damp
// it: atoms the equations do not give). A member that decays more than
// 1 / eps times over within the step holds the amount its feeders give it
// (HoldInEquilibrium) and its error follows theirs: it is left out. Its
// estimate is about that whole amount whatever the step when it starts
// from 0, as the threshold leaves it.
void RadiationIntegrator::ErrorScale(double h, double eps, const std::vector<double>& dydx,
                                     std::vector<double>& scale) const {
  const double* y = radiation_.amounts.data();
  for (int i = 0; i < radiation_.Count(); ++i) {
    const double lambda = radiation_.Nuclide(i).lambda;
    if (lambda * h * eps >= 1) {
      scale[i] = HUGE_VAL;
      continue;
    }
    const double decaying = lambda > radiation_.LambdaMin() ? lambda : 0;
    const double decayed = -std::expm1(-decaying * h);
    const double fedOver = decaying > 0 ? decayed / decaying : h;
    scale[i] = std::fabs(y[i]) * (1 - decayed) + std::fabs(dydx[i] + decaying * y[i]) * fedOver + absErr_ / relErr_;
  }
}

// Sets each member that ErrorScale leaves out of a step of h (at relative
// tolerance eps) to the amount its feeders give it, from the derivatives
// dydx at the amounts: y + y' / lambda, and dydx to the derivatives there.
// The method's own value is not damped that far (the extrapolation's
// midpoint rule keeps a part of its amount before the step). A member left
// out away from it (the threshold of the last point set it to 0, or the
// previous step was too short to leave it out) relaxes within the step, and
// its daughter's error test meets its deviation whatever the step, until
// the step is about its lifetime: the step collapses (217At, at 0 under
// 221Fr, and 213Bi at 1e-6 atoms). Sweeps go on while a member moved by
// more than a thousandth of eps: a member fed by another moved one follows.
void RadiationIntegrator::HoldInEquilibrium(double t, double h, double eps, std::vector<double>& dydx) {
  double* y = radiation_.amounts.data();
  for (int sweep = 0; sweep < kEquilibriumSweeps; ++sweep) {
    bool held = false, moved = false;
    for (int i = 0; i < radiation_.Count(); ++i) {
      const double lambda = radiation_.Nuclide(i).lambda;
      if (lambda * h * eps < 1 || lambda > radiation_.LambdaMax() || dydx[i] == 0) continue;
      const double shift = dydx[i] / lambda;
      y[i] += shift;
      held = true;
      moved = moved || std::fabs(shift) > 1e-3 * eps * std::fabs(y[i]) + absErr_;
    }
    if (held) RadiationDerivatives(t, y, dydx.data());
    if (!moved) return;
  }
}

// Steps of the stiff routines from t towards tout, at most
// gIntegrationWorkLimit of them, on the Jacobian of the decay system: ordered
// by decay it is triangular, so each step costs about the number of links.
int RadiationIntegrator::AdvanceStiff(double& t, double tout) {
  const int n = radiation_.Count();
  double* y = radiation_.amounts.data();
  if (!jacobian_) jacobian_ = std::make_unique<SparseJacobian>(n, RadiationJacobianEntries(radiation_));
  std::vector<double> dydx(n), scale(n);
  const double eps = kTighterTolerance * relErr_;
  if (step_ <= 0) step_ = (tout - t) * 1e-3;
  double done = 0;
  for (;;) {
    RadiationDerivatives(t, y, dydx.data());
    // Held for the step to come, and at the end for the step done (the point recorded).
    const double h = std::min(step_, tout - t);
    HoldInEquilibrium(t, t < tout ? h : done, eps, dydx);
    if (t >= tout) return kFlagDone;
    if (steps_ >= gIntegrationWorkLimit) return kFlagWorkLimit;
    ErrorScale(h, eps, dydx, scale);
    double next = 0;
    if (model_ == 3) {
      if (StiffIntegrateStructured0(y, dydx.data(), n, &t, h, eps, scale.data(), &done, &next,
                                    RadiationDerivatives, *jacobian_) != StiffStepStatus::kOk)
        return kFlagNoStep;
    } else {
      StiffBSIntegrateStructured0(y, dydx.data(), n, &t, h, eps, scale.data(), &done, &next,
                                  RadiationDerivatives, *jacobian_);
    }
    ++steps_;
    if (!(next > 0)) return kFlagNoStep;
    step_ = next;
    if (tout - t < 1e-12 * std::fabs(tout)) t = tout;
  }
}

}  // namespace zefa
