/*
 * Turns a beam energy into the energy per nucleon of the system that breaks up, choosing the
 * conversion by mechanism.
 */
#include "reactions/fissile_system_energy.h"

#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "reactions/abrasion_fission_regions.h"
#include "reactions/fusion_compound.h"
#include "settings/program_options.h"

namespace zefa {

double FusionMassRatio() {
  if (gFusionCompound == nullptr || !(gFusionCompound->GetNuclearMass() > 0)) return 1;
  return gFusionCompound->GetProjectileMass() / gFusionCompound->GetNuclearMass();
}

double FissileSystemEnergy(int mechanism, double beamEnergy) {
  // The ratio scales the velocity, not the energy: a projectile of mass 40 in a compound of mass
  // 200 leaves 0.2 of the beam's beta.
  if (mechanism == kFusionFission) return EnergyFromBeta(BetaFromEnergy(beamEnergy) * FusionMassRatio());
  const bool abrasion = mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh;
  if (abrasion && gOptions->AbrasionFissionVelocity != 0)
    return AbrasionFissionEnergy(mechanism - kAbrasionFissionLow, beamEnergy);
  return beamEnergy;
}

}  // namespace zefa
