/*
 * Fits quadrupole and sextupole fields and voltages of the beam line so that the constraints of
 * its fit blocks are met. BuildFitLists walks the line and fills parallel lists of parameters and
 * constraints. The solver then calls Evaluate through OpticsFitCost: it sets the drifts,
 * recalculates the optics and returns scaled values, while Chi keeps the best settings seen in
 * each drift's fit record. gates[0] of that record holds the start value for CmRestore and
 * gates[1] the best one for TakeBestParameters.
 */
#include "tools/fitting/optics_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "foundation/constants.h"
#include "foundation/paths.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"

namespace zefa {

namespace {

// e^t stays finite.
constexpr double kLargestExponent = 709.78222655;
constexpr double kInequalityMargin = 0.001;
constexpr int kProgressEvery = 50;
constexpr int kProgressEveryAfterBreak = 500;

double InsideMargin(double t) {
  // Above the limit exp would overflow and the margin would become exactly 0.
  if (t > kLargestExponent) t = 709;
  return kInequalityMargin / std::exp(t);
}

double SettingOf(const BLOCK_Drift& drift, int mode) {
  switch (mode) {
    case kFitQuadrupoleField: return drift.QuadrupoleField();
    case kFitSextupoleField: return drift.SextupoleField();
    default: return drift.Voltage();
  }
}

void SetSetting(BLOCK_Drift& drift, int mode, double value) {
  switch (mode) {
    // The aperture is passed back unchanged, so that only the field varies in the fit.
    case kFitQuadrupoleField: drift.SetQuadrupole(drift.QuadrupoleAperture(), value); break;
    case kFitSextupoleField: drift.SetSextupole(drift.SextupoleAperture(), value); break;
    default: drift.SetVoltage(value); break;
  }
  // Rebuilt from the new setting whatever the drift keeps when its rigidity changes.
  if (drift.DriftType() == kMagneticMultipole)
    drift.RebuildMultipole();
  else if (drift.DriftType() == kElectricQuadrupole)
    drift.RebuildElectricQuad();
  else
    drift.RecomputeMatrices(0);
}

// Mode and start value of a drift's fit record by the drift's type.
std::pair<int, double> ModeAndStart(const BLOCK_Drift& drift, int record) {
  switch (drift.DriftType()) {
    case kMagneticMultipole:
      return record == 0 ? std::pair{kFitQuadrupoleField, drift.QuadrupoleField()}
                         : std::pair{kFitSextupoleField, drift.SextupoleField()};
    case kElectricQuadrupole: return {kFitVoltage, drift.Voltage()};
    default: return {record == 0 ? kFitQuadrupoleField : kFitSextupoleField, 0.0};
  }
}

// Walks the enabled blocks after the stripper up to and including the first
// Faraday cup, with their positions (3 for the first).
template <typename Visit>
void WalkFitLine(Visit visit) {
  // The position counts every enabled block, also the ones that are not optical and not visited.
  // The cup is tested after the visit, so it can still take part itself.
  int position = 3;
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled(), ++position) {
    if (b->IsOptical()) visit(*b, position);
    if (b->IsFaradayCup()) return;
  }
}

}  // namespace

FitRecord& OpticsFit::Parameter::Record() const { return record == 0 ? block->FieldFit() : block->SFieldFit(); }

double EffectiveValueGreater(double v, double desired) {
  // A met inequality counts as the desired value less a shrinking margin, so its residual is
  // nearly zero but not flat. With desired = 3, v = 5 gives 3 - 0.001 / e^2 = 2.99986, while v = 2
  // gives 1.999 and keeps its full error. Both branches meet at v = desired.
  const double t = std::max(v - desired, 0.0);
  return (t > 0 ? desired : v) - InsideMargin(t);
}

double EffectiveValueLess(double v, double desired) {
  // The mirror image: with desired = 3, v = 2 gives 3.00037 and v = 4 gives 4.001.
  const double t = std::max(desired - v, 0.0);
  return (t > 0 ? desired : v) + InsideMargin(t);
}

double EffectiveValue(int relation, double v, double desired) {
  switch (relation) {
    case kFitGreater: return EffectiveValueGreater(v, desired);
    case kFitLess: return EffectiveValueLess(v, desired);
    default: return v;
  }
}

