/*
 * Switches a drift block between four types and leads to the settings that belong to each. A new
 * type goes into the block at once and sets typeChanged_; calculating the matrix or running a
 * settings dialog clears it. CmOk asks for confirmation while the mark is still set. savedType_
 * lets CmCancel return to the type found at opening.
 */
#include "editors/blocks/drift_dialog.h"

#include "beamline/drift_block.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/lens_dialogs.h"
#include "platform/system/user_channel.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kTypeCount = 4;
// Indexed by drift type. Type 0 has no settings button, so its entry is only a filler and loops
// over this table start at 1.
constexpr int kSettingsButtons[] = {0, kDriftCalculateButton, kDriftMultipoleButton, kDriftElectricQuadButton};

}  // namespace

TDriftDlg::TDriftDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId) : Dialog(parent, resourceId), drift_(drift) {
  SetCaption(drift.GetLabel());
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  // All type buttons share one handler, which finds the chosen type by asking each button.
  for (int type = 0; type < kTypeCount; ++type) OnCommand(kDriftTypeFirst + type, [this] { TypeChanged(); });
  OnCommand(kDriftCalculateButton, [this] { Calculate(); });
  OnCommand(kDriftMultipoleButton, [this] { RunSettings(kMultipoleDialog); });
  OnCommand(kDriftElectricQuadButton, [this] { RunSettings(kElectricQuadDialog); });
  OnCommand(kDriftAcceptancesButton, [this] { RunRegisteredBlockDialog(kAcceptancesDialog, this, drift_); });
  OnCommand(kDriftMatrixButton, [this] { RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, drift_); });
  OnCommand(kDriftSettingsButton, [this] { GeneralSettings(); });
}

void TDriftDlg::ShowLengths() {
  SetText(kDriftLengthText, TidyNumber("%.4f", drift_.GetLength()));
  SetText(kDriftLeffText, TidyNumber("%.4f", drift_.EffectiveLength()));
}

// At most one settings button is enabled, the one of the current type; for type 0 all three are
// disabled.
void TDriftDlg::EnableSettings() {
  for (int type = 1; type < kTypeCount; ++type) EnableControl(kSettingsButtons[type], drift_.DriftType() == type);
}

void TDriftDlg::SetupWindow() {
  ShowLengths();
  SetText(kDriftRigidityText, TidyNumber("%.4f", drift_.MainField()));
  savedType_ = drift_.DriftType();
  SetChecked(kDriftTypeFirst + savedType_);
  EnableSettings();
  SetChecked(kDriftShowFirst + drift_.GetShowLength());
  ShowControl(kIdHelp, false);
  EnableControl(kDriftShowFirst + 3, false);
  SetReady(true);
}

void TDriftDlg::TypeChanged() {
  if (!IsReady()) return;
  // Comparing with the block's type makes a repeated click on the current type harmless: nothing
  // is set and typeChanged_ stays as it was.
  for (int type = 0; type < kTypeCount; ++type)
    if (IsChecked(kDriftTypeFirst + type) && type != drift_.DriftType()) {
      drift_.SetDriftType(type);
      typeChanged_ = true;
    }
  EnableSettings();
  ShowLengths();
}

void TDriftDlg::Calculate() {
  // Recomputes first, so that the matrix dialog opens on the numbers of the current type.
  drift_.RecomputeMatrices(0);
  RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, drift_);
  typeChanged_ = false;
}

void TDriftDlg::RunSettings(int resourceId) {
  if (resourceId == kMultipoleDialog)
    TMultipoleDlg(this, drift_).Execute();
  else
    TEQuadDlg(this, drift_).Execute();
  // The mark is cleared however the settings dialog was closed. The lengths are shown anew because
  // the settings may have changed them.
  typeChanged_ = false;
  ShowLengths();
}

void TDriftDlg::GeneralSettings() {
  if (RunRegisteredBlockDialog(kBlockSettingsDialog, this, drift_) != kIdOk) return;
  SetCaption(drift_.GetLabel());
  ShowLengths();
}

void TDriftDlg::CmOk() {
  // Only Yes leaves the dialog; No and Cancel both keep it open with nothing further stored.
  if (typeChanged_ &&
      User().MessageBox("The Drift block mode has been changed, but probably you did not the recalculate the optical "
                        "matrix. Press \"Yes\" to leave the dialog",
                        "Quit the dialog?", mb::kYesNoCancel | mb::kIconQuestion) != kIdYes)
    return;
  // Both ways out, here and in CmCancel, set the block's units to millimetres.
  drift_.SetUnits(kUnitMm);
  for (int show = 0; show < 4; ++show)
    if (IsChecked(kDriftShowFirst + show)) drift_.SetShowLength(show);
  CloseWindow(kIdOk);
}

void TDriftDlg::CmCancel() {
  // The type is set back only if it differs, so an untouched block gets no needless SetDriftType
  // call.
  if (drift_.DriftType() != savedType_) drift_.SetDriftType(savedType_);
  drift_.SetUnits(kUnitMm);
  Dialog::CmCancel();
}

}  // namespace zefa::ui
