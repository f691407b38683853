/*
 * Walks a layer from entrance to exit in N equal steps, takes the beam's and product's energies at
 * each step, and turns their reaction cross sections into survival factors.
 */
#include "reactions/reaction_depth.h"

#include <cmath>

#include "deexcitation/reaction_new.h"
#include "foundation/compound.h"
#include "matter/residual_energy.h"

namespace zefa {

DepthSurvival SurvivalAtDepth(double atomsPerMillibarn, double depthShare, double beamSigma, double productSigma) {
  return {std::exp(-atomsPerMillibarn * depthShare * beamSigma),
          std::exp(-atomsPerMillibarn * (1 - depthShare) * productSigma)};
}

// N must be positive, since share divides by it; N = 4 gives five depths, at shares 0, 0.25, 0.5,
// 0.75 and 1.
std::vector<ReactionDepth> ReactionDepths(const Celement& beam, const Celement& product, const Compound& layer,
                                          double thickness, double beamEnergy, int N,
                                          const std::function<double(double)>& madeAt) {
  const double n = layer.AtomsPerMillibarn();
  std::vector<ReactionDepth> depths(N + 1);
  for (int k = 0; k <= N; ++k) {
    const double share = static_cast<double>(k) / N;
    ReactionDepth& r = depths[k];
    r.depth = share * thickness;
    r.beamEnergy = SignedResidualEnergy(beam, beamEnergy, layer, r.depth);
    // The beam energy is negative once the beam has stopped, so madeAt must accept such values.
    r.madeEnergy = madeAt(r.beamEnergy);
    r.exitEnergy = SignedResidualEnergy(product, r.madeEnergy, layer, thickness - r.depth);
    // At k = 0 the beam factor is exp(0) = 1, and at k = N the product factor is.
    r.survival = SurvivalAtDepth(n, share, ReactionCrossSection(beam, layer, (beamEnergy + r.beamEnergy) / 2),
                                 ReactionCrossSection(product, layer, (r.madeEnergy + r.exitEnergy) / 2));
  }
  return depths;
}

}  // namespace zefa
