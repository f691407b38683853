#pragma once
// Conversions of the distribution of one kinematic variable of an ion into the
// distribution of another, as probability densities: every point keeps its
// weight and the density takes the Jacobian of the change of variable. The
// source is not changed; the result is overwritten and its mean and sigma
// computed. Units: Brho Tm, Erho V, momenta MeV/c, energies MeV/u.
// Conversions scaled to maximum 1 are marked so; those marked "extrapolated"
// take a first point at 0 from the straight line of ln(value) through the
// next two points.

namespace zefa {

class Celement;
class distribution;

// Energy from Brho with the ion mass at charge q; scaled, extrapolated.
void BrhoToEnergyDistribution(const Celement& ion, int q, const distribution& source, distribution& result);
// Brho with the nuclear mass and charge q; scaled.
void EnergyToBrhoDistribution(const Celement& ion, int q, const distribution& source, distribution& result);
// Energy of the bare nucleus; scaled, extrapolated.
void MomentumToEnergyDistribution(const Celement& ion, const distribution& source, distribution& result);
// Momentum of the bare nucleus; scaled. lookup is passed to the change of variable.
void EnergyToMomentumDistribution(const Celement& ion, const distribution& source, distribution& result,
                                  bool lookup);
// Electric rigidity with the nuclear mass and charge q; scaled, extrapolated.
void MomentumToErhoDistribution(const Celement& ion, int q, const distribution& source, distribution& result);
// v / v_ref (a reference outside 0 < beta < 1 is taken as 0.9999999); scaled.
void MomentumToVelocityRatioDistribution(const Celement& ion, const distribution& source, distribution& result,
                                         double referenceBeta);
// Velocity in cm/ns; scaled.
void MomentumToVelocityDistribution(const Celement& ion, const distribution& source, distribution& result);
// Deviation (x - x_ref) / x_ref in % (a reference not above 0 is taken as
// 0.9999999); negative deviations kept.
void RelativeDeviationDistribution(const distribution& source, distribution& result, double reference);

// Linear: the values are copied (clamped at 0) onto the source's grid and
// the range becomes the converted end points for charge q.
void MomentumToBrhoDistribution(int q, const distribution& source, distribution& result);
void BrhoToMomentumDistribution(int q, const distribution& source, distribution& result);

}  // namespace zefa
