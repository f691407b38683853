/*
 * Precomputes straggling widths on a grid of energies and paths, then answers requests by bilinear
 * interpolation. The constructor fills both tables through Compute, which also serves requests
 * outside the grid, so both routes rest on the same physics calls. Energies are evenly spaced,
 * while the path axis is even in its square root, and the lookup has to mirror that spacing.
 */
#include "deexcitation/layer_straggling_table.h"

#include <algorithm>
#include <cmath>

#include "matter/angular_straggling.h"
#include "matter/straggling.h"

namespace zefa {

// The upper energy is kept at least 0.1% above the lower one, so the lookup never divides by a
// zero span.
LayerStragglingTable::LayerStragglingTable(const Celement& ion, const Compound& material, double lowEnergy,
                                           double highEnergy, double longestPath)
    : ion_(ion),
      material_(material),
      lowEnergy_(std::max(lowEnergy, 1e-5)),
      highEnergy_(std::max(highEnergy, lowEnergy_ * 1.001)),
      longestPath_(std::max(longestPath, 0.0)),
      energyWidths_(kEnergies * kPaths, 0.0),
      angularWidths_(kEnergies * kPaths, 0.0) {
  for (int e = 0; e < kEnergies; ++e) {
    const double energy = lowEnergy_ + (highEnergy_ - lowEnergy_) * e / (kEnergies - 1);
    // Path 0 is skipped because its widths are already zero from the initialisation.
    for (int t = 1; t < kPaths; ++t) {
      // Squaring u packs points near zero path: the middle index, 16 of 32, lies at a quarter of
      // the longest path.
      const double u = static_cast<double>(t) / (kPaths - 1);
      Compute(energy, longestPath_ * u * u, energyWidths_[Index(e, t)], angularWidths_[Index(e, t)]);
    }
  }
}

void LayerStragglingTable::Compute(double energy, double path, double& energyWidth, double& angularWidth) const {
  energyWidth = EnergyStraggling(ion_, energy, material_, path, -1, -1);
  angularWidth = AngularStraggling(ion_, energy, material_, path, -1);
}

void LayerStragglingTable::Widths(double energy, double path, double& energyWidth, double& angularWidth) const {
  // The negated test also sends NaN to the direct calculation.
  if (!(energy >= lowEnergy_ && energy <= highEnergy_ && path >= 0 && path <= longestPath_ && longestPath_ > 0)) {
    Compute(energy, path, energyWidth, angularWidth);
    return;
  }
  const double fe = (energy - lowEnergy_) / (highEnergy_ - lowEnergy_) * (kEnergies - 1);
  const double ft = std::sqrt(path / longestPath_) * (kPaths - 1);
  // The cap keeps the upper neighbour in the table: at the highest energy fe is 16, so e is 15
  // with weight 1.
  const int e = std::min(static_cast<int>(fe), kEnergies - 2), t = std::min(static_cast<int>(ft), kPaths - 2);
  const double we = fe - e, wt = ft - t;
  auto bilinear = [&](const std::vector<double>& v) {
    return (1 - we) * ((1 - wt) * v[Index(e, t)] + wt * v[Index(e, t + 1)]) +
           we * ((1 - wt) * v[Index(e + 1, t)] + wt * v[Index(e + 1, t + 1)]);
  };
  energyWidth = bilinear(energyWidths_);
  angularWidth = bilinear(angularWidths_);
}

}  // namespace zefa