void OpticsFit::FreeFitLists() {
  // The lists hold plain pointers to blocks, so they have to be emptied and rebuilt when the
  // line's blocks change.
  parameters_.clear();
  constraints_.clear();
  parameterLines_.clear();
  constraintLines_.clear();
  p_.clear();
  lb_.clear();
  ub_.clear();
  x_.clear();
  work_.clear();
}

void OpticsFit::AddParameter(BLOCK_Drift& drift, int record, int position) {
  const auto [mode, start] = ModeAndStart(drift, record);
  parameters_.push_back({&drift, record, mode});
  FitRecord& fit = parameters_.back().Record();
  // Both gates begin at the current setting, so restoring or taking the best is defined before the
  // first evaluation.
  fit.gates = {start, start};
  p_.push_back(start);
  // Without the record's extra flag its limits are ignored and the parameter counts as unbounded.
  lb_.push_back(fit.extra ? fit.lower : -kNoFitBound);
  ub_.push_back(fit.extra ? fit.upper : kNoFitBound);
  char line[256];
  std::snprintf(line, sizeof line, "#%02d-%c  Position@%03d:   %s", ParameterCount(), record == 0 ? 'q' : 's',
                position, drift.GetLabel().c_str());
  parameterLines_.push_back(line);
}

void OpticsFit::AddConstraint(BLOCK_Fit& fit, int position) {
  Constraint c;
  c.block = &fit;
  // The precision is a divisor later on, so it is held above zero by a floor.
  c.precision = fit.precision > kSmallestFitPrecision ? fit.precision : kSmallestFitPrecision;
  c.desired = fit.value;
  c.relation = fit.operand;
  constraints_.push_back(c);
  // Must follow the push_back, because ConstraintValue looks the block up in the list.
  constraints_.back().initial = ConstraintValue(ConstraintCount() - 1);
  // Measurements are scaled like the residuals: desired 10 with precision 0.5 gives 20, and a
  // value of 11 gives 22, an error of two precisions.
  x_.push_back(c.desired / c.precision);
  char line[256];
  std::snprintf(line, sizeof line, "#%02d    @%03d:     %s", ConstraintCount(), position,
                fit.ConstraintText().c_str());
  std::string text = line;
  // Pads the text to a fixed column for the label; a longer one is cut at 32 characters.
  text.resize(32, ' ');
  constraintLines_.push_back(text + " " + fit.GetLabel());
}

void OpticsFit::BuildFitLists() {
  FreeFitLists();
  WalkFitLine([this](BLOCK& b, int position) {
    if (b.IsFit()) {
      auto& fit = static_cast<BLOCK_Fit&>(b);
      if (fit.active == 1) AddConstraint(fit, position);
      return;
    }
    auto* drift = dynamic_cast<BLOCK_Drift*>(&b);
    if (!drift || drift->StepCount(2) == 0) return;
    // One drift can supply two parameters, one for each fit record in use.
    for (int record : {0, 1})
      if (Parameter{drift, record}.Record().use) AddParameter(*drift, record, position);
  });
  if (Ready()) allocateWork(ParameterCount(), ConstraintCount(), work_);
  // Chi also sets chi1_, so it has to run before the next line copies that value.
  chi2Start_ = Chi();
  chi1Start_ = chi1_;
}

double OpticsFit::ConstraintValue(int i) const {
  BLOCK_Fit& fit = *constraints_[i].block;
  const BEAM& beam = fit.PropagateBeam(gOpticsBeam);
  const int quantity = fit.constraint;
  if (quantity < 0) return 0;
  // Matrix elements are numbered row by row in sixes: 8 is row 1, column 2.
  if (quantity < kFirstBeamSizeConstraint) return fit.CumulativeMatrix()(quantity / 6, quantity % 6);
  if (quantity < kFirstSecondOrderConstraint - 1) return beam[quantity - kFirstBeamSizeConstraint];
  if (quantity == kFirstSecondOrderConstraint - 1) return fit.BeamRadiusAtExit();
  return fit.SecondOrderElement();
}

double OpticsFit::ScaledResidual(int i) const {
  const Constraint& c = constraints_[i];
  return EffectiveValue(c.relation, ConstraintValue(i), c.desired) / c.precision;
}

