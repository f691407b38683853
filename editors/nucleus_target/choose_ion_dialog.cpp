/*
 * Adds an editable charge state to the nucleus dialog. The element, proton, table and step-button
 * handlers run through ThenFullyStripped, and SetChargeState then limits, stores and displays q
 * and, without a derived dialog, checks the ion. Typing in the charge edit takes its own path
 * through EvChangeCharge.
 */
#include "editors/nucleus_target/choose_ion_dialog.h"

#include <algorithm>

namespace zefa::ui {

TCN1Dlg::TCN1Dlg(QWidget* parent, Celement& nucleus, const char* caption, int mode, int* result,
                 bool derivedSetup, int resourceId)
    : TCNSDlg(parent, nucleus, caption, mode, result, true, resourceId), derivedSetup_(derivedSetup) {
  SetTextLimit(kChargeEdit, kNucleusTextLimit);
  SetNumberField(kChargeEdit, "Charge state q", kAnyWholeNumber);
  OnChange(kChargeEdit, [this] { EvChangeCharge(); });
  OnChange(kElementEdit, [this] { ThenFullyStripped(&TCN1Dlg::EvChangeElement); });
  OnChange(kProtonEdit, [this] { ThenFullyStripped(&TCN1Dlg::EvChangeZ); });
  OnCommand(kTableButton, [this] { ThenFullyStripped(&TCN1Dlg::CmTableOfNuclides); });
  OnCommand(kZPlusButton, [this] { ThenFullyStripped(&TCN1Dlg::CmZPlus); });
  OnCommand(kZMinusButton, [this] { ThenFullyStripped(&TCN1Dlg::CmZMinus); });
  OnCommand(kNPlusButton, [this] { ThenFullyStripped(&TCN1Dlg::CmNPlus); });
  OnCommand(kNMinusButton, [this] { ThenFullyStripped(&TCN1Dlg::CmNMinus); });
}

void TCN1Dlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  SetChargeState(edited_.GetQ());
  if (!derivedSetup_) FinishSetup();
}

void TCN1Dlg::ThenFullyStripped(void (TCNSDlg::*handler)()) {
  // Without a derived dialog the base handler does not check: the charge state does.
  if (!derivedSetup_) checkReady_ = false;
  (this->*handler)();
  // Checking is switched back on before SetChargeState, whose own CheckNucleus call is meant to be
  // the single check of this change.
  if (!derivedSetup_) checkReady_ = true;
  SetChargeState(edited_.GetZ());
}

void TCN1Dlg::SetChargeState(int q) {
  // With Z = 6, a request for 8 is stored as 6.
  edited_.SetQFromDouble(std::min(q, edited_.GetZ()));
  WriteNumber(kChargeEdit, edited_.GetQ());
  if (!derivedSetup_) CheckNucleus(false);
}

void TCN1Dlg::EvChangeCharge() {
  // A text that is no whole number yet stays as typed; the ion is in error meanwhile.
  if (!FieldNumber(kChargeEdit)) return CheckNucleus(true);
  edited_.SetQFromDouble(ReadNumber(kChargeEdit));
  // Too large a q is replaced in the edit through SetChargeState; a permitted one leaves the typed
  // text alone and is just checked.
  if (edited_.GetQ() > edited_.GetZ())
    SetChargeState(edited_.GetZ());
  else
    CheckNucleus(false);
}

}  // namespace zefa::ui
