#pragma once
// TBrhoDlg: the magnetic dipole dialog (resource 18507, family 1). Rows: Brho
// (Tm), the field read B (T), the field set (T, calibration column 2) and the
// current (A, calibration column 0); the selected row gives B, the others
// follow from it, and the block's rigidity is set at once. Radius and angle
// are written into the block as they are typed; Cancel restores radius, angle
// and rigidity. OK and Cancel warn when the arc is longer than the block.

#include "editors/blocks/block_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_D;
}

namespace zefa::ui {

inline constexpr int kDipoleTransportDialog = 18518;

enum DipoleDialogControl : int {
  kRadiusCell = 18570,
  kAngleCell = 18571,
  kLengthField = 18573,
  kMatrixCalculationsButton = 18587,
};

class TBrhoDlg : public TDOB {
  Q_OBJECT

 public:
  TBrhoDlg(QWidget* parent, BLOCK_D& dipole, int resourceId = kDipoleDialog);

 protected:
  void SetupWindow() override;
  int LoadCalibration() override;
  void ShowTunedValues() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  void SectionElementChanged() override;
  void TunedValueChanged(int row) override;
  virtual void RadiusChanged();
  virtual void AngleChanged();

 private:
  void ShowLength();
  void CheckLength();

  BLOCK_D& dipole_;
  bool hasMatrixCalculations_;
  double savedAngle_ = 0;
  double savedRadius_ = 0;
  double savedRigidity_ = 0;
};

}  // namespace zefa::ui
