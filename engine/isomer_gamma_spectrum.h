#pragma once
// The isomeric gamma spectrum seen by the gamma detector: one line per
// isomer level whose detected share is positive, of the isomer entries whose
// nucleus has a registry entry, with its gamma rate (the level's detected
// share x the nucleus's rate of all reactions) and the detector's resolution;
// the curves of the plot and the rows of the table file.
//
// Energies keV, half-lives microseconds, rates 1/s, weights 1/s/keV.

#include <optional>
#include <string>
#include <vector>

#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {

class Cisomer;
struct IsomerLevel;

// sigma = 0.00031623 E + 0.6401 keV, at least 0.1 keV.
double GammaResolution(double energy);

struct GammaLine {
  const Cisomer* isomer;
  const IsomerLevel* level;
  double fragmentRate;
  double gammaRate;
  double sigma;
  double weight;  // gammaRate / (sqrt(2 pi) sigma)
};

// When set, the spectrum plot shows the lines of this nucleus only: a double
// click on a nucleus of an identification or Monte Carlo plot sets it, the
// plot clears it when it ends.
inline std::optional<Celement> gGammaSpectrumNucleus;

// The lines of the isomer entries, of the filter's nucleus only when it is set.
std::vector<GammaLine> IsomerGammaLines(const Celement* filter);

// A Gaussian of maximum 1 at the line's energy on E -+ 6 sigma with 32
// intervals; its end points are multiplied by 1e-10.
distribution GammaLineCurve(const GammaLine& line);
// "%s: %4.0f" of the nucleus and the energy.
std::string GammaLineLegend(const GammaLine& line);
// The reference spectrum with its last point multiplied by 1e-10.
distribution GammaReferenceCurve();

// The table file: two header lines, then one row per line of every isomer entry.
std::string IsomerGammaTable();

}  // namespace zefa
