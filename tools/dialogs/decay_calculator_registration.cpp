#include "tools/dialogs/cluster_radioactivity_dialog.h"
#include "tools/dialogs/model_decay_dialogs.h"
#include "tools/dialogs/proton_radioactivity_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

template <class Calculator>
void RegisterCalculator(int resourceId) {
  RegisterDialog(resourceId, [](QWidget* parent, Creglage& nucleus) { return Calculator(parent, nucleus).Execute(); });
}

}  // namespace

void RegisterDecayCalculatorDialogs() {
  RegisterCalculator<TAlphaDecayDlg>(kAlphaDecayDialog);
  RegisterCalculator<TSpontaneousDlg>(kSpontaneousFissionDialog);
  RegisterCalculator<TProtonRADlg>(kProtonRadioactivityDialog);
  RegisterCalculator<TClusterRADlg>(kClusterRadioactivityDialog);
}

}  // namespace zefa::ui