double OpticsFit::Chi() {
  chi1_ = 0;
  // The two sentinels tell a fit without parameters from one without constraints; neither touches
  // the best values.
  if (parameters_.empty()) return kAbsentValue;
  if (constraints_.empty()) return kAbsentValue + 1;
  double s = 0;
  for (int i = 0; i < ConstraintCount(); ++i) {
    const Constraint& c = constraints_[i];
    const double d = std::fabs(c.desired - EffectiveValue(c.relation, ConstraintValue(i), c.desired));
    const double e = d / c.precision;
    chi1_ += e;
    // chi1 sums d / precision and chi2 is the root of the sum of d^2 / precision. A single d = 0.3
    // with precision 0.1 gives chi1 = 3 and chi2 = sqrt(0.9), about 0.95.
    s += e * d;
  }
  const double chi2 = s > 0 ? std::sqrt(s) : 0;
  // The best point is chosen by chi1, not by the solver's norm, so it can differ from the solver's
  // result. A NaN compares false and is not kept.
  if (bestChi1_ > chi1_) {
    bestChi1_ = chi1_;
    bestChi2_ = chi2;
    bestEvaluation_ = evaluations_;
    bestIteration_ = static_cast<int>(info_[kInfoIterations]);
    // Read back from the drifts, so the parameters must have been applied before Chi is called.
    for (const Parameter& q : parameters_) q.Record().gates[1] = SettingOf(*q.block, q.mode);
  }
  return chi2;
}

void OpticsFit::TakeBestParameters() {
  for (int j = 0; j < ParameterCount(); ++j) p_[j] = parameters_[j].Record().gates[1];
}

void OpticsFit::ApplyParameters(const double* p) {
  // All settings are changed first, so the optics are recalculated once per evaluation.
  for (int j = 0; j < ParameterCount(); ++j) SetSetting(*parameters_[j].block, parameters_[j].mode, p[j]);
  RecalculateOptics();
}

void OpticsFit::Evaluate(const double* p, double* hx) {
  ++evaluations_;
  // The solver has no argument for cancelling, so after a break its remaining calls are only
  // counted: the drifts stay as they are and hx is not written.
  if (breakRequest_) {
    if (evaluations_ % kProgressEveryAfterBreak == 0) ShowProgress();
    return;
  }
  ApplyParameters(p);
  for (int i = 0; i < ConstraintCount(); ++i) hx[i] = ScaledResidual(i);
  Chi();
  if (evaluations_ % kProgressEvery == 0) ShowProgress();
}

void OpticsFit::ShowProgress() {
  if (gauge_) {
    char text[128];
    std::snprintf(text, sizeof text, "Evaluation # %d  (c1=%.3e)", evaluations_, bestChi1_);
    gauge_->SetText(text);
    gauge_->Start();
    // The floor of 1 avoids a division by zero. The scale assumes 50 evaluations per iteration:
    // with itmax = 100, evaluation 1000 shows 20.
    const long itmax = std::max(gLevmarSettings.itmax, 1);
    gauge_->SetValue(static_cast<int>(evaluations_ * 100L / (itmax * kProgressEvery)));
  }
  // Escape is polled only here, so a break takes effect at the next multiple of 50 evaluations.
  if (User().EscapePressed() && !breakRequest_) {
    breakRequest_ = true;
    breakCount_ = evaluations_;
  }
}

void OpticsFit::CmRestore() {
  // Puts the start values back into p_ and into the drifts, and marks the result as absent.
  for (int j = 0; j < ParameterCount(); ++j) p_[j] = parameters_[j].Record().gates[0];
  result_ = kAbsentValue;
  if (!parameters_.empty()) ApplyParameters(p_.data());
}

void OpticsFit::ResetBest() {
  // Chi replaces the best only by a lower chi1, so without this reset a better earlier fit would
  // block the new one.
  bestChi1_ = bestChi2_ = kNoBestChi;
  bestEvaluation_ = bestIteration_ = 0;
}

const double* OpticsFit::Covariance() const {
  const std::size_t mm = static_cast<std::size_t>(ParameterCount()) * ParameterCount();
  // The covariance fills the end of the work memory; null when that memory was not allocated for
  // the current parameters.
  return work_.size() >= mm ? work_.data() + work_.size() - mm : nullptr;
}

// The solver takes a plain function, so the call goes to the global fit and adata is ignored.
void OpticsFitCost(double* p, double* hx, int, int, void*) { gOpticsFit.Evaluate(p, hx); }

std::string DefaultOpticsFitLogPath(const std::string& documentPath) {
  std::string name = documentPath.empty() ? "noname" : ExtractFileName(documentPath, false);
  std::string path = name + ".fit";
  MakeAbsolutePath(path, gFitResultsFolder);
  return path;
}

}  // namespace zefa
