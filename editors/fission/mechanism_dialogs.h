#pragma once
// Registers the settings dialogs of the fission and fusion mechanisms with the
// dialog registry, so that the production mechanism dialog and the setup panel
// open them by resource id: Coulomb fission (3301), abrasion-fission (3302)
// and fusion (11581; the fusion-fission variant under that main mechanism),
// the level-density and decay-width plots of the evaporation settings (11640,
// 11641), the electromagnetic-excitation plot (3320) and the options of
// fragment production in matter (1086).

namespace zefa::ui {

void RegisterFissionMechanismDialogs();

}  // namespace zefa::ui
