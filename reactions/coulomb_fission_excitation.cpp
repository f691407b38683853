/*
 * Slows the beam to half the target's thickness and integrates its electromagnetic fission there
 * over the excitation energy.
 */
#include "reactions/coulomb_fission_excitation.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"

namespace zefa {

CoulombFissionExcitation MidTargetCoulombFission(bool parentWindow, double Emax) {
  CoulombFissionExcitation out;
  if (gProjectile == nullptr || gTargetBlock == nullptr) return out;
  const double middle = ResidualEnergy(*gProjectile, gProjectile->GetEnergy(), gTargetBlock->Material(),
                                       0.5 * gTargetBlock->MaterialThickness());
  EMFissionProbability(parentWindow, out.perMeV, middle, Emax);
  // The order matters: EMFissionProbability fills the table, this call derives the mean from it,
  // and only then can StoredMean be read.
  out.perMeV.ComputeMeanAndSigma();
  out.meanExcitation = out.perMeV.StoredMean();
  out.crossSection = out.perMeV.IntegralSimpson();
  return out;
}

}  // namespace zefa
