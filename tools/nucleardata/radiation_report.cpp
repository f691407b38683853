/*
 * Turns a finished run into text and into the choice of curves to draw. RadiationShown is the
 * single filter on decay constants, shared by the curve weights and the result table, so both
 * select the same nuclides. The note lines combine what the caller passes in with the times stored
 * in the Radiation model and with the global options, so gOptions must be set before they are
 * built. The result table reads amounts and decay constants straight from the model by index.
 */
#include "tools/nucleardata/radiation_report.h"

#include <algorithm>
#include <functional>

#include "foundation/nucleus.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {

namespace {

constexpr const char* kRadiationTableBorder = "|-------|-------|-------|---------------|-------------|";

}  // namespace

std::string RadiationHalfLifeText(double seconds) {
  if (seconds > 9e19) return "> 1e+20";
  if (seconds < 1e-19) return "< 1e-19";
  return Format("%.2e", seconds);
}

// A decay constant of exactly 0 stands for a stable nuclide. A setting outside 0 to 2 shows
// nothing.
bool RadiationShown(int isotopesToPlot, double lambda) {
  return isotopesToPlot == 0 || (isotopesToPlot == 1 && lambda != 0) || (isotopesToPlot == 2 && lambda == 0);
}

std::vector<double> RadiationCurveWeights(const std::vector<double>& maxima, const std::vector<double>& lambdas,
                                          int isotopesToPlot, int curvesToDraw) {
  const std::size_t n = maxima.size();
  std::vector<double> keys(n);
  std::vector<double> selected;
  double unselected = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (RadiationShown(isotopesToPlot, lambdas[r])) {
      keys[r] = maxima[r];
      selected.push_back(maxima[r]);
    } else {
      // Unselected residues get the keys -1, -2 and so on, which lie below every possible
      // threshold, so they can never be drawn.
      keys[r] = --unselected;
    }
  }
  std::sort(selected.begin(), selected.end(), std::greater<>());
  double threshold = 1e-20;
  // With selected maxima 5, 3, 3, 1 and two curves wanted, the threshold becomes 3 and three
  // curves are drawn because of the tie. A count below 1, or one not below the number selected,
  // leaves the floor of 1e-20 as the only limit.
  if (curvesToDraw >= 1 && curvesToDraw < static_cast<int>(selected.size()))
    threshold = std::max(threshold, selected[curvesToDraw - 1]);
  std::vector<double> weights(n);
  for (std::size_t r = 0; r < n; ++r) weights[r] = keys[r] >= threshold ? 1 : -777;
  return weights;
}

std::string RadiationStiffnessText(int index, bool handedOver) {
  std::string text = Format("Stiffness starts @ %d step", index);
  if (handedOver) text += Format(": %s from there", kRadiationMethodNames[kRadiationStiffFallback]);
  return text;
}

std::array<std::string, 3> RadiationNoteLines(const RadiationNoteInput& in, const Radiation& run) {
  const ProgramOptions& o = *gOptions;
  std::array<std::string, 3> lines;
  if (in.mode == 0)
    lines[0] = Format("Initial isotope:  %s", in.nucleusMarkup.c_str());
  else if (in.mode == 1)
    lines[0] = Format("Implanted isotopes file : \"%s\"   (%d different isotopes)", in.sourceName.c_str(), in.sourceCount);
  else if (in.mode == 2)
    lines[0] = Format("Implantation detector : \"%s\"   (%d different isotopes)", in.sourceName.c_str(), in.sourceCount);
  else
    lines[0] = ".....";
  // The left-out nuclides extend the first line whatever the mode; the first one brings the
  // introduction, the later ones only a comma.
  for (std::size_t k = 0; k < in.leftOut.size(); ++k) {
    const int Z = NuclideCodeZ(in.leftOut[k]), N = NuclideCodeN(in.leftOut[k]);
    std::string name = Celement(Z, N, Z, true).GetText(0);
    StripBlanks(name, 1);
    lines[0] += (k == 0 ? ";   left out, leaving no residue: " : ", ") + name;
  }
  lines[1] = Format("Irradiation Time (IT) = %.2e sec;   Decay Time (DT) = %.2e sec", run.irradiationEnd,
                    run.finalTime - run.irradiationEnd);
  if (in.mode == 0) lines[1] += Format(";  Irr.Rate = %.2e pps", in.irradiationRate);
  static constexpr const char* kShown[] = {"All isotopes", "only Radioactive", "onle Stable"};
  lines[1] += Format(";   Plot %s", kShown[o.RadiationIsotopesToPlot == 1 ? 1 : o.RadiationIsotopesToPlot == 2 ? 2 : 0]);
  // An option outside the table of method names falls back to entry 0, so the lookup below stays
  // in bounds.
  const int model = o.RadiationModel >= 0 && o.RadiationModel < kRadiationModelCount ? o.RadiationModel : 0;
  std::string method = kRadiationMethodNames[model];
  if (in.handedOver) method += Format(", then %s", kRadiationMethodNames[kRadiationStiffFallback]);
  lines[2] = Format(
      "Model=\"%s\", N~Implant~=%d, N~Resid~=%d, Abs.Err=%.1e, Rel.Err=%.1e, Threshold=%.1e, T~1/2~$bounds$ =%.1e,%.1e",
      method.c_str(), in.nimplant, in.nfinal, in.absErr, in.relErr, o.RadiationYThreshold,
      o.RadiationT12min, o.RadiationT12max);
  if (in.residuesCut) lines[2] += Format("; residue list cut at %d nuclides", kRadiationMaxResidues);
  return lines;
}

std::vector<std::string> RadiationResultTable(const Radiation& run, int isotopesToPlot) {
  std::vector<std::string> lines = {kRadiationTableBorder, "|  A_El |   Z   |   N   | Residue Atoms |  T1/2, sec  |",
                                    kRadiationTableBorder};
  for (int i = 0; i < run.Count(); ++i) {
    const double y = run.amounts[i];
    const double lambda = run.Nuclide(i).lambda;
    // The negated comparison also drops an amount that is not a number.
    if (!(y > 0) || !RadiationShown(isotopesToPlot, lambda)) continue;
    const int Z = NuclideCodeZ(run.CodeAt(i)), N = NuclideCodeN(run.CodeAt(i));
    std::string line = Format("|  %-8s", Celement(Z, N, Z, true).GetText(0).c_str());
    line += Format("|  %3d  |  %3d  |   %8.3e   |", Z, N, y);
    // Zero must be tested first, since the last branch divides by the decay constant. A constant
    // of 0.01 per second gives ln 2 / 0.01 = 69.3 s, printed as 6.931e+01; from 1e19 up the
    // half-life would be under 7e-20 s and words replace it.
    if (lambda == 0)
      line += "    stable   |";
    else if (lambda >= 1e19)
      line += "doesn't exist|";
    else
      line += Format("  %8.3e  |", 0.693147180559945 / lambda);
    lines.push_back(line);
  }
  lines.push_back(kRadiationTableBorder);
  return lines;
}

}  // namespace zefa
