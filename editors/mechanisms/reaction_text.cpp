/*
 * Builds the dialogs' reaction texts from the global projectile, target block and setting nucleus,
 * the longer lines reusing the shorter ones; an object that is not set contributes an empty name.
 */
#include "editors/mechanisms/reaction_text.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

std::string TargetName() { return gTargetBlock ? gTargetBlock->Material().BuildName() : std::string(); }

}  // namespace

std::string ProjectileOnTargetText() {
  const std::string projectile = gProjectile ? gProjectile->GetText() : std::string();
  return Format("%s + %s", projectile.c_str(), TargetName().c_str());
}

std::string BeamOnTargetText() {
  std::string line;
  // Without a projectile the " + " is dropped as well, whereas ProjectileOnTargetText keeps it.
  if (gProjectile) line = gProjectile->GetText() + Format("(%.1f MeV/u) + ", gProjectile->GetEnergy());
  return line + TargetName();
}

std::string ReactionLineText() {
  return BeamOnTargetText() + " -> " + (gSettingNucleus ? gSettingNucleus->GetText() : std::string());
}

}  // namespace zefa::ui
