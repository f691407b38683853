#pragma once
// Flags that dialogs of later parts keep and the views read.

namespace zefa::ui {

// Set by the material editor's OK, cleared by every construction of it.
inline bool gMaterialDialogAccepted = false;

// Set by an accepted beam dialog (and the target commands); the setup panel clears it.
inline bool gBeamTargetChanged = false;

// 1 while the abrasion-fission dialog is open: the setup panel then skips its region check.
inline bool gAbrasionFissionDlgOpen = false;

}  // namespace zefa::ui
