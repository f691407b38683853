// The optics fit's runs that write a log: the fit itself and the report of
// the state before it.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "beamline/beam.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "tools/fitting/fit_settings.h"
#include "tools/fitting/levmar_report.h"
#include "tools/fitting/optics_fit.h"

namespace zefa {

namespace {

// Deviations count in units of the precision P, and one below this prints as a plain 0. An
// inequality met by a margin t still scores 0.001 e^-t / P: with P = 0.001 and t = 20 that is
// 2e-9, shown as 0, while t = 5 gives 6.7e-3.
constexpr double kMetDeviation = 1e-8;
constexpr char kRelationCharacters[] = {'=', '>', '<'};

// A log line of pieces placed at fixed columns, each over what lies under it;
// the line ends with its last piece.
class ColumnLine {
 public:
  // Grows the text with blanks when the piece reaches past it, then overwrites what lies there.
  // The end follows the latest piece even when that stops left of an earlier one, so pieces have
  // to come from left to right and the last one carries the newline.
  ColumnLine& Put(std::size_t column, const std::string& piece) {
    if (text_.size() < column + piece.size()) text_.resize(column + piece.size(), ' ');
    text_.replace(column, piece.size(), piece);
    end_ = column + piece.size();
    return *this;
  }
  void WriteTo(std::FILE* log) const { std::fwrite(text_.data(), 1, end_, log); }

