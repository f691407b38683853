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
constexpr int kFlagAtomsLost = 10;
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
// Sweeps of the members held in equilibrium at most: one in decay order
// sets each, a second finds them set (more where decays lead round in a ring).
constexpr int kEquilibriumSweeps = 8;

// The rates of an integrator that keeps no tally: the atoms departed stay 0
// (a search spares itself their reckoning over the whole chart).
void RatesUntallied(double t, const double* y, double* dydt) {
  RadiationDerivatives(t, y, dydt);
  dydt[CurrentRadiation()->Count()] = 0;
}

}  // namespace

RadiationIntegrator::RadiationIntegrator(int model, Radiation& radiation, double relErr, double absErr,
                                         double negligible)
    : model_(model),
      radiation_(radiation),
      relErr_(relErr),
      absErr_(absErr),
      stepRelErr_(kRkf45Tolerance * relErr),
      rates_(negligible >= 0 ? RadiationDerivativesWithDeparture : RatesUntallied),
      negligible_(negligible) {
  state_ = radiation.amounts;
  state_.push_back(0);
  supplied_ = Atoms();
  work_.assign(static_cast<std::size_t>(DEWorkLength(static_cast<int>(state_.size()))), 0.0);
  intWork_.assign(kDEIntWorkLength, 0);
  if (model == 0 && negligible >= 0) {
    checkAmounts_ = state_;
    checkWork_ = work_;
    checkIntWork_ = intWork_;
  }
}

bool RadiationIntegrator::Reached(int flag) { return flag == kFlagDone; }

std::unique_ptr<RadiationIntegrator> RadiationIntegrator::StiffSuccessor() {
  radiation_.ApplyThreshold(0);
  auto successor = std::make_unique<RadiationIntegrator>(kRadiationStiffFallback, radiation_, relErr_, absErr_,
                                                         negligible_);
  // It goes on from the amounts as the method left them: what the threshold took departs.
  successor->state_ = state_;
  successor->supplied_ = supplied_;
  return successor;
}

bool RadiationIntegrator::Vanishing(int i) const { return radiation_.Nuclide(i).lambda > radiation_.LambdaMax(); }

// The Adams method goes on from its own state but at its start; the amounts
// of the vanishing members are not atoms (the marker drives them below 0).
// Only a checked integrator keeps the tally.
void RadiationIntegrator::TakeAmounts() {
  if (model_ == 0 && flag_ != 1) return;
  const int n = radiation_.Count();
  if (negligible_ >= 0)
    for (int i = 0; i < n; ++i)
      if (!Vanishing(i)) state_[n] += state_[i] - radiation_.amounts[i];
  std::copy(radiation_.amounts.begin(), radiation_.amounts.end(), state_.begin());
}

double RadiationIntegrator::Atoms() const {
  const int n = radiation_.Count();
  double atoms = state_[n];
  for (int i = 0; i < n; ++i)
    if (!Vanishing(i)) atoms += state_[i];
  return atoms;
}

// Every integrator keeps the sum of the variables as the equations give it
// (each step combines derivatives, and every atom that leaves a member goes
// to another or departs): the atoms differ from those supplied by the
// rounding and by what the steps did besides, within the tolerances of the
// members.
bool RadiationIntegrator::Balanced(double supplied) const {
  return std::fabs(Atoms() - supplied) <= relErr_ * supplied + (radiation_.Count() + 1) * absErr_;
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
  // point, which the steps evaluate, the check's steps too (stepping past
  // it without the source, the check of 137Ce was 3e-4 off there); the
  // caller restarts after it.
  const double irradiationEnd = radiation_.irradiationEnd;
  const ScopedValue<double> irradiated(radiation_.irradiationEnd, tout <= irradiationEnd ? HUGE_VAL : irradiationEnd);
  // The flag tells the run what went wrong (the run shows it): the routines print nothing.
  const ScopedValue<int16_t> quiet(gNumericalErrorSwitch, 0);
  TakeAmounts();
  const bool checked = negligible_ >= 0;
  const std::vector<double> before = checked ? state_ : std::vector<double>();
  const double from = t;
  int flag = AdvanceModel(t, tout);
  if (checked) {
    double supplied = supplied_;
    for (int i = 0; i < radiation_.Count(); ++i)
      supplied += radiation_.Nuclide(i).rate * (std::min(t, irradiationEnd) - std::min(from, irradiationEnd));
    if (Reached(flag)) {
      if (!Balanced(supplied)) flag = kFlagAtomsLost;
      else if (!checkAmounts_.empty() && !MeetsCheck(tout)) flag = kFlagMissedTolerance;
    }
    if (flag == kFlagMissedTolerance || flag == kFlagAtomsLost) {
      state_ = before;
      t = from;
      return flag;
    }
    supplied_ = supplied;
  }
  std::copy(state_.begin(), state_.end() - 1, radiation_.amounts.begin());
  return flag;
}

