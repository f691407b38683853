#pragma once
// Registers the settings dialogs of the fission and fusion mechanisms with the
// dialog registry, so that the production mechanism dialog and the setup panel
// open them by resource id: Coulomb fission (3301), abrasion-fission (3302)
// and fusion (11581; the fusion-fission variant under that main mechanism).

namespace zefa::ui {

void RegisterFissionMechanismDialogs();

}  // namespace zefa::ui
