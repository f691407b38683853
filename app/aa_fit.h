#pragma once
// The fit of the excitation-energy parameters of the abrasion-ablation model
// to the user cross sections: the used parameters of gAAFitSettings are
// varied by the box-bounded Levenberg-Marquardt solver so that the weighted
// analysis values (chi2 and LogDif of the local line and of all data) go to
// zero. The state belongs to one minimisation dialog and reaches the cost
// function as the solver's user data. Every evaluation runs the model quietly
// down to the last Z taken when the initial conditions were shown.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plot/plot_content.h"
#include "tools/fitting/fit_settings.h"
#include "tools/fitting/levmar.h"

namespace zefa {

class ExcitationFitModel;
class TMyGauge;

inline constexpr int kAAFitComponentCount = 8;
// The residual of an evaluation without a valid chi2.
inline constexpr double kInvalidAAFitResidual = 777;
inline constexpr double kWideAAFitLimit = 1e99;

// Components: 0 weighted local chi2, 1 weighted local LogDif, 2 weighted total
// chi2, 3 weighted total LogDif, 4 = 0 + 1, 5 = 2 + 3, 6 = 0 + 2, 7 = 1 + 3.
using AAFitComponents = std::array<double, kAAFitComponentCount>;

// Scores the box against the initial one. A box without any point is
// invalid. Points lost since then are added
// to the chi2 and LogDif of their kind, each chi2 (divided by its points when
// divide is set) becomes ln(chi2 + 1). False, nothing written, when a chi2 is
// not above 0; else the components and their sum, the target value.
bool ScoreAAFitBox(const chi2_box& current, const chi2_box& initial, const DataFitSettings& settings,
                   AAFitComponents& components, double& target);

class AAFit {
 public:
  explicit AAFit(ExcitationFitModel& model);
  ~AAFit();
  AAFit(const AAFit&) = delete;
  AAFit& operator=(const AAFit&) = delete;

  // The fit's shape from gAAFitSettings and the model's values: the used
  // parameters (the time coefficient only while "Thermalization" is on), m,
  // n = max(m, 4), the start vector and the limits.
  void PrepareAAFit();
  int M() const { return static_cast<int>(used_.size()); }
  int N() const { return static_cast<int>(x_.size()); }
  const std::vector<int>& UsedParameters() const { return used_; }
  const std::vector<double>& Values() const { return p_; }
  const std::vector<double>& LowerLimits() const { return lb_; }
  const std::vector<double>& UpperLimits() const { return ub_; }

  // Prepares, evaluates the model's present values and keeps the result as
  // the initial conditions; returns the initial target value.
  double ShowInitialConditions();
  // The fit, written to the log at logPath; the solver's result, -2 when the
  // log cannot be written (parameters unchanged), -1 when no parameter is used.
  int RunAAFit(const std::string& logPath);
  // The model's eight values become the previous values; RestorePreviousValues
  // puts them back (a fit keeps the values it started from).
  void KeepPreviousValues();
  void RestorePreviousValues();
  // The cost function's work (the solver's user data is this fit).
  void Cost(const double* p, double* hx, int m, int n);

  // Runs the analysis into the current box and scores it.
  double EvaluateTargetValue();

  // The progress window of the fit (may be null).
  void SetGauge(TMyGauge* gauge) { gauge_ = gauge; }

  const chi2_box& CurrentBox() const { return current_; }
  const chi2_box& InitialBox() const { return initial_; }
  const AAFitComponents& Components() const { return components_; }
  double InitialTarget() const { return initialTarget_; }
  double CurrentTarget() const { return currentTarget_; }
  double FinalTarget() const { return finalTarget_; }
  double BestTarget() const { return bestTarget_; }
  double Result() const { return result_; }
  bool BreakRequested() const { return breakRequest_; }
  int Evaluations() const { return evaluations_; }
  const std::array<double, kLevmarInfoSize>& Info() const { return info_; }

 private:
  std::array<double, 8> ModelValues() const;
  void SetModelValues(const std::array<double, 8>& values);
  void ShowFitProgress();
  void WriteLog(std::FILE* log) const;

  ExcitationFitModel& model_;
  std::vector<int> used_;
  std::vector<double> p_, lb_, ub_, x_, work_;
  std::array<double, kLevmarInfoSize> info_{};
  double result_ = 0;
  chi2_box current_, initial_, best_;
  AAFitComponents components_{}, bestComponents_{};
  double initialTarget_ = -777, currentTarget_ = 0, finalTarget_ = 0, bestTarget_ = 777;
  bool valid_ = false;
  int bestEvaluation_ = 0, bestIteration_ = 0, lastEvaluation_ = 0, evaluations_ = 0;
  int lastZ_ = 1;
  bool breakRequest_ = false;
  std::array<double, 8> previous_{}, bestValues_{};
  TMyGauge* gauge_ = nullptr;
};

// The solver's cost function; adata is the AAFit.
void AAFitCost(double* p, double* hx, int m, int n, void* adata);

}  // namespace zefa
