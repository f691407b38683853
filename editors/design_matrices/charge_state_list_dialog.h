#pragma once
// TSetupQDlg: "Charge states of the selected nucleus" (resource 29549). Lists
// the enabled blocks of the line and sets, for the selected field element, the
// charge state Q of a private copy of the nucleus at the element's stage, or
// the same Q for that stage and every later one. OK copies the charge states
// back to the caller's nucleus; OK and Cancel ask the main window to rebuild
// (26277) unless the transmission statistics dialog is open. A double click
// opens the block's own dialog; the list is repainted afterwards.

#include "foundation/charge_state_setting.h"
#include "platform/ui/dialog.h"

class QTreeWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kChargeStateListDialog = 29549;

enum ChargeStateListControl : int {
  kChargeBlockList = 150,
  kSelectedIonText = 201,
  kChargeBlockName = 106,
  kChargeLabel = 114,
  kChargeCell = 113,
  kSameChargeButton = 203,
  kCmOpenBlockDialog = 142,
  kCmReadBlockSelection = 111,
};

class TSetupQDlg : public Dialog {
  Q_OBJECT

 public:
  TSetupQDlg(QWidget* parent, Creglage& nucleus, int resourceId = kChargeStateListDialog);

  const Creglage& Copy() const { return copy_; }
  int SelectedRow() const { return selectedRow_; }
  void SelectRow(int row);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  BLOCK* BlockAtRow(int row) const;
  void FillList();
  void UpdateRowTexts();
  void ReadSelection();
  void ShowSelected(bool writeCell);
  void ChargeEdited();
  void SameChargeForFollowing();
  void OpenBlockDialog();
  void NotifyMainWindow();
  // The charge state typed, when 0 < q <= Z.
  bool TypedCharge(int& q) const;

  Creglage& nucleus_;
  Creglage copy_;
  QTreeWidget* list_ = nullptr;
  int selectedRow_ = 0;
};

}  // namespace zefa::ui