int RadiationIntegrator::AdvanceModel(double& t, double tout) {
  const int n = static_cast<int>(state_.size());
  double* y = state_.data();
  steps_ = 0;
  switch (model_) {
    case 0:
      DEIntegrate(rates_, n, y, &t, tout, kAdamsTolerance * relErr_,
                  kAdamsTolerance * absErr_, &flag_, work_.data(), intWork_.data());
      steps_ = gIntegrationWorkCount;
      break;
    case 1:
      flag_ = RKF45Step(rates_, n, y, work_.data(), &t, tout, &stepRelErr_,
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
                                                  &bad, rates_, gIntegrationWorkLimit);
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
  DEIntegrate(rates_, n + 1, checkAmounts_.data(), &checkTime_, tout,
              kCheckTolerance * relErr_, kCheckTolerance * absErr_, &checkFlag_, checkWork_.data(),
              checkIntWork_.data());
  steps_ += gIntegrationWorkCount;
  if (checkFlag_ != kFlagDone) return false;
  for (int i = 0; i < n; ++i) {
    const double y = std::max(state_[i], 0.0), check = std::max(checkAmounts_[i], 0.0);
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
// from 0, as the threshold leaves it. The atoms departed (the last
// variable) do not decay.
void RadiationIntegrator::ErrorScale(double h, double eps, const std::vector<double>& dydx,
                                     std::vector<double>& scale) const {
  const double* y = state_.data();
  const int n = radiation_.Count();
  for (int i = 0; i <= n; ++i) {
    const double lambda = i < n ? radiation_.Nuclide(i).lambda : 0;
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

// Adds amount to variable j and to the derivatives what that changes:
// column j of the Jacobian times it (its decays, where they end).
void RadiationIntegrator::Move(int j, double amount, std::vector<double>& dydx) {
  state_[j] += amount;
  if (j == radiation_.Count() || destinations_[j].empty()) return;
  const double lambda = radiation_.Nuclide(j).lambda;
  dydx[j] -= lambda * amount;
  for (const DecayShare& d : destinations_[j])
    dydx[d.target == kRadiationDeparted ? radiation_.Count() : d.target] += lambda * d.share * amount;
}

// Sets each member that ErrorScale leaves out of a step of h (at relative
// tolerance eps) to the amount its feeders give it, from the derivatives
// dydx at the amounts: y + y' / lambda, and dydx to the derivatives there.
// The method's own value is not damped that far (the extrapolation's
// midpoint rule keeps a part of its amount before the step). What the member
// held above that amount its decays give on within a small part of the step,
// and what it held below it they do not give: its daughters (or the atoms
// departed) take the difference at once, as DecayDestinations shares it.
// So no atom is lost (after the irradiation an implant's equilibrium is 0:
// its atoms go to its daughters), and no daughter's error test meets the
// member's return to equilibrium within the step, which collapsed the steps
// until they were about its lifetime (217At, set to 0 by the threshold
// under 221Fr, and 213Bi at 1e-6 atoms). The members go in decay order,
// each after its feeders have been moved, with the derivatives kept up with
// every move: an equilibrium taken from derivatives a feeder's move had made
// stale carried the feeder's move times the ratio of the decay constants
// (213Po to 209Pb: 3e9), which the next sweep took back, the daughters
// keeping the rounding of both.
void RadiationIntegrator::HoldInEquilibrium(double t, double h, double eps, std::vector<double>& dydx) {
  const int n = radiation_.Count();
  bool held = false;
  for (int sweep = 0; sweep < kEquilibriumSweeps; ++sweep) {
    bool moved = false;
    for (const int i : decayOrder_) {
      const double lambda = radiation_.Nuclide(i).lambda;
      if (lambda * h * eps < 1 || lambda > radiation_.LambdaMax() || dydx[i] == 0) continue;
      const double shift = dydx[i] / lambda;
      Move(i, shift, dydx);
      for (const DecayShare& d : destinations_[i])
        Move(d.target == kRadiationDeparted ? n : d.target, -shift * d.share, dydx);
      held = true;
      moved = moved || std::fabs(shift) > 1e-3 * eps * std::fabs(state_[i]) + absErr_;
    }
    if (!moved) break;
  }
  if (held) rates_(t, state_.data(), dydx.data());
}

// Where the decays of each member end (none for one that does not decay or
// vanishes), and the members ordered so that each comes after those whose
// decays reach it, a ring's members after the rest.
void RadiationIntegrator::TraceDecays() {
  const int n = radiation_.Count();
  std::vector<int> feeders(n, 0);
  destinations_.assign(n, {});
  for (int i = 0; i < n; ++i) {
    if (!(radiation_.Nuclide(i).lambda > radiation_.LambdaMin()) || Vanishing(i)) continue;
    destinations_[i] = DecayDestinations(radiation_, i);
    for (const DecayShare& d : destinations_[i])
      if (d.target >= 0) ++feeders[d.target];
  }
  decayOrder_.clear();
  for (int i = 0; i < n; ++i)
    if (feeders[i] == 0) decayOrder_.push_back(i);
  for (std::size_t k = 0; k < decayOrder_.size(); ++k)
    for (const DecayShare& d : destinations_[decayOrder_[k]])
      if (d.target >= 0 && --feeders[d.target] == 0) decayOrder_.push_back(d.target);
  for (int i = 0; i < n; ++i)
    if (feeders[i] > 0) decayOrder_.push_back(i);
}

// Steps of the stiff routines from t towards tout, at most
// gIntegrationWorkLimit of them, on the Jacobian of the decay system: ordered
// by decay it is triangular, so each step costs about the number of links.
int RadiationIntegrator::AdvanceStiff(double& t, double tout) {
  const int n = static_cast<int>(state_.size());
  double* y = state_.data();
  if (!jacobian_) {
    jacobian_ = std::make_unique<SparseJacobian>(n, RadiationJacobianEntries(radiation_));
    TraceDecays();
  }
  std::vector<double> dydx(n), scale(n);
  const double eps = kTighterTolerance * relErr_;
  if (step_ <= 0) step_ = (tout - t) * 1e-3;
  double done = 0;
  for (;;) {
    rates_(t, y, dydx.data());
    // Held for the step to come, and at the end for the step done (the point recorded).
    const double h = std::min(step_, tout - t);
    HoldInEquilibrium(t, t < tout ? h : done, eps, dydx);
    if (t >= tout) return kFlagDone;
    if (steps_ >= gIntegrationWorkLimit) return kFlagWorkLimit;
    ErrorScale(h, eps, dydx, scale);
    double next = 0;
    if (model_ == 3) {
      if (StiffIntegrateStructured0(y, dydx.data(), n, &t, h, eps, scale.data(), &done, &next,
                                    rates_, *jacobian_) != StiffStepStatus::kOk)
        return kFlagNoStep;
    } else {
      StiffBSIntegrateStructured0(y, dydx.data(), n, &t, h, eps, scale.data(), &done, &next,
                                  rates_, *jacobian_);
    }
    ++steps_;
    if (!(next > 0)) return kFlagNoStep;
    step_ = next;
    if (tout - t < 1e-12 * std::fabs(tout)) t = tout;
  }
}

}  // namespace zefa
