/*
 * Tabulates the excitation densities of one to six holes and writes the density for a requested
 * number into a caller's distribution. Each table is the one before it convolved with the
 * single-hole table, and the sixth supplies a mean and a width per hole. Fill reads only the first
 * two tables directly; from three holes on it needs just those two numbers.
 */
#include "deexcitation/gaimard_distribution.h"

#include <algorithm>
#include <cmath>

namespace zefa {

namespace {
constexpr int kIntervals = 256;
}  // namespace

GaimardDistribution::GaimardDistribution(double depth) { Build(depth); }

// The tables are held by unique_ptr, so a copy clones each one.
GaimardDistribution::GaimardDistribution(const GaimardDistribution& other)
    : depth_(other.depth_), meanPerHole_(other.meanPerHole_), sigmaPerHole_(other.sigmaPerHole_) {
  for (std::size_t n = 0; n < holes_.size(); ++n) holes_[n] = std::make_unique<distribution>(*other.holes_[n]);
}

void GaimardDistribution::Build(double depth) {
  depth_ = depth;
  auto single = std::make_unique<distribution>(0, depth, kIntervals);
  // Falls from 1 at zero to 0.001 at the full depth, so the last point stays positive; a depth of
  // zero would divide by zero here.
  for (int i = 0; i <= kIntervals; ++i) single->PutValue(i, 1 - 0.999 * single->GetX(i) / depth);
  holes_[0] = std::move(single);
  for (int n = 2; n <= 6; ++n) {
    auto next = std::make_unique<distribution>(0, depth * (1 << (n - 1)), kIntervals);
    distribution previous(*holes_[n - 2]);
    distribution first(*holes_[0]);
    distribution* const pair[2] = {&first, &previous};
    next->ConvolvePair(pair, kInterpolateLagrange, false, true);
    // Extends the curve geometrically to an empty first point: neighbours 2 and 4 give 1.
    if (next->GetValue(0) == 0 && next->GetValue(2) != 0)
      next->PutValue(0, next->GetValue(1) * next->GetValue(1) / next->GetValue(2));
    // The curve ends where it stops falling after its maximum.
    int j = next->IndexOfMax() + 1;
    while (j <= kIntervals && next->GetValue(j) > 0 && next->GetValue(j) <= next->GetValue(j - 1)) ++j;
    // Resampling the kept part restores the full 256 intervals over the shorter range.
    if (j <= kIntervals) {
      auto trimmed = std::make_unique<distribution>(0, next->GetX(j - 1), kIntervals);
      for (int i = 0; i <= kIntervals; ++i)
        trimmed->PutValue(i, next->Interpolate(trimmed->GetX(i), kInterpolateLagrange, true));
      next = std::move(trimmed);
    }
    holes_[n - 1] = std::move(next);
  }
  distribution& six = *holes_[5];
  // Means and variances of independent holes add, hence division by 6 for the mean and by its root
  // for the width.
  meanPerHole_ = six.RecomputeMean() / 6;
  sigmaPerHole_ = six.RecomputeSigma() / std::sqrt(6.0);
}

void GaimardDistribution::Fill(int n, double depth, distribution& out) {
  if (depth != depth_) Build(depth);
  if (n <= 0) {
    out.SetRange(0, 1e-4);
    for (int i = 0; i <= out.GetN(); ++i) out.PutValue(i, 1.0);
  } else if (n <= 2) {
    out.SetRange(0, n * depth);
    distribution& holes = *holes_[n - 1];
    for (int i = 0; i <= out.GetN(); ++i) out.PutValue(i, holes.Interpolate(out.GetX(i), kInterpolateLagrange, true));
  } else {
    const double mean = n * meanPerHole_, sigma = std::sqrt(static_cast<double>(n)) * sigmaPerHole_;
    out.SetGaussianRange(std::max(mean - 7 * sigma, 0.001), mean + 3 * sigma, mean, sigma);
  }
  out.ResetStatistics();
}

}  // namespace zefa
