/*
 * Fills the dialog registry with functions that build a dialog on the given parent, run it and
 * return what Execute gives; the nucleus the registry passes along is ignored. The plots are left
 * to their own two registration functions, called last.
 */
#include "editors/fission/mechanism_dialogs.h"

#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/coulomb_fission_plots.h"
#include "editors/fission/evaporation_model_plots.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

void RegisterFissionMechanismDialogs() {
  RegisterDialog(kCoulombFissionSettingsDialog,
                 [](QWidget* parent, Creglage&) { return TMechanismCoulombFissionDlg(parent).Execute(); });
  RegisterDialog(kAbrasionFissionSettingsDialog,
                 [](QWidget* parent, Creglage&) { return TAbrasionFissionDlg(parent).Execute(); });
  RegisterDialog(kFusionSettingsDialog, [](QWidget* parent, Creglage&) {
    // MainMechanism is read each time the dialog opens, not at registration, so the variant
    // follows the current setting: 1 for kFusionFission, 0 otherwise.
    return TMechanismFusionDlg(parent, gOptions->MainMechanism == kFusionFission ? 1 : 0).Execute();
  });
  RegisterDialog(kProductionInMatterDialog,
                 [](QWidget* parent, Creglage&) { return TSecondaryTargetDlg(parent).Execute(); });
  RegisterEvaporationModelPlots();
  RegisterCoulombFissionPlots();
}

}  // namespace zefa::ui
