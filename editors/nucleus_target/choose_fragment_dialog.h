#pragma once
// TCN2Dlg: the choose-nucleus dialog for a nucleus with one charge state per
// charge-state stage of the beam line (a Creglage). The list shows the charge
// state at every field element behind the stripper; "Set" opens the
// charge-state set-up on the working copy.

#include <string>
#include <vector>

#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/charge_state_setting.h"

namespace zefa::ui {

enum ChooseFragmentControl : int {
  kChargeStateFrame = 5690,
  kSetChargeStatesButton = 5691,
  kChargeStateList = 5692,
};

// One line per enabled field element behind the stripper: "<q>+   <label>" with
// the charge state at the element's stage; "No charge states" when there is none.
std::vector<std::string> ChargeStateLines(const Creglage& fragment);

class TCN2Dlg : public TCNSDlg {
  Q_OBJECT

 public:
  TCN2Dlg(QWidget* parent, Creglage& fragment, const char* caption, int mode, int* result,
          int resourceId = kChooseFragmentDialog);

  const Creglage& EditedFragment() const { return fragment_; }

  // Rewrites the list from the working copy, selects its first line and checks.
  void FillChargeStates();

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;
  void StoreNucleus() override;
  void CmSetupChargeStates();
  Creglage& Fragment() { return fragment_; }

 private:
  Creglage fragment_;
  Creglage& caller_;
};

}  // namespace zefa::ui