 private:
  std::string text_ = std::string(100, ' ');
  std::size_t end_ = 0;
};

void WriteSeparator(std::FILE* log) { std::fprintf(log, "\n%s\n\n", std::string(83, '-').c_str()); }

char RelationCharacter(int relation) { return kRelationCharacters[std::clamp(relation, 0, 2)]; }

// Mode "w" empties an earlier log of the same name. On failure the user has already been told, so
// callers just return on null; otherwise they close the file.
std::FILE* OpenLog(const std::string& path) {
  std::FILE* log = std::fopen(path.c_str(), "w");
  if (!log) User().MessageBox(ExtractFileName(path, true), "Couldn't open file!", mb::kIconError);
  return log;
}

}  // namespace

void OpticsFit::WriteParameters(std::FILE* log, bool final) const {
  std::fprintf(log, final ? "Parameters:         LeftBound      Initial     RightBound  |  Final\n"
                          : "Parameters:         LeftBound      Initial     RightBound  |\n");
  for (int j = 0; j < ParameterCount(); ++j) {
    const Parameter& q = parameters_[j];
    const double initial = q.Record().gates[0];
    ColumnLine line;
    // The prefix takes 7 characters up to number 99, so the piece at column 20 cuts a label after
    // its 13th. Every mode but the sextupole's shows q.
    line.Put(0, Format("#%02d-%c: %s", j + 1, q.mode == kFitSextupoleField ? 's' : 'q', q.block->GetLabel().c_str()));
    line.Put(20, final ? Format("%+.1e  <  %+.3e  <  %+.1e   | %+.3e\n", lb_[j], initial, ub_[j], p_[j])
                       : Format("%+.1e  <  %+.3e  <  %+.1e   |\n", lb_[j], initial, ub_[j]));
    line.WriteTo(log);
  }
}

// Each value is computed anew from the line as it stands, so the settings to report have to be
// applied before the call.
void OpticsFit::WriteConstraints(std::FILE* log, bool final) const {
  std::fprintf(log, final ? "Constraint values:   Initial       Final       Precision  (Fin-Des)/P |    Desired\n"
                          : "Constraint values:   Initial       Y-value      Precision (Init-Des)/P|    Desired\n");
  for (int i = 0; i < ConstraintCount(); ++i) {
    const Constraint& c = constraints_[i];
    const double v = ConstraintValue(i);
    const double effective = EffectiveValue(c.relation, v, c.desired);
    double deviation = std::fabs(effective - c.desired) / c.precision;
    if (deviation < kMetDeviation) deviation = 0;
    ColumnLine line;
    line.Put(0, Format("#%02d: %s", i + 1, c.block->GetLabel().c_str()));
    line.Put(20, final ? Format("%+.3e   %+.3e     %.1e    ", c.initial, v, c.precision)
                       : Format("%+.3e    %+.3e     %.1e          ", c.initial, effective, c.precision));
    line.Put(59, deviation > 0 ? Format("%+.3e   ", deviation) : Format(" %1d         ", 0));
    line.Put(70, Format("|  %c %g\n", RelationCharacter(c.relation), c.desired));
    line.WriteTo(log);
  }
}

// Takes the last entry of the constraint list, so the list must not be empty; both runs check
// Ready() first.
void OpticsFit::WriteMatrixBlock(std::FILE* log) const {
  BLOCK_Fit& last = *constraints_.back().block;
  std::fprintf(log, "==> \"%s\" : last fitting block global optical matrix and sigma vector \n\n",
               last.GetLabel().c_str());
  std::fprintf(log, "                                                 Format [mm-mrad]\n");
  std::fprintf(log, "===================== G L O B A L ====  matrix ===================  | Beam(sigma) |\n");
  // Millimetre copies: the block keeps its matrices as they are.
  OPTICAL_MATRIX matrix(last.CumulativeMatrix());
  MATRIX::SetLengthUnit(matrix, kUnitMm, kFirstOrderMatrix);
  BEAM beam;
  MATRIX::PropagateSigma(beam, matrix, gOpticsBeam);
  for (int r = 0; r < kPhaseSpaceSize; ++r) {
    std::fprintf(log, " ");
    for (int c = 0; c < kPhaseSpaceSize; ++c) {
      // An exact zero selects a format without a conversion. printf ignores the surplus argument,
      // so one call serves both cases.
      const double v = matrix(r, c);
      if (c == kL)
        std::fprintf(log, v != 0 ? "  %.1f" : "  0  ", v);
      else
        std::fprintf(log, v != 0 ? "  %+-10.3e" : "   0        ", v);
    }
    std::fprintf(log, "  |  ");
    std::fprintf(log, beam[r] != 0 ? " %9.2e" : "  0       ", beam[r]);
    std::fprintf(log, " |\n");
  }
}

// Only prints: the chi values, the solver's info and the break flag must be settled before, and
// the flag picks the termination text.
void OpticsFit::WriteFitLog(std::FILE* log, const std::string& logPath) const {
  std::fprintf(log, "chi2: Initial  %9g  and Final %9g  ZEFA fit reduced values\n", chi2Start_, chi2End_);
  std::fprintf(log, "chi1: Initial  %9g  and Final %9g  ZEFA fit reduced values\n\n", chi1Start_, chi1End_);
  WriteParameters(log, true);
  WriteSeparator(log);
  WriteConstraints(log, true);
  WriteSeparator(log);
  std::fprintf(log, "==>  Results for %s:\n", ExtractFileName(logPath, true).c_str());
  if (breakRequest_) {
    std::fprintf(log, "Termination reason: USER BREAK after %d evaluations!\n", breakCount_);
    std::fprintf(log, "\nSettings at Target Value minimum: evaluation %d, iteration %d\n", bestEvaluation_,
                 bestIteration_);
  } else {
    std::fprintf(log, "Levenberg-Marquardt returned %d in %g iter, reason %g\n", result_, info_[kInfoIterations],
                 info_[kInfoReason]);
    WriteLevmarTermination(log, info_.data(), "Termination reason: %s\n");
  }
  std::fprintf(log, "\n\nMinimization info:\n");
  WriteLevmarInfo(log, info_.data());
  WriteSeparator(log);
  WriteMatrixBlock(log);
  WriteSeparator(log);
  if (const double* covar = Covariance()) {
    std::fprintf(log, "Covariance of the fit :\n");
    WriteLevmarCovariance(log, covar, ParameterCount());
  }
  WriteSeparator(log);
  std::fprintf(log, "Options info:\n");
  WriteLevmarOptions(log, gLevmarSettings.opts.data());
}

int OpticsFit::CmFit(const std::string& logPath) {
  if (!Ready()) return result_;
  // The buffer is taken before the log is opened, so a failed allocation leaves no file behind. A
  // buffer from an earlier run is used again and has to fit the present m and n.
  if (work_.empty() && !allocateWork(ParameterCount(), ConstraintCount(), work_))
    return result_ = kOpticsFitNoWorkspace;
  std::FILE* log = OpenLog(logPath);
  if (!log) return result_ = kOpticsFitLogUnopened;
  breakRequest_ = false;
  evaluations_ = 0;
  chi2Start_ = Chi();
  chi1Start_ = chi1_;
  // Comes after the start Chi(), which may itself record a best evaluation; from here on the best
  // belongs to the solver's run.
  ResetBest();
  // The solver compares these targets with v_eff / P, so each residual is a miss in units of its
  // precision: D = 10 and P = 0.1 give 100, and v = 10.5 gives 105, a miss of 5.
  for (int i = 0; i < ConstraintCount(); ++i) x_[i] = constraints_[i].desired / constraints_[i].precision;
  TMyGauge gauge("Fitting", 300, 200);
  gauge_ = &gauge;
  gauge.Start();
  gauge.SetValue(0);

  const int m = ParameterCount(), n = ConstraintCount();
  info_.fill(0);
  // The covariance goes to the last m * m doubles of the work buffer, for m = 3 the last 9, so the
  // buffer must hold them beyond the solver's own share.
  result_ = dlevmar_bc_dif(OpticsFitCost, p_.data(), x_.data(), m, n, lb_.data(), ub_.data(), nullptr,
                           gLevmarSettings.itmax, gLevmarSettings.opts.data(), info_.data(), work_.data(),
                           work_.data() + work_.size() - static_cast<std::size_t>(m) * m, nullptr);
  if (m > n) {
    std::fprintf(log,
                 "Number (%d) of fitting constraint blocks should be the same or larger\nthan number (%d) of blocks "
                 "with varying parameteres\n\nNo fitting process!!!",
                 n, m);
  } else {
    // The solver's last evaluation may have been a difference step: the blocks
    // take its result, or after a break the best parameters seen.
    const bool broken = breakRequest_;
    if (broken) TakeBestParameters();
    // Evaluate does nothing while a break is requested, so the flag is dropped to bring the blocks
    // up to date and then put back for the log's choice of text.
    breakRequest_ = false;
    std::vector<double> discarded(n);
    Evaluate(p_.data(), discarded.data());
    breakRequest_ = broken;
    chi2End_ = Chi();
    chi1End_ = chi1_;
    WriteFitLog(log, logPath);
    breakRequest_ = false;
  }
  std::fclose(log);
  gauge.Finish();
  // The gauge is a local of this call; a pointer kept past the return would dangle.
  gauge_ = nullptr;
  return result_;
}

// Reports the line as it stands, without applying parameters or calling the solver. A fit that is
// not ready also returns 0, but writes no file.
int OpticsFit::CmShowInitial(const std::string& logPath) {
  if (!Ready()) return 0;
  std::FILE* log = OpenLog(logPath + "_init");
  if (!log) {
    result_ = -2;
    return -2;
  }
  ResetBest();
  chi2Start_ = Chi();
  chi1Start_ = chi1_;
  std::fprintf(log, "chi2: Initial  %9g  ZEFA fit reduced values\n", chi2Start_);
  std::fprintf(log, "chi1: Initial  %9g  ZEFA fit reduced values\n\n", chi1Start_);
  WriteParameters(log, false);
  WriteSeparator(log);
  WriteConstraints(log, false);
  WriteSeparator(log);
  WriteMatrixBlock(log);
  WriteSeparator(log);
  std::fclose(log);
  return 0;
}

}  // namespace zefa
