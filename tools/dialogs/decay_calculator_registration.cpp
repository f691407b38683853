#include "tools/dialogs/cluster_radioactivity_dialog.h"
#include "tools/dialogs/model_decay_dialogs.h"
#include "tools/dialogs/proton_radioactivity_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

// Each calculator is a tool window beside the main window, one of a kind.
void RegisterDecayCalculatorDialogs() {
  RegisterModelessDialog<TAlphaDecayDlg>(kAlphaDecayDialog, ModelessCount::kOneAtATime);
  RegisterModelessDialog<TSpontaneousDlg>(kSpontaneousFissionDialog, ModelessCount::kOneAtATime);
  RegisterModelessDialog<TProtonRADlg>(kProtonRadioactivityDialog, ModelessCount::kOneAtATime);
  RegisterModelessDialog<TClusterRADlg>(kClusterRadioactivityDialog, ModelessCount::kOneAtATime);
}

}  // namespace zefa::ui
