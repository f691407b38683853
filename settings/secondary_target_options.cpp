/*
 * Limits nucleus ranges on construction and replaces the daughter range, either with given bounds
 * or from the current projectile.
 */
#include "settings/secondary_target_options.h"

#include "foundation/projectile.h"

namespace zefa {

NucleusRange::NucleusRange(int firstZ, int firstN, int lastZ, int lastN)
    : firstZ(firstZ < 1 ? 1 : firstZ),
      lastZ(lastZ < 2 ? 1 : lastZ),
      firstN(firstN < 1 ? 0 : firstN),
      lastN(lastN < 1 ? 0 : lastN) {}

void SecondaryTargetOptions::SetSecondRectangle(int zMax, int nMax, int zMin, int nMin) {
  // Plain assignment bypasses the limits of the NucleusRange constructor.
  daughterRange.firstZ = zMin;
  daughterRange.lastZ = zMax;
  daughterRange.firstN = nMin;
  daughterRange.lastN = nMax;
}

void SecondaryTargetOptions::ResetSecondRectangle() {
  // Without a projectile the previous range stays.
  if (!gProjectile) return;
  daughterRange = NucleusRange(1, 0, gProjectile->GetZ(), gProjectile->GetN());
}

}  // namespace zefa
