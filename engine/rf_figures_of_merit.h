#pragma once
// The figures of merit of an RF-separator optimisation: over a grid of the
// separator's tuning variable T (phase shift in degrees or slit centre in mm)
// and the full slit width W (mm), the setting fragment's rate (intensity) and
// its share of the rate of all nuclei computed (purity), normalised to their
// best values and combined; and the analysis log that lists them.

#include <string>
#include <vector>

#include "numerics/extrema_tracker.h"

namespace zefa {

// The step of a scan of `count` values over [minimum, maximum]: the range over
// count - 1 (over 1 below two values); a step below 1e-10 becomes 1.
double RfScanStep(double minimum, double maximum, int count);

// The rules of the settings dialog for one scanned range: equal limits give
// maximum = minimum + 1, reversed limits are swapped, a count below 1 becomes
// 1, and a single value makes maximum = minimum.
void NormaliseRfScanRange(double& minimum, double& maximum, int& count);

// One grid point; -777 marks a figure not computed.
struct RfScanPoint {
  double t = 0;
  double w = 0;
  double rate = -777;    // pps
  double purity = -777;  // rate / sum of the rates computed
  double rateN = -777;
  double purityN = -777;
  double product = -777;
  double combined = -777;
};

struct RfWeights {
  double intensity = 1.0;
  double purity = 1.0;
  double product = 0.1;
};

struct RfFigures {
  ExtremaTracker intensity, purity, product, combined;
  // Both the best rate and the best purity above 1e-50.
  bool Valid() const { return intensity.maximum > 1e-50 && purity.maximum > 1e-50; }
};

// Enters a point's rate and purity (when the rate is above the threshold) into
// the intensity and purity trackers; n is the point's grid index.
void TrackRfPoint(RfScanPoint& point, double rate, double rateSum, double threshold, int n, RfFigures& figures);

// For every point with a rate: RateN = log10(rate x 10 / best rate) (1 at the
// best point), PurityN = purity / best purity, IP = RateN x PurityN and
// Comb = WI RateN + WP PurityN + WIP IP, tracked; the others keep -777.
// Nothing when the figures are not valid.
void CombineRfFigures(std::vector<RfScanPoint>& points, const RfWeights& weights, RfFigures& figures);

// The statistics and combined-plot sections after the point lines: the model
// line, the maximum of each tracker that holds a point, and the intensity,
// purity and product of the best combined point when there is one.
std::string RfStatisticsText(const RfFigures& figures, const std::string& modelLine, const RfScanPoint* best);

// The analysis log of valid figures (else empty): the column line, one line
// per point with a rate, the statistics and the combined-plot block. label is
// the tuning variable's short label ("Phase(deg)" or "Center(mm)").
std::string RfOptimisationLog(const std::vector<RfScanPoint>& points, const RfFigures& figures, const char* label);

}  // namespace zefa
