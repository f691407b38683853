/*
 * Turns the first field element's rigidity into the beam energy behind the target, then works with
 * ranges in the target material to find the incoming energy or the thickness crossed.
 */
#include "engine/first_rigidity_calibration.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "matter/range_table.h"

namespace zefa {

double EnergyAtFirstRigidity(int q) {
  if (gProjectile == nullptr) return 0;
  return EnergyFromBrho(FirstFieldElementValue(), gProjectile->GetMassWithCharge(q), q);
}

double BeamEnergyFromFirstRigidity(int q) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return 0;
  const Compound& target = gTargetBlock->Material();
  // Ranges add along the path: if 30 mg/cm2 of range remains after a 20 mg/cm2 target, the beam
  // entered with the energy whose range is 50.
  const double range = Range(*gProjectile, EnergyAtFirstRigidity(q), target) + gTargetBlock->MaterialThickness();
  return EnergyFromRange(*gProjectile, range, target);
}

double TargetThicknessFromFirstRigidity(int q) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return -1;
  const double energy = EnergyAtFirstRigidity(q);
  const double beamEnergy = gProjectile->GetEnergy();
  // Equal energies pass this test and give a thickness of 0.
  if (energy > beamEnergy) return -1;
  const Compound& target = gTargetBlock->Material();
  return Range(*gProjectile, beamEnergy, target) - Range(*gProjectile, energy, target);
}

}  // namespace zefa
