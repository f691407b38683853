#pragma once
// The depths of a layer at which a beam makes a product: the beam's energy at each depth,
// the product's energy when made and when it leaves the layer, and the weight of the depth,
// the beam's survival to it times the product's survival from it,
//   exp(-sigma_beam n x) exp(-sigma_product n (d - x)),
// n the layer's atoms per millibarn over its whole thickness d, the cross sections (mb) taken
// at the mean energies of the beam before the depth and of the product after it. Energies
// in MeV/u (signed residual energies: below 0 for an ion that stops), depths in mg/cm2 along
// the path from the entrance.

#include <functional>
#include <vector>

namespace zefa {

class Celement;
class Compound;

struct DepthSurvival {
  double beam = 1;     // of the beam from the entrance to the depth
  double product = 1;  // of the product from the depth to the exit
  double Weight() const { return beam * product; }
};

// depthShare = x / d.
DepthSurvival SurvivalAtDepth(double atomsPerMillibarn, double depthShare, double beamSigma, double productSigma);

struct ReactionDepth {
  double depth = 0;
  double beamEnergy = 0;     // of the beam at the depth
  double madeEnergy = 0;     // of the product when made
  double exitEnergy = 0;     // of the product at the exit
  DepthSurvival survival;
};

// The depths k d / N, k = 0..N, of the beam entering at beamEnergy; madeAt gives the product's
// energy when made by the beam at a given energy.
std::vector<ReactionDepth> ReactionDepths(const Celement& beam, const Celement& product, const Compound& layer,
                                          double thickness, double beamEnergy, int N,
                                          const std::function<double(double)>& madeAt);

}  // namespace zefa
