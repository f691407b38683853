/*
 * Fits the chosen excitation-energy parameters by letting dlevmar_bc_dif drive weighted chi2 and
 * LogDif values toward zero. RunAAFit builds the vectors, evaluates the starting state and passes
 * itself to the solver as user data. A solver call goes through AAFitCost to Cost, which sets the
 * parameters in the model, recomputes it and has EvaluateTargetValue compare it with the user
 * cross sections and score it. The best scored state is kept on the side, so an interrupted fit
 * can return to it. A stop is carried by breakRequest_ and the program-wide gAbortCalculation;
 * either one turns later cost calls into quick returns.
 */
#include "app/aa_fit.h"

#include <algorithm>
#include <cmath>

#include "app/aa_fit_settings.h"
#include "app/cross_section_fit.h"
#include "app/data_fit_conditions.h"
#include "app/quiet_abrasion_ablation.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/paths.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "settings/version_number.h"

namespace zefa {
namespace {

constexpr double kNoBestTarget = 1e50;

// The wide limits of a parameter whose bounds are off.
double WideLower(int parameter) {
  // The amplitude factor and the time coefficient stay positive even with bounds off; the six
  // energy and sigma coefficients get plus or minus 1e99, in effect no limit.
  return parameter == kAAFactorParameter ? 0.01 : parameter == kTimeCoefParameter ? 0.1 : -kWideAAFitLimit;
}
double WideUpper(int parameter) {
  return parameter == kAAFactorParameter ? 100.0 : parameter == kTimeCoefParameter ? 10.0 : kWideAAFitLimit;
}

// ln(chi2 f + 1) of a positive chi2.
bool ReducedChi2(double chi2, int points, int divide, double& reduced) {
  if (chi2 <= 0) return false;
  // The test for more than one point also keeps a count of 0 from becoming a division by zero.
  const double f = divide != 0 && points > 1 ? 1.0 / points : 1.0;
  reduced = std::log(chi2 * f + 1);
  return true;
}

}  // namespace

bool ScoreAAFitBox(const chi2_box& current, const chi2_box& initial, const DataFitSettings& settings,
                   AAFitComponents& components, double& target) {
  if (current.almostCount <= 0) return false;
  // A point present initially but missing now adds 1 to both chi2 and LogDif, so losing points is
  // not free. With 10 initial and 8 current points, chi2 14 and divide on, the sum is 16, the
  // quotient 2 and the reduced value ln 3, about 1.10. Gained points count as 0 lost.
  const int lostLocal = std::max(initial.count - current.count, 0);
  const int lostTotal = std::max(initial.almostCount - current.almostCount, 0);
  double localChi2 = 0, totalChi2 = 0;
  if (!ReducedChi2(current.chi2 + lostLocal, current.count, settings.divide, localChi2) ||
      !ReducedChi2(current.almostChi2 + lostTotal, current.almostCount, settings.divide, totalChi2))
    return false;
  const std::array<double, 4>& w = settings.weights;
  components = {w[0] * localChi2, w[1] * (current.lod + lostLocal), w[2] * totalChi2,
                w[3] * (current.almostLod + lostTotal)};
  // These sums only serve as extra residuals: the solver needs at least as many residuals as
  // parameters, so a fit of five to eight parameters reads on into them. The target leaves them
  // out.
  components[4] = components[0] + components[1];
  components[5] = components[2] + components[3];
  components[6] = components[0] + components[2];
  components[7] = components[1] + components[3];
  target = components[0] + components[1] + components[2] + components[3];
  return true;
}

AAFit::AAFit(ExcitationFitModel& model) : model_(model) {}

AAFit::~AAFit() = default;

std::array<double, 8> AAFit::ModelValues() const {
  std::array<double, 8> values{};
  for (int k = 0; k < kAAFitParameterCount; ++k) values[k] = model_.Parameter(k);
  return values;
}

void AAFit::SetModelValues(const std::array<double, 8>& values) {
  for (int k = 0; k < kAAFitParameterCount; ++k) model_.SetParameter(k, values[k]);
}

void AAFit::PrepareAAFit() {
  AAFitSettings& s = gAAFitSettings;
  // Clears the program-wide switch itself, so turning thermalization on later does not bring the
  // time coefficient back into the fit.
  if (gFireballSettings.thermalization == 0) s.timeCoefUse = 0;
  used_.clear();
  p_.clear(), lb_.clear(), ub_.clear(), work_.clear();
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    if (s.Use(k) == 0) continue;
    used_.push_back(k);
    p_.push_back(model_.Parameter(k));
    const bool bounded = s.BoundUse(k) != 0;
    double lower = bounded ? s.Lower(k) : WideLower(k), upper = bounded ? s.Upper(k) : WideUpper(k);
    // The time coefficient stays inside the model's range, which a document keeps.
    if (k == kTimeCoefParameter) {
      lower = std::max(lower, kThermalizationTimeRange.lo);
      // Raising the lower limit can carry it past the upper one; the upper then follows, which
      // keeps the box from being inverted.
      upper = std::max(upper, lower);
    }
    lb_.push_back(lower);
    ub_.push_back(upper);
  }
  // The zeros are the measurements the solver fits to, so the components themselves act as the
  // residuals.
  x_.assign(used_.empty() ? 0 : std::max(M(), 4), 0.0);
  if (!used_.empty()) AllocateLevmarWork(M(), N(), work_);
}

