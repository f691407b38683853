/*
 * Scores scan points by rate and purity and formats the outcome as text. Each point is tracked
 * first, which settles the maxima; only after that can combining scale the points against them,
 * and the log prints the scaled values. RfScanPoint carries the per-point values through these
 * steps, while RfFigures holds the running maxima and their point indexes.
 */
#include "engine/rf_figures_of_merit.h"

#include <cmath>
#include <utility>

#include "foundation/text_format.h"

namespace zefa {

// A single point divides by 1 instead of 0. Five points over 0 to 10 give 2.5; a zero or negative
// range falls back to 1.0, so the step stays positive.
double RfScanStep(double minimum, double maximum, int count) {
  const double step = (maximum - minimum) / (count < 2 ? 1 : count - 1);
  return step < 1e-10 ? 1.0 : step;
}

void NormaliseRfScanRange(double& minimum, double& maximum, int& count) {
  if (maximum == minimum) maximum = minimum + 1;
  if (maximum < minimum) std::swap(minimum, maximum);
  if (count < 1) count = 1;
  // Comes last so that it overrides the widening and swap above: 5, 2 and a count of 0 end as 2, 2
  // and 1.
  if (count == 1) maximum = minimum;
}

void TrackRfPoint(RfScanPoint& point, double rate, double rateSum, double threshold, int n, RfFigures& figures) {
  // A rejected point keeps the rate it had, and later steps skip points whose rate is not
  // positive.
  if (rate <= threshold || rateSum <= 0) return;
  point.rate = rate;
  point.purity = rate / rateSum;
  figures.intensity.Update(point.rate, point.t, point.w, n);
  figures.purity.Update(point.purity, point.t, point.w, n);
}

void CombineRfFigures(std::vector<RfScanPoint>& points, const RfWeights& weights, RfFigures& figures) {
  if (!figures.Valid()) return;
  const double rateScale = 10 / figures.intensity.maximum;
  const double purityScale = 1 / figures.purity.maximum;
  for (std::size_t n = 0; n < points.size(); ++n) {
    RfScanPoint& p = points[n];
    if (p.rate <= 0) continue;
    // The best rate maps to log10(10) = 1, a tenth of it to 0, and anything lower goes negative,
    // as does its product.
    p.rateN = std::log10(p.rate * rateScale);
    p.purityN = p.purity * purityScale;
    p.product = p.rateN * p.purityN;
    p.combined = weights.intensity * p.rateN + weights.purity * p.purityN + weights.product * p.product;
    // The index passed is the position in points, because RfOptimisationLog uses maximumIndex to
    // pick the best point.
    figures.combined.Update(p.combined, p.t, p.w, static_cast<int>(n));
    figures.product.Update(p.product, p.t, p.w, static_cast<int>(n));
  }
}

std::string RfStatisticsText(const RfFigures& figures, const std::string& modelLine, const RfScanPoint* best) {
  std::string text = "\n=============== statistics ==================\n\n" + modelLine;
  const std::pair<const char*, const ExtremaTracker*> rows[] = {{"Intensity", &figures.intensity},
                                                                {"Purity   ", &figures.purity},
                                                                {"IP       ", &figures.product},
                                                                {"Combined ", &figures.combined}};
  for (const auto& [name, t] : rows)
    if (t->maximumIndex >= 0)
      text += Format("%s\t%-10.3e\t%-10.3e\t%-10.3e\t%d\n", name, t->maximum, t->maximumX, t->maximumY, t->maximumIndex);
  text += "\n\n=============== for combined plot ==================\n\n";
  text += "model    \tIntensity     \tPurity     \tIP\n";
  if (best) text += Format("Combined \t%-10.3e\t%-10.3e\t%-10.3e\n", best->rate, best->purity, best->product);
  return text;
}

std::string RfOptimisationLog(const std::vector<RfScanPoint>& points, const RfFigures& figures, const char* label) {
  if (!figures.Valid()) return "";
  std::string log = Format(
      "N\t%s   \tSlits Width \tRate        \tPurity       \tRateN       \tPurityN      \tIP_N      \tCombined\n", label);
  for (std::size_t n = 0; n < points.size(); ++n) {
    const RfScanPoint& p = points[n];
    if (p.rate <= 0) continue;
    log += Format("%d\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\n", static_cast<int>(n), p.t,
                  p.w, p.rate, p.purity, p.rateN, p.purityN, p.product, p.combined);
  }
  const int best = figures.combined.maximumIndex;
  log += RfStatisticsText(figures, Format("model    \tmaximum     \t%s   \tSlits size  \tindex\n", label),
                          best >= 0 && best < static_cast<int>(points.size()) ? &points[best] : nullptr);
  return log;
}

}  // namespace zefa
