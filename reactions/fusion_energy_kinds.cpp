#include "reactions/fusion_energy_kinds.h"

#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"

namespace zefa {

double EnergyToCMEnergy(double energy, int kind, const FusionMasses& m) {
  const double share = m.target / m.compound;  // of the lab energy in the centre of mass
  switch (kind) {
    case kBeamEnergyPerNucleon:
      return energy * m.projectile * share;
    case kBeamEnergy:
      return energy / m.beam * m.projectile * share;
    case kCentreOfMassEnergy:
      return energy;
    case kCompoundExcitation:
      return energy - m.Q;
    case kCompoundRecoilEnergy:
      return energy / (1 - share) * share;
    default:
      return 0;
  }
}

double CMEnergyToEnergy(double cmEnergy, int kind, const FusionMasses& m) {
  const double share = m.target / m.compound;
  switch (kind) {
    case kBeamEnergyPerNucleon:
      return cmEnergy / (m.projectile * share);
    case kBeamEnergy:
      return cmEnergy * m.beam / (m.projectile * share);
    case kCentreOfMassEnergy:
      return cmEnergy;
    case kCompoundExcitation:
      return cmEnergy + m.Q;
    case kCompoundRecoilEnergy:
      return cmEnergy * (1 - share) / share;
    default:
      return 0;
  }
}

FusionMasses CurrentFusionMasses() {
  FusionMasses m;
  if (gFusionCompound != nullptr) {
    m.projectile = gFusionCompound->GetProjectileMass();
    m.target = gFusionCompound->GetTarget().GetAtomicMass();  // as the compound's own centre-of-mass energy
    m.compound = gFusionCompound->GetNuclearMass();
    m.Q = gFusionCompound->GetQ();
  }
  if (gProjectile != nullptr) m.beam = gProjectile->GetNuclearMass();
  return m;
}

}  // namespace zefa
