#pragma once
// Conversions of the distribution of one kinematic variable of an ion into the
// distribution of another, as probability densities: every point keeps its
// weight and the density takes the Jacobian of the change of variable.

namespace zefa {

class Celement;
class distribution;

// Momentum (MeV/c) to kinetic energy per nucleon (MeV/u) of the ion, scaled to
// maximum 1; a first point at energy 0 is extrapolated logarithmically from the
// next two. The result is overwritten and its mean and sigma computed.
void MomentumToEnergyDistribution(const Celement& ion, const distribution& source, distribution& result);

// Energy per nucleon (MeV/u) to momentum (MeV/c) of the ion, scaled to maximum
// 1; lookup is passed to the change of variable. The result is overwritten and
// its mean and sigma computed.
void EnergyToMomentumDistribution(const Celement& ion, const distribution& source, distribution& result,
                                  bool lookup);

}  // namespace zefa