double AAFit::EvaluateTargetValue() {
  // After a stop the model may be only partly computed, so it is not scored and the best target so
  // far stands in for the current one.
  if (breakRequest_ || gAbortCalculation) return currentTarget_ = bestTarget_;
  lastEvaluation_ = evaluations_;
  if (gUserCrossSections != nullptr) {
    const QuietAbrasionAblationRuns quiet(lastZ_);
    const ScopedValue<int> showChi2(gUserCrossSections->showChi2, 1);
    ComputeCrossSectionFit(current_, *gUserCrossSections, kProjectileFragmentation, LocalFitLine(), model_);
  } else {
    current_ = chi2_box();
  }
  double target = 0;
  valid_ = ScoreAAFitBox(current_, initial_, gDataFitSettings, components_, target);
  if (!valid_) return currentTarget_ = kInvalidAAFitResidual;
  currentTarget_ = target;
  // On a tie the earlier evaluation stays the best. All eight model values are stored, not just
  // the fitted ones.
  if (bestTarget_ > target) {
    bestTarget_ = target;
    bestEvaluation_ = evaluations_;
    bestIteration_ = static_cast<int>(info_[kInfoIterations]);
    best_ = current_;
    bestComponents_ = components_;
    bestValues_ = ModelValues();
  }
  return target;
}

double AAFit::ShowInitialConditions() {
  PrepareAAFit();
  gAbortCalculation = 0;
  breakRequest_ = false;
  bestTarget_ = kInvalidAAFitResidual;
  lastZ_ = gAbrasionAblationLastZ;
  // With an empty initial box no point counts as lost while the starting state itself is scored.
  initial_ = chi2_box();
  {
    const QuietAbrasionAblationRuns quiet(lastZ_);
    model_.Recompute();
  }
  initialTarget_ = EvaluateTargetValue();
  initial_ = best_ = current_;
  return initialTarget_;
}

void AAFit::Cost(const double* p, double* hx, int m, int n) {
  ++evaluations_;
  // The solver keeps calling after a stop; these calls leave the model and hx untouched so that it
  // runs out quickly.
  if (breakRequest_ || gAbortCalculation) {
    if (evaluations_ % 10 == 0) ShowFitProgress();
    return;
  }
  for (int k = 0; k < m; ++k) model_.SetParameter(used_[k], p[k]);
  {
    const QuietAbrasionAblationRuns quiet(lastZ_);
    model_.Recompute();
  }
  // Must come before the scoring, so that EvaluateTargetValue skips a recompute that was cut
  // short.
  if (gAbortCalculation) breakRequest_ = true;
  EvaluateTargetValue();
  for (int k = 0; k < n; ++k) hx[k] = valid_ ? components_[k] : kInvalidAAFitResidual;
  ShowFitProgress();
}

