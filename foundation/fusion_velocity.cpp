/*
 * Computes the projectile's fraction of the combined projectile and target mass, with the target
 * taken from the material according to the main mechanism in the program options.
 */
#include "foundation/fusion_velocity.h"

#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/natural_abundance.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"

namespace zefa {

bool IsFusionMechanism(int mechanism) { return mechanism == kFusionResidue || mechanism == kFusionFission; }

double FullFusionVelocityRatio(const Celement& projectile, Compound& material) {
  const int mechanism = gOptions ? gOptions->MainMechanism : kProjectileFragmentation;
  const bool fusion = IsFusionMechanism(mechanism);
  // The range test relies on the numeric order of the mechanism constants; a fusion mechanism
  // lying inside it would still get the mass ratio.
  if (!fusion && mechanism >= kCoulombFission && mechanism <= kTwoBodyReaction) return 1.0;
  const Celement fusionTarget = fusion ? FusionTargetNucleus(material) : Celement();
  const Celement& target = fusion ? fusionTarget : material.GetComponent(0);
  const double Mp = projectile.GetNuclearMass();
  return Mp / (Mp + target.GetAtomicMass());
}

}  // namespace zefa
