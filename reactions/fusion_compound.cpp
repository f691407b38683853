/*
 * Builds the compound nucleus of beam and target and derives its reaction energies and Bass fusion
 * quantities. The object is itself the compound nucleus, while beam and target are kept as
 * members. The steps build on each other: SetNuclei fixes the three nuclei, ComputeQ needs their
 * mass excesses, and SetBeamEnergy needs Q. A new energy alone needs just the last step.
 */
#include "reactions/fusion_compound.h"

#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "foundation/natural_abundance.h"
#include "foundation/projectile.h"
#include "deexcitation/bass_fusion.h"

namespace zefa {

C_fusion_compound::C_fusion_compound(const Cproj& beamNucleus, Compound& material) {
  SetNuclei(beamNucleus, material);
  ComputeQ();
  SetBeamEnergy(beamNucleus.GetEnergy());
}

// The members start from their defaults and are then filled by the assignment, so a new field has
// to be added there to be copied.
C_fusion_compound::C_fusion_compound(const C_fusion_compound& other) : Celement(other) { *this = other; }

C_fusion_compound& C_fusion_compound::operator=(const C_fusion_compound& other) {
  if (&other == this) return *this;
  Celement::Assign(other);
  beam.Assign(other.beam);
  target.Assign(other.target);
  Q = other.Q;
  cmEnergy = other.cmEnergy;
  excitation = other.excitation;
  bassBarrier = other.bassBarrier;
  bassFusionRadius = other.bassFusionRadius;
  bassBarrierPosition = other.bassBarrierPosition;
  fusionCrossSection = other.fusionCrossSection;
  return *this;
}

void C_fusion_compound::SetNuclei(const Celement& beamNucleus, Compound& material) {
  beam.Assign(beamNucleus);
  target.Assign(FusionTargetNucleus(material));
  Set(beam.GetZ() + target.GetZ(), beam.GetN() + target.GetN(), -1);
}

void C_fusion_compound::Reset(const Cproj& beamNucleus, Compound& material) {
  SetNuclei(beamNucleus, material);
  ComputeQ();
  SetBeamEnergy(beamNucleus.GetEnergy());
}

void C_fusion_compound::ComputeQ() { Q = beam.GetMassExcess() + target.GetMassExcess() - GetMassExcess(); }

void C_fusion_compound::SetBeamEnergy(double E) {
  // Mass times MeV/u gives the total lab energy of the beam nucleus.
  cmEnergy = CmEnergyFromLabEnergy(beam.GetNuclearMass() * E, beam.GetNuclearMass(), target.GetAtomicMass());
  // With Q = -20 MeV, a centre-of-mass energy of 50 MeV leaves 30 MeV of excitation.
  excitation = Q + cmEnergy;
  // Seeded with the stored values, so a field that BassFusion does not set keeps its earlier
  // value.
  BassFusionResult bass{bassBarrier, bassFusionRadius, bassBarrierPosition, {}};
  BassFusion(beam, target, cmEnergy, bass, Q, -1);
  bassBarrier = bass.barrier;
  bassFusionRadius = bass.fusionRadius;
  bassBarrierPosition = bass.barrierPosition;
  if (cmEnergy > 0) fusionCrossSection = bass.sigma[0];
}

}  // namespace zefa
