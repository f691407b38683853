#pragma once
// TSetupQuadDlg: "Optics settings (fast editing)" (resource 29550). One row per
// enabled optical block up to the first enabled Faraday cup, with fourteen
// columns of settings; the selected block's name, length, charge state, fit
// flags, angular acceptance, apertures and slits are edited in place, straight
// into the block. Buttons open the block's dialog, the multipole, acceptances
// and block matrix dialogs and ask the parent for the first-order matrix plots
// and listing. Closing always sends 26277 to the parent (the main window when
// the parent takes no commands).

#include <vector>

#include "platform/ui/dialog.h"

class QTreeWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kFastOpticsTableDialog = 29550;

enum FastOpticsTableControl : int {
  kFastBlockList = 150,
  kFastBlockType = 105,
  kFastBlockName = 106,
  kFastAutomaticName = 154,
  kFastFitQ = 156,
  kFastFitS = 157,
  kFastFitQLabel = 158,
  kFastFitSLabel = 159,
  kFastChargeLabel = 114,
  kFastChargeCell = 113,
  kFastLengthCell = 107,
  kFastLengthAfter = 110,
  kFastEditBlock = 142,
  kFastMultipoleEdit = 204,
  kFastAcceptances = 14000,
  kFastOpticalMatrix = 14001,
  kFastSlitFirst = 300,        // 300..303: slits X lower, X upper, Y lower, Y upper
  kFastApertureFirst = 304,    // 304..307: apertures, same order
  kFastAngleX = 308,
  kFastAngleY = 309,
  kFastUseAngleX = 341,
  kFastUseAngleY = 342,
  kFastAngleRectangle = 345,
  kFastAngleEllipse = 346,
  kFastApertureRectangle = 351,
  kFastApertureEllipse = 352,
  kFastUseApertureX = 355,
  kFastUseApertureY = 356,
  kFastUseSlitsX = 360,
  kFastUseSlitsY = 361,
  kFastSlitRectangle = 366,
  kFastSlitEllipse = 367,
  kFastMatrixPlot = 320,
  kFastMatrixView = 321,
  kFastSigmaPlot = 322,
  kCmFastReadSelection = 111,
};

class TSetupQuadDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSetupQuadDlg(QWidget* parent, int resourceId = kFastOpticsTableDialog);
  ~TSetupQuadDlg() override;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  int SelectedRow() const { return selectedRow_; }
  void SelectRow(int row);
  // The text of a cell as the list shows it.
  std::string CellText(int row, int column) const;

 protected:
  void SetupWindow() override;
  void CmHelp() override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  BLOCK* SelectedBlock() const;
  void FillList();
  void UpdateRowTexts();
  void ReadSelection();
  // Shows the selected block; the cell `typing` (0: none) keeps its text.
  void ShowSelected(int typing = 0);
  void ShowCuts(BLOCK& block, int typing);
  void NameEdited();
  void AutomaticNameClicked();
  void LengthEdited();
  void ChargeEdited();
  void CutEdited(int id);
  void UseClicked(int id);
  void ShapeClicked(int id);
  void FitFlagClicked();
  // Runs a dialog on the selected block; OK with `pending` marks a pending refresh.
  void RunOnSelected(int resourceId, bool pending);
  void EditSelected();
  void AfterChildDialog();

  QTreeWidget* list_ = nullptr;
  std::vector<BLOCK*> rows_;
  int selectedRow_ = 0;
  bool pendingRefresh_ = false;
};

}  // namespace zefa::ui
