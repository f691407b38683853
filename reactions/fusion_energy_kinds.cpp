/*
 * Converts between five ways of stating the energy of a fusion reaction, with the centre-of-mass
 * energy as the common middle. Going from one kind to another takes EnergyToCMEnergy followed by
 * CMEnergyToEnergy with the same masses.
 */
#include "reactions/fusion_energy_kinds.h"

#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"

namespace zefa {

double EnergyToCMEnergy(double energy, int kind, const FusionMasses& m) {
  const auto fromLab = [&m](double T) { return CmEnergyFromLabEnergy(T, m.projectile, m.target); };
  switch (kind) {
    case kBeamEnergyPerNucleon:
      return fromLab(energy * m.projectile);
    case kBeamEnergy:
      // The energy belongs to the beam nucleus, so it is rescaled to the projectile of the
      // reaction at equal MeV/u: 200 MeV at beam mass 20 is 100 MeV at projectile mass 10. The
      // beam mass must not be zero.
      return fromLab(energy / m.beam * m.projectile);
    case kCentreOfMassEnergy:
      return energy;
    case kCompoundExcitation:
      return energy - m.Q;
    case kCompoundRecoilEnergy:
      // The lab energy is the sum of the centre-of-mass and recoil energies, so subtracting the
      // recoil leaves the former.
      return LabEnergyFromRecoilEnergy(energy, m.projectile, m.target) - energy;
    default:
      return 0;
  }
}

double CMEnergyToEnergy(double cmEnergy, int kind, const FusionMasses& m) {
  const double T = LabEnergyFromCmEnergy(cmEnergy, m.projectile, m.target);
  switch (kind) {
    case kBeamEnergyPerNucleon:
      return T / m.projectile;
    case kBeamEnergy:
      return T * m.beam / m.projectile;
    case kCentreOfMassEnergy:
      return cmEnergy;
    case kCompoundExcitation:
      return cmEnergy + m.Q;
    case kCompoundRecoilEnergy:
      return T - cmEnergy;
    default:
      return 0;
  }
}

FusionMasses CurrentFusionMasses() {
  FusionMasses m;
  // Without a compound or a projectile the related fields stay at zero, which the conversions do
  // not check.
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
