#pragma once
// TDriftDlg (resource 18508): the dialog of a drift block. It chooses the
// drift type (beam-line block, standard drift, magnetic multipole,
// electrostatic quadrupole) and what the setup panel shows for the block,
// and opens the dialogs that edit it further. Cancel restores the type the
// block had at opening, and with it its matrices.

#include "platform/ui/dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_Drift;
}

namespace zefa::ui {

enum DriftDialogControl : int {
  kDriftTypeFirst = 18594,  // + type
  kDriftShowFirst = 18602,  // + what the setup panel shows
  kDriftLengthText = 18593,
  kDriftLeffText = 18598,
  kDriftRigidityText = 18600,
  kDriftCalculateButton = 18615,
  kDriftMultipoleButton = 18616,
  kDriftElectricQuadButton = 18617,
  kDriftAcceptancesButton = 18590,
  kDriftMatrixButton = 18520,
  kDriftSettingsButton = 18592,
};

class TDriftDlg : public Dialog {
  Q_OBJECT

 public:
  TDriftDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId = kDriftDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void ShowLengths();
  void EnableSettings();
  void TypeChanged();
  void Calculate();
  void RunSettings(int resourceId);
  void GeneralSettings();

  BLOCK_Drift& drift_;
  int savedType_ = 0;
  bool typeChanged_ = false;
};

}  // namespace zefa::ui
