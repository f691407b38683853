/*
 * Chains the spot, pulse, heating, damage and sublimation formulas into one result. The spot comes
 * first because its extent sets the crossing time of a rotating target and its flux sets the share
 * of the beam at the centre. That share turns beam totals into central densities. The duty ratio
 * then averages them for the mean temperature and both lifetimes, while the thermal time scales
 * and the step plan use the full power of a pulse.
 */
#include "tools/setup/foil_lifetime.h"

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

FoilLifetime RecalculateFoilLifetime(const FoilSettings& settings, const Cproj& beam, const Compound& material,
                                     const Celement& foilNucleus, double halfX, double halfY,
                                     const GaussianEnclosingRadius& radius, distribution& history) {
  FoilLifetime result;
  const double intensity = beam.GetIntensity(kPnA);
  result.spot = ComputeFoilSpot(settings, halfX, halfY, intensity, radius);
  if (!result.spot.complete) return result;
  result.pulse = ReducePulseStructure(settings, result.spot.extent);
  const double ratio = result.pulse.ratio;

  // Share of the beam per cm2 at the centre; 0 without beam.
  const double centralShare = intensity > 0 ? result.spot.flux / (intensity * 0.001) : 0;
  // A flux of 2 with an intensity of 1000 pnA gives a share of 2 / (1000 * 0.001) = 2 per cm2, so
  // a beam of 0.5 kW puts 1000 W/cm2 on the centre.
  result.beamPower = centralShare * beam.GetIntensity(kKilowatt) * 1000;
  const double energy = beam.GetEnergy();
  result.powerLost = PowerLostInFoil(beam, energy, material, result.beamPower);
  result.k1 = RadiationDamageK1(settings, beam.GetZ());
  result.crossSection = DisplacementCrossSection(beam, energy, foilNucleus, settings.DisplacementEnergy);
  result.particleFlux = centralShare * beam.GetIntensity(kPps);
  result.displacementRate = result.particleFlux * ratio * result.crossSection;
  result.temperature = StationaryTemperature(result.powerLost * ratio, settings.epsilon, settings.InitialTemperature);
  result.radiationLifetime =
      RadiationDamageLifetime(result.k1, result.displacementRate, result.temperature, settings.foil_k2);
  result.sublimationLifetime = StationarySublimationLifetime(settings, material, history, result.powerLost * ratio);
  result.massThickness = material.GetThickness(kGPerCm2Effective);
  result.times = ThermalTimeScales(settings, result.temperature, result.massThickness, result.powerLost);
  result.plan = PlanTimeSteps(settings, result.pulse, result.times);
  return result;
}

}  // namespace zefa
