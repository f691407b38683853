#pragma once
// Energy of a fragment after the production target and the stripper. A fragment made at
// the target entrance comes from the full-energy beam and crosses the whole target; one
// made at the exit comes from the slowed beam: its energy after the target is spread over
// a window (the "carre" shape), computed here with the survival against nuclear reactions
// and the fraction that leaves the target at all. The stripper carries the target's
// distribution on and, when it is thick enough, adds fragments made in it.
//
// The projectile is gProjectile, the layers gTargetBlock and gStripperBlock. The results
// write the unreacted and unstopped factors of those blocks. Energies in MeV/u,
// thicknesses in mg/cm2 along the path.

#include <vector>

namespace zefa {

class Ccalc;
class Celement;
class distribution;

// The energy-straggling width (MeV/u) that the target transport leaves for the stripper step.
inline thread_local constinit double gTargetStragglingWidth = 0.0;

struct FragmentEnergyWindowResult {
  double min = 0;   // lowest energy per nucleon
  double max = 0;   // highest
  double mean = 0;  // (max(min, 0) + max) / 2
  double mid = 0;   // made in the middle of the target
};

// Energies of the fragment after the target (made at its entrance and at its exit), or
// after target and stripper (adding fragments made in the stripper). A window narrower
// than 1e-5 MeV/u is widened to +-5e-6 around its mean.
FragmentEnergyWindowResult FragmentEnergyWindow(const Ccalc& nucleus, bool withStripper);

// The nucleus made at the depth T - i T / N, i = 0..N, of the target: its energy after the
// target (signed, MeV/u) and the weight of the depth, the beam's survival to it times the
// nucleus's survival from it.
struct DepthBins {
  std::vector<double> exitEnergies;
  std::vector<double> weights;
};

// Fills D (unit integral) with the energy after the target, over the depths of the
// reaction weighted by the beam's survival to them and the nucleus's from them, and mean
// with the mean of its positive part (the mid energy (E_beam + mean) / 2 under the
// convolution velocity model). Sets the target's unreacted, unstopped and
// secondary-reaction factors. Returns the fraction of reaction depths from which the
// nucleus leaves the target; 0 (unstopped factor 0) when none does. bins, when given,
// receives the depths D is made of; they stay empty for the beam itself and where D is
// folded with the momentum distribution.
double TargetEnergyDistribution(const Ccalc& nucleus, double& mean, distribution& D, DepthBins* bins = nullptr);

// Whether D is folded with the fragment's whole parallel-momentum distribution (projectile
// fragmentation under the convolution velocity model, not the beam itself): that
// distribution then brings the reaction's momentum width, and no width model adds another.
bool FoldsParallelMomentumDistribution(bool beam);

// Fills D with the energy after the stripper from the target's exit momentum
// distribution; meanBefore receives the mean energy entering the stripper. Sets the
// stripper's unreacted and unstopped factors (unstopped 0 when nothing gets through).
void StripperEnergyDistribution(const Ccalc& nucleus, double& meanAfter, distribution& D,
                                double& meanBefore);

// The target thickness (mg/cm2) beyond which a thicker target adds no fragments that reach
// the selected block: the larger of the projectile's and the fragment's useful ranges.
double MaxUsefulTargetThickness(const Ccalc& nucleus);

// Energy per nucleon of a fragment made by the projectile at the given energy (the
// unreacted beam keeps its velocity).
double FragmentEnergyAtCreation(const Celement& projectile, const Ccalc& nucleus, double energy);

// Energy per nucleon of the nucleus right after the projectile at Ep made it under the main
// mechanism: by the fragment's velocity model (fragmentation outside the convolution model,
// fusion), at the fissile nucleus's energy (abrasion-fission with its velocity option), else Ep.
double CreationEnergy(const Celement& projectile, const Ccalc& nucleus, double Ep);

}  // namespace zefa
