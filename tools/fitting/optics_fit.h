#pragma once
// The optics fit: the pole-tip fields and voltages of the multipole drifts
// whose fit records are in use are varied (within their bounds) until the
// line meets its active Fit blocks: matrix elements or beam sizes equal to,
// above or below desired values, each to its precision. The least-squares
// search is the box-bounded Levenberg-Marquardt solver; its cost function
// reaches the fit through gOpticsFit.
//
// Units: fields kG, voltages kV; matrix elements and beam sizes in mm and mrad.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/fitting/levmar.h"

namespace zefa {

class BLOCK_Drift;
class BLOCK_Fit;
class BLOCK_Optic;
struct FitRecord;
class TMyGauge;

// Which setting of a drift a parameter varies.
enum OpticsFitMode : int { kFitQuadrupoleField = 0, kFitSextupoleField = 1, kFitVoltage = 2 };
// Relation of a constraint: 0 "=", 1 ">", 2 "<".
enum OpticsFitRelation : int { kFitEqual = 0, kFitGreater = 1, kFitLess = 2 };

inline constexpr double kSmallestFitPrecision = 1e-10;
inline constexpr double kNoFitBound = 1e99;
inline constexpr double kNoBestChi = 1e50;

// Results of OpticsFit::CmFit that leave no log: the log could not be opened,
// the solver's buffer could not be allocated (the allocation tells the user).
inline constexpr int kOpticsFitLogUnopened = -2;
inline constexpr int kOpticsFitNoWorkspace = -3;

// The value a constraint is scored by: v itself for "="; for an inequality met
// with margin t, the desired value D moved 0.001 e^-t inside, else v moved 0.001 outside.
double EffectiveValueGreater(double v, double desired);
double EffectiveValueLess(double v, double desired);
double EffectiveValue(int relation, double v, double desired);

class OpticsFit {
 public:
  struct Parameter {
    BLOCK_Drift* block = nullptr;
    int record = 0;  // 0 the field's fit record, 1 the sextupole's
    int mode = kFitQuadrupoleField;
    // Its gates are the initial and best values, its extra flag the use of the bounds.
    FitRecord& Record() const;
  };
  struct Constraint {
    BLOCK_Fit* block = nullptr;
    double initial = 0;  // the value at the last rebuild
    double desired = 0;
    double precision = 0;
    int relation = kFitEqual;
  };

  // Lists the parameters and the active constraints of the line from the first
  // block after the stripper up to the first Faraday cup, with their list
  // lines; sets every used fit record's initial and best value to the start
  // value; computes the start chi values.
  void BuildFitLists();
  void FreeFitLists();
  bool Ready() const { return !parameters_.empty() && !constraints_.empty(); }
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }
  int ConstraintCount() const { return static_cast<int>(constraints_.size()); }
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::vector<Constraint>& Constraints() const { return constraints_; }
  const std::vector<std::string>& ParameterLines() const { return parameterLines_; }
  const std::vector<std::string>& ConstraintLines() const { return constraintLines_; }
  const std::vector<double>& Values() const { return p_; }
  const std::vector<double>& LowerBounds() const { return lb_; }
  const std::vector<double>& UpperBounds() const { return ub_; }

  // The constraint's quantity now (its block's beam propagated first).
  double ConstraintValue(int i) const;
  // chi2 (root of sum |v_eff - D|^2 / P); chi1, the sum of |v_eff - D| / P, is
  // kept as RunningChi1. Records the best evaluation when chi1 is lower than
  // the best. -777 without parameters, -776 without constraints.
  double Chi();
  double RunningChi1() const { return chi1_; }
  double BestChi1() const { return bestChi1_; }
  int BestEvaluation() const { return bestEvaluation_; }
  void TakeBestParameters();
  // Puts every setting back to its value at the last rebuild and recalculates the line.
  void CmRestore();

  // Runs the fit and writes its log; the solver's result, or
  // kOpticsFitLogUnopened or kOpticsFitNoWorkspace without a log. Nothing
  // happens when the fit is not ready.
  int CmFit(const std::string& logPath);
  // Writes the state without fitting to logPath + "_init"; 0, or -2 when it cannot be opened.
  int CmShowInitial(const std::string& logPath);
  int Result() const { return result_; }
  const double* Info() const { return info_.data(); }
  const double* Covariance() const;

  // The cost function's work: apply p, recalculate the optics, and fill hx with
  // v_eff / P; nothing after a break request.
  void Evaluate(const double* p, double* hx);
  int Evaluations() const { return evaluations_; }
  bool BreakRequested() const { return breakRequest_; }

  // Allocates the solver's buffer for m parameters and n constraints.
  std::function<bool(int m, int n, std::vector<double>& work)> allocateWork = AllocateLevmarWork;

 private:
  void AddParameter(BLOCK_Drift& drift, int record, int position);
  void AddConstraint(BLOCK_Fit& fit, int position);
  void ApplyParameters(const double* p);
  double ScaledResidual(int i) const;
  void ShowProgress();
  void ResetBest();
  void WriteParameters(std::FILE* log, bool final) const;
  void WriteConstraints(std::FILE* log, bool final) const;
  void WriteMatrixBlock(std::FILE* log) const;
  void WriteFitLog(std::FILE* log, const std::string& logPath) const;

  std::vector<Parameter> parameters_;
  std::vector<Constraint> constraints_;
  std::vector<std::string> parameterLines_;
  std::vector<std::string> constraintLines_;
  std::vector<double> p_, lb_, ub_, x_;
  std::vector<double> work_;
  std::array<double, kLevmarInfoSize> info_{};
  double chi1_ = 0;
  double chi1Start_ = 0, chi2Start_ = 0, chi1End_ = 0, chi2End_ = 0;
  double bestChi1_ = kNoBestChi, bestChi2_ = kNoBestChi;
  int bestEvaluation_ = 0;
  int bestIteration_ = 0;
  int result_ = -777;
  int evaluations_ = 0;
  int breakCount_ = 0;
  bool breakRequest_ = false;
  TMyGauge* gauge_ = nullptr;  // the progress of a running fit
};

inline OpticsFit gOpticsFit;

// The solver's cost function of gOpticsFit.
void OpticsFitCost(double* p, double* hx, int m, int n, void* adata);

// The default log: the document's name without extension ("noname" without
// one) with ".fit", in the results folder.
std::string DefaultOpticsFitLogPath(const std::string& documentPath);

}  // namespace zefa
