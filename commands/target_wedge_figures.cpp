/*
 * Turns the scan's settings into two thickness axes, takes in the figures of one point at a time
 * and ends with the normalised merits and a text table. The normalising and weighting are those of
 * the RF separator scan, reached through the RfScanPoint inside each point. Points must all be
 * tracked before they are combined, and the log is written last because it reads the combined
 * maximum.
 */
#include "commands/target_wedge_figures.h"

#include "foundation/text_format.h"

namespace zefa {

namespace {

TargetWedgeAxis Axis(double min, double max, int count, bool present) {
  TargetWedgeAxis axis{min, max, present ? count : 1, 1};
  // Uses the count just stored, not the argument, so an absent wedge gets the step of a single
  // point.
  axis.step = RfScanStep(min, max, axis.count);
  return axis;
}

}  // namespace

TargetWedgeGrid MakeTargetWedgeGrid(const TargetWedgeSettings& s, bool wedge1, bool wedge2) {
  if (s.mode == 0)
    return {Axis(s.targetMin, s.targetMax, s.targetPoints, true), Axis(s.wedge1Min, s.wedge1Max, s.wedge1Points, wedge1)};
  return {Axis(s.wedge1Min, s.wedge1Max, s.wedge1Points, wedge1), Axis(s.wedge2Min, s.wedge2Max, s.wedge2Points, wedge2)};
}

void TrackTargetWedgePoint(TargetWedgePoint& point, double rate, double total, double threshold, int k,
                           TargetWedgeFigures& figures) {
  // The total is kept even for a point that drops out at the threshold below; the trackers never
  // see such a point.
  point.total = total;
  if (rate <= threshold) return;
  TrackRfPoint(point.figures, rate, total, threshold, k, figures.merit);
  figures.total.Update(total, point.figures.t, point.figures.w, k);
}

void CombineTargetWedgeFigures(std::vector<TargetWedgePoint>& points, const TargetWedgeSettings& settings,
                               TargetWedgeFigures& figures, bool aborted) {
  if (aborted) return;
  // The shared code wants a plain list of RfScanPoint, so the figures are copied out and back by
  // the same index; totals and slopes stay untouched.
  std::vector<RfScanPoint> merit;
  merit.reserve(points.size());
  for (const TargetWedgePoint& p : points) merit.push_back(p.figures);
  CombineRfFigures(merit, {settings.weightIntensity, settings.weightPurity, settings.weightProduct}, figures.merit);
  for (std::size_t k = 0; k < points.size(); ++k) points[k].figures = merit[k];
}

std::string TargetWedgeLog(const std::vector<TargetWedgePoint>& points, const TargetWedgeFigures& figures, int mode,
                           bool aborted) {
  if (!figures.merit.Valid()) return "";
  const char* a = mode == 0 ? "Target" : "Wedge1";
  const char* b = mode == 0 ? "Wedge" : "Wedge2";
  std::string log;
  if (!aborted) {
    log += Format(
        "N\t%s       \t%s          \tRate        \tTotal        \tPurity       \tRateN       \tPurityN      \tIP_N      "
        "\tCombined  \tWedgeAngle\n",
        a, b);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const TargetWedgePoint& p = points[k];
      const RfScanPoint& f = p.figures;
      if (f.rate <= 0) continue;
      log += Format("%d\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\t%-10.3e\n",
                    static_cast<int>(k), f.t, f.w, f.rate, p.total, f.purity, f.rateN, f.purityN, f.product,
                    f.combined, p.slope);
    }
  }
  // An index outside the points passes a null pointer on, not the address of an element that does
  // not exist.
  const int best = figures.merit.combined.maximumIndex;
  log += RfStatisticsText(figures.merit, Format("model    \tmaximum     \t%s    \t%s      \tindex\n", a, b),
                          best >= 0 && best < static_cast<int>(points.size()) ? &points[best].figures : nullptr);
  return log;
}

}  // namespace zefa
