/*
 * Converts a beam energy into that of a region's fissile nucleus through their velocity ratio, and
 * hands the energy back unchanged when the region, the beam or the nucleus is unavailable.
 */
#include "reactions/abrasion_fission_regions.h"

#include "deexcitation/af_fissile_region.h"
#include "foundation/projectile.h"
#include "reactions/fragment_velocity.h"

namespace zefa {

double AbrasionFissionEnergy(int region, double energy) {
  if (gAfFissileRegion == nullptr || gProjectile == nullptr || region < 0 || region >= kAbrasionFissionRegionCount)
    return energy;
  const AF_FissileNucleus& fissile = gAfFissileRegion->Nucleus(region);
  if (fissile.GetZ() <= 0) return energy;
  return EnergyAtVelocityRatio(energy, FragmentVelocityRatioModel5(*gProjectile, fissile, energy));
}

}  // namespace zefa
