/*
 * Creates, drops and renews the distributions of a fragment's positions and angles in one
 * transverse plane. A block's plane takes their ranges from its slits and angular acceptance at
 * creation, so a later change of either needs ResetDistributions.
 */
#include "beamline/block_plane.h"

#include "numerics/distribution.h"
#include "settings/point_count.h"

namespace zefa {

BLOCK_Component::BLOCK_Component() {
  // The slits come first because CreateDistributions reads its position limits from them.
  slits.Init(-20, 20, true);
  CreateDistributions();
}

BLOCK_Component::~BLOCK_Component() = default;

void BLOCK_Component::CreateDistributions() {
  positions = std::make_unique<distribution>(slits.Lower(), slits.Upper(), gDefaultBinCount, "mm", "ou_S");
  centredPositions =
      std::make_unique<distribution>(slits.Lower(), slits.Upper(), gDefaultBinCount, "mm", "oc_S");
  angles = std::make_unique<distribution>(-angularAcceptance, angularAcceptance, gDefaultBinCount, "mrad", "o_A");
}

void BLOCK_Component::DeleteDistributions() {
  positions.reset();
  centredPositions.reset();
  angles.reset();
}

void BLOCK_Component::ResetDistributions() {
  DeleteDistributions();
  CreateDistributions();
}

BLOCK_Cible_Component::BLOCK_Cible_Component() { CreateDistributions(); }

BLOCK_Cible_Component::~BLOCK_Cible_Component() = default;

void BLOCK_Cible_Component::CreateDistributions() {
  // The range is 0 to 0: no limits are taken from slits or acceptance here.
  for (auto& d : distributions) d = std::make_unique<distribution>(0.0, 0.0, gDefaultBinCount);
}

void BLOCK_Cible_Component::ResetDistributions() {
  for (auto& d : distributions) d.reset();
  CreateDistributions();
}

}  // namespace zefa
