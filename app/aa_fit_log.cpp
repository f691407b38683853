// The ".mfit" log of a fit of the excitation-energy parameters.

#include <string>

#include "app/aa_fit.h"
#include "app/aa_fit_settings.h"
#include "app/cross_section_fit.h"
#include "app/data_fit_conditions.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "tools/fitting/levmar_report.h"

namespace zefa {
namespace {

constexpr int kAAFitLabelWidth = 20;

void WriteSeparator(std::FILE* log) { std::fprintf(log, "\n%s\n\n", std::string(83, '-').c_str()); }

// The number is the 1-based place among the fitted parameters, while parameter is the fixed index
// 0 to 7. Number 2 with parameter 4 gives "2.  Sigma #a1".
std::string ParameterLabel(int number, int parameter) {
  if (parameter < 3) return Format("%d. Energy #a%d", number, parameter);
  if (parameter < 6) return Format("%d.  Sigma #a%d", number, parameter - 3);
  return parameter == kAAFactorParameter ? Format("%d. AA CS-factor", number) : Format("%d. Thermoliztn", number);
}

}  // namespace

// Only reads the state RunAAFit leaves behind, so it has to run after finalTarget_ is set and, on
// a break, after the best evaluation has been put back. The "final" counts and box values then
// describe that best evaluation.
void AAFit::WriteLog(std::FILE* log) const {
  // Without a projectile or target block the header line is still written, with an empty name and
  // energy 0.
  const std::string beam = gProjectile != nullptr ? gProjectile->Celement::GetText(0) : std::string();
  const double energy = gProjectile != nullptr ? gProjectile->GetEnergy() : 0.0;
  const std::string target = gTargetBlock != nullptr ? gTargetBlock->Material().GetText(0) : std::string();
  std::fprintf(log, "%s (%.1f MeV/u)  +  ", beam.c_str(), energy);
  std::fprintf(log, "%s; ****  Local line %s; Last Z=%d\n", target.c_str(), LocalLineText().c_str(), lastZ_);
  std::fputs(model_.MethodText().c_str(), log);
  if (gFireballSettings.thermalization != 0)
    std::fprintf(log, "\nCoef.Thermalization=%.2f", model_.Parameter(kTimeCoefParameter));
  else
    std::fputs("\nNo Intrin.Thermalztn", log);
  std::fprintf(log, "; LimitTemp: %s", gExcitationModelOptions.limitTemperature != 0 ? "Yes" : "No");

  WriteSeparator(log);
  std::fprintf(log, "N => Local: init=%d, final=%d;   Total: init=%d, final=%d\n\n", initial_.count, current_.count,
               initial_.almostCount, current_.almostCount);
  std::fprintf(log, "TARGET VALUEs: Initial  %9g  and Final %9g  ZEFA++ reduced values\n\n", initialTarget_,
               finalTarget_);
  std::fputs("Parameters:         LeftBound      Initial       RightBound |  Final\n", log);
  for (int k = 0; k < M(); ++k) {
    std::string line = ParameterLabel(k + 1, used_[k]);
    line.resize(kAAFitLabelWidth, ' ');
    // Two kinds of index meet here: the limits and p_ go by place in the fitted list, previous_ by
    // parameter. With parameters 1 and 4 fitted, the second row reads lb_[1] but previous_[4].
    line += Format("%+.1e  <  %+.4e  <  %+.1e   | %+.4e\n", lb_[k], previous_[used_[k]], ub_[k], p_[k]);
    std::fputs(line.c_str(), log);
  }

  WriteSeparator(log);
  std::fputs("Final Excitation Energy Parameters\nEnergy (a0,a1,a2) :", log);
  // Taken from the model rather than the solver's vector, so coefficients that were not fitted are
  // listed too.
  for (int k = 0; k < 3; ++k) std::fprintf(log, "\t%+.4e", model_.Parameter(k));
  std::fputs("\nSigma  (a0,a1,a2) :", log);
  for (int k = 3; k < 6; ++k) std::fprintf(log, "\t%+.4e", model_.Parameter(k));
  std::fprintf(log, "\nAA CS-factor: \t%+.4e", model_.Parameter(kAAFactorParameter));
  // PrepareAAFit has already cleared this switch if thermalization is off, so the value appears
  // only when it took part in the fit.
  if (gAAFitSettings.timeCoefUse != 0)
    std::fprintf(log, "\tThermalization: \t%+.4e (1e-22*MeV*s)", model_.Parameter(kTimeCoefParameter));

  WriteSeparator(log);
  std::fputs("\nChi-name      \tCoef\tChiBoxI\tChiBox\tChi_calc\n", log);
  const char* names[] = {"chi2_local", "LogDif_local", "chi2_total", "LogDif_total"};
  const double initialValues[] = {initial_.chi2, initial_.lod, initial_.almostChi2, initial_.almostLod};
  const double currentValues[] = {current_.chi2, current_.lod, current_.almostChi2, current_.almostLod};
  // The box columns are raw, while the last column is the weighted component after the lost points
  // and the logarithm. A local chi2 of 16 over 8 points, with divide on, weight 1 and no lost
  // points, prints 16.000 beside 1.099.
  for (int k = 0; k < 4; ++k)
    std::fprintf(log, "%s\t%.1f\t%.3f\t%.3f\t%.3f\n", names[k], gDataFitSettings.weights[k], initialValues[k],
                 currentValues[k], components_[k]);

  WriteSeparator(log);
  if (breakRequest_) {
    // lastEvaluation_ is the last evaluation that reached the analysis; calls the solver made
    // after the break are not counted.
    std::fprintf(log, "\nTermination reason: USER BREAK after %d evaluations!\n", lastEvaluation_);
    std::fprintf(log, "\nSettings at Target Value minimum: evaluation %d, iteration %d\n", bestEvaluation_,
                 bestIteration_);
  } else {
    std::fprintf(log, "\nLevenberg-Marquardt returned %.1f in %g iter, reason %g\n", result_,
                 info_[kInfoIterations], info_[kInfoReason]);
    WriteLevmarTermination(log, info_.data(), "Termination reason: %s\n");
  }
  std::fputs("\n\nMinimization info:\n", log);
  WriteLevmarInfo(log, info_.data());
  WriteSeparator(log);
  // With an empty workspace RunAAFit gives the solver no place for a covariance, so there is
  // nothing to print.
  if (!work_.empty()) {
    std::fputs("Covariance of the fit :\n", log);
    // A workspace of 100 numbers and 3 parameters puts the matrix at offset 91.
    WriteLevmarCovariance(log, work_.data() + work_.size() - static_cast<std::size_t>(M()) * M(), M());
  }
  WriteSeparator(log);
  std::fputs("Options info:\n", log);
  WriteLevmarOptions(log, gLevmarSettings.opts.data());
}

}  // namespace zefa
