/*
 * Spreads weighted points over histogram bins, as Gaussians or by linear sharing. The range is set
 * before any filling, because bin positions and step follow from it, and the integral is rescaled
 * last.
 */
#include "numerics/histogram_folding.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "numerics/distribution2.h"

namespace zefa {

void SetFoldRange(const distribution2& points, distribution& target, double width) {
  const double lo = points.LowestXWithValue() - 3 * width;
  const double hi = points.HighestXWithValue() + 3 * width;
  const double margin = std::max((hi - lo) / target.GetN(), 0.1);
  target.SetRange(lo - margin, hi + margin);
}

void SplitPointsInto(const distribution2& points, distribution& target) {
  const int targetN = target.GetN();
  const double targetStep = target.GetStep();
  for (int i = 0; i <= points.GetN(); ++i) {
    const double v = points.GetValue(i), x = points.GetXAt(i);
    if (v < 1e-50) continue;
    // The upper clamp keeps k + 1 a valid bin for a point on the top edge.
    const int k = std::clamp(static_cast<int>((x - target.GetXmin()) / targetStep), 0, targetN - 1);
    // A point a quarter of the way from bin k to k + 1 has a = 0.25 and b = 0.75, so the nearer
    // bin gets the larger share.
    const double a = (x - target.GetX(k)) / targetStep;
    const double b = (target.GetX(k + 1) - x) / targetStep;
    target.AddValue(k, v * b);
    target.AddValue(k + 1, v * a);
  }
}

bool FoldIntoHistogram(const distribution2& points, distribution& histogram, double sigma) {
  const int n = histogram.GetN();
  if (n < 1) return false;
  sigma = std::max(sigma, 0.0);
  SetFoldRange(points, histogram, sigma);
  // A Gaussian narrower than the step could fall between bin positions and be nearly lost.
  if (sigma <= 0 || histogram.GetStep() > sigma) {
    SplitPointsInto(points, histogram);
  } else {
    const double amplitude = 1 / (std::sqrt(2 * kPi) * sigma);
    for (int i = 0; i <= points.GetN(); ++i) {
      const double v = points.GetValue(i), x = points.GetXAt(i);
      if (v < 1e-50) continue;
      for (int j = 0; j <= n; ++j) {
        const double u = (histogram.GetX(j) - x) / sigma;
        histogram.AddValue(j, v * amplitude * std::exp(-0.5 * u * u));
      }
    }
  }
  histogram.NormalizeIntegral(points.Sum());
  return true;
}

}  // namespace zefa
