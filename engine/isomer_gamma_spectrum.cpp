/*
 * Joins isomer levels with the calculated rates of their nuclei to form gamma lines, then renders
 * lines as curves, legends or table rows. IsomerGammaLines does the joining, and the other
 * functions work from the lines it returns. A line points into the auxiliary results instead of
 * copying them, so it must not outlive those entries.
 */
#include "engine/isomer_gamma_spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/isomer_levels.h"
#include "engine/result_registry.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr double kResolutionSlope = 0.00031623;
constexpr double kResolutionOffset = 0.6401;  // keV
constexpr double kSmallestResolution = 0.1;   // keV
constexpr int kLineIntervals = 32;
constexpr double kEndPointFactor = 1e-10;
constexpr int kNucleusMode = 10;

}  // namespace

double GammaResolution(double energy) {
  // At 1000 keV this gives 0.316 + 0.640 = 0.956 keV.
  return std::max(kResolutionSlope * energy + kResolutionOffset, kSmallestResolution);
}

std::vector<GammaLine> IsomerGammaLines(const Celement* filter) {
  std::vector<GammaLine> lines;
  for (int i = 0; i <= gLastIsomerIndex; ++i) {
    const auto* isomer = dynamic_cast<const Cisomer*>(gAuxResults[kIsomerResultBase + i].get());
    // The cast yields null for an empty slot or another result type, and such slots are skipped.
    if (!isomer || (filter && !isomer->IsSameNucleus(*filter))) continue;
    const int entry = FindNucleusResult(*isomer);
    // Without a registry entry for the nucleus there is no fragment rate to scale the levels with.
    if (entry < 0) continue;
    const double fragmentRate = gResults[entry]->GetResult(kSlotAllReactionsRate);
    for (int l = 0; l < isomer->GetLevelCount(); ++l) {
      const IsomerLevel& level = isomer->GetLevel(l);
      if (level.detected <= 0) continue;
      const double gammaRate = level.detected * fragmentRate;
      const double sigma = GammaResolution(level.gammaEnergy);
      // The last value is the peak height that gives a Gaussian the area gammaRate: a rate of 10
      // with sigma 1 keV gives 3.99.
      lines.push_back({isomer, &level, fragmentRate, gammaRate, sigma,
                       gammaRate / (std::sqrt(2 * std::numbers::pi) * sigma)});
    }
  }
  return lines;
}

distribution GammaLineCurve(const GammaLine& line) {
  distribution curve(0, 1, kLineIntervals);
  // 12 sigma over 32 intervals is a step of 0.375 sigma, and the line's energy falls on the middle
  // point, 16.
  curve.SetGaussian(-6 * line.sigma, 6 * line.sigma, line.level->gammaEnergy, line.sigma);
  // Pushes the ends, already about 1.5e-8 of the maximum at 6 sigma, practically to zero while
  // keeping them positive.
  curve.MultiplyValue(0, kEndPointFactor);
  curve.MultiplyValue(kLineIntervals, kEndPointFactor);
  return curve;
}

std::string GammaLineLegend(const GammaLine& line) {
  return Format("%s: %4.0f", line.isomer->GetText(kNucleusMode).c_str(), line.level->gammaEnergy);
}

distribution GammaReferenceCurve() {
  distribution curve = ReferenceGammaSpectrum();
  curve.MultiplyValue(curve.GetN(), kEndPointFactor);
  return curve;
}

std::string IsomerGammaTable() {
  std::string text =
      "A,Z\t  A   Z  \t E_gamma \t  T12    \t  ITrt&Ig\t Efficien\tg-AcqGate\t Product\tFragmRate\tGammaRate\n"
      "   \t         \t   KeV   \t  [mks]  \t    A    \t    B    \t    C    \t  A*B*C \t    1/s  \t    1/s  \n";
  // The null filter makes the table cover every nucleus, whatever gGammaSpectrumNucleus holds.
  for (const GammaLine& line : IsomerGammaLines(nullptr)) {
    const IsomerLevel& l = *line.level;
    // The A*B*C column prints the stored detected share; it is not multiplied out from the three
    // columns before it.
    text += Format("%s \t %3d %3d \t%6.1f \t%8.3e\t  %6.1e\t% 7.2e\t% 7.2e\t% 7.2e\t% 7.2e\t% 7.2e\n",
                   line.isomer->GetText(0).c_str(), line.isomer->GetA(), line.isomer->GetZ(), l.gammaEnergy,
                   l.halfLife, l.yield, l.efficiency, l.gateFraction, l.detected, line.fragmentRate, line.gammaRate);
  }
  return text;
}

}  // namespace zefa
