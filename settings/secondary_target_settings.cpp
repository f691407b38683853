/*
 * Holds the pointer to the settings record, changes its daughter region and gives readers a
 * fallback while the pointer is null.
 */
#include "settings/secondary_target_settings.h"

#include "foundation/projectile.h"

namespace zefa {

SecondaryTargetSettings* gSecondaryTargetSettings = nullptr;

void SecondaryTargetSettings::SetSecondRectangle(int zMax, int nMax, int zMin, int nMin) {
  regions[1] = {zMin, zMax, nMin, nMax};
}

void SecondaryTargetSettings::ResetSecondRectangle() {
  if (!gProjectile) return;
  // Replaces the whole region; without a projectile it stays unchanged.
  regions[1] = {1, gProjectile->GetZ(), 0, gProjectile->GetN()};
}

const SecondaryTargetSettings& CurrentSecondaryTargetSettings() {
  // Built once, on the first call.
  static const SecondaryTargetSettings defaults;
  return gSecondaryTargetSettings ? *gSecondaryTargetSettings : defaults;
}

}  // namespace zefa
