#pragma once
// The reaction texts the model dialogs show: the projectile on the target
// material, and the full reaction line with the beam energy and the setting
// fragment.

#include <string>

namespace zefa::ui {

// "<projectile> + <target material>".
std::string ProjectileOnTargetText();
// "<projectile>(<E> MeV/u) + <target material>".
std::string BeamOnTargetText();
// BeamOnTargetText() + " -> <setting fragment>".
std::string ReactionLineText();

}  // namespace zefa::ui