void AAFitCost(double* p, double* hx, int m, int n, void* adata) { static_cast<AAFit*>(adata)->Cost(p, hx, m, n); }

void AAFit::ShowFitProgress() {
  if (gauge_ != nullptr) {
    gauge_->SetText(Format("Evaluation # %d  (c2=%.2e)", evaluations_, currentTarget_));
    gauge_->Start();
    // With itmax 10 and 2 parameters the scale is 5 * 10 * 4 = 200, so evaluation 50 shows 25. The
    // lower limits of 1 prevent a division by zero.
    const long scale = 5L * std::max(gLevmarSettings.itmax, 1) * std::max(M() * M(), 1);
    gauge_->SetValue(static_cast<int>(evaluations_ * 100L / scale));
  }
  if (EscapePressed()) {
    breakRequest_ = true;
    gAbortCalculation = 1;
  }
}

int AAFit::RunAAFit(const std::string& logPath) {
  PrepareAAFit();
  if (used_.empty()) {
    User().MessageBox("No parameter is chosen for the fit!", std::string(kProductName), mb::kOk | mb::kIconError);
    return static_cast<int>(result_ = -1);
  }
  // Opened before the model runs, so a path that cannot be written is reported while the
  // parameters are still unchanged.
  AtomicFileWriter log(logPath);
  if (log.Stream() == nullptr) {
    User().MessageBox(ExtractFileName(logPath, true), "Couldn't open file!", mb::kOk | mb::kIconError);
    return static_cast<int>(result_ = -2);
  }
  breakRequest_ = false;
  ShowInitialConditions();
  evaluations_ = 0;
  bestEvaluation_ = bestIteration_ = 0;
  // Set after ShowInitialConditions, which leaves its own best behind. Together with bestValues_
  // below, a stop before the first scored evaluation puts the starting parameters back.
  bestTarget_ = kNoBestTarget;
  previous_ = bestValues_ = ModelValues();
  info_ = {};
  if (gauge_ != nullptr) {
    gauge_->Start();
    gauge_->SetValue(0);
  }
  const int m = M(), n = N();
  // The covariance matrix takes the last m * m numbers of the workspace; WriteLog finds it by the
  // same rule.
  const long covarianceStart = static_cast<long>(work_.size()) - static_cast<long>(m) * m;
  result_ = dlevmar_bc_dif(AAFitCost, p_.data(), x_.data(), m, n, lb_.data(), ub_.data(), nullptr,
                           gLevmarSettings.itmax, gLevmarSettings.opts.data(), info_.data(),
                           work_.empty() ? nullptr : work_.data(),
                           work_.empty() ? nullptr : work_.data() + covarianceStart, this);
  if (breakRequest_ || gAbortCalculation) {
    current_ = best_;
    components_ = bestComponents_;
    currentTarget_ = bestTarget_;
    SetModelValues(bestValues_);
  }
  if (gauge_ != nullptr) gauge_->Finish();
  // Cleared so that later calculations can run; breakRequest_ stays set because WriteLog still has
  // to report the break.
  gAbortCalculation = 0;
  finalTarget_ = currentTarget_;
  WriteLog(log.Stream());
  if (log.Commit() != FileReplaceResult::kWritten)
    User().MessageBox(ExtractFileName(logPath, true), "Couldn't open file!", mb::kOk | mb::kIconError);
  return static_cast<int>(result_);
}

void AAFit::KeepPreviousValues() { previous_ = ModelValues(); }

void AAFit::RestorePreviousValues() { SetModelValues(previous_); }

}  // namespace zefa
