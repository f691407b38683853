#pragma once
// The energy quantities of a fusion excitation function and their conversion
// to and from the centre-of-mass energy of the beam on the fusion target:
// 0 beam energy (lab) MeV/u, 1 beam energy (lab) MeV, 2 centre-of-mass energy,
// 3 excitation energy of the compound, 4 recoil energy of the compound (MeV).
// Any other kind converts to 0.

namespace zefa {

enum FusionEnergyKind : int {
  kBeamEnergyPerNucleon = 0,
  kBeamEnergy = 1,
  kCentreOfMassEnergy = 2,
  kCompoundExcitation = 3,
  kCompoundRecoilEnergy = 4,
};

// Masses (u) and the reaction's Q value (MeV).
struct FusionMasses {
  double projectile = 0;  // of the fusion reaction
  double target = 0;  // as the fusion compound takes it (atomic)
  double compound = 0;
  double beam = 0;  // the beam nucleus
  double Q = 0;
};

double EnergyToCMEnergy(double energy, int kind, const FusionMasses& masses);
double CMEnergyToEnergy(double cmEnergy, int kind, const FusionMasses& masses);

// The masses of gFusionCompound and gProjectile.
FusionMasses CurrentFusionMasses();
inline double EnergyToCMEnergy(double energy, int kind) {
  return EnergyToCMEnergy(energy, kind, CurrentFusionMasses());
}
inline double CMEnergyToEnergy(double cmEnergy, int kind) {
  return CMEnergyToEnergy(cmEnergy, kind, CurrentFusionMasses());
}

}  // namespace zefa
