#pragma once
// The dialogs of the blocks that move the reference frame: TRotateDlg turns the
// beam by 0, -90, 90 or 180 degrees (resource 18509; Cancel restores the angle,
// which only the optical-matrix button changes before OK); TShiftDlg offsets
// the axis in position and direction (resource 1091), shown in mm or cm and
// stored in mm at OK only.

#include "platform/ui/dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_Rotate;
class BLOCK_Shift;
}  // namespace zefa

namespace zefa::ui {

enum AxisDialogControl : int {
  kRotationAngleList = 18619,
  kAxisOpticMatrixButton = 18520,
  kAxisBlockSettingsButton = 18592,
  kShiftMmRadio = 1202,
  kShiftCmRadio = 1203,
  kShiftXCell = 1220,
  kShiftYCell = 1221,
  kShiftTCell = 1222,
  kShiftPCell = 1223,
  kShiftTDegrees = 1224,
  kShiftPDegrees = 1225,
  kShiftXUnit = 1226,
  kShiftYUnit = 1227,
};

// The angles offered, in list order.
inline constexpr int kRotationAngles[] = {0, -90, 90, 180};

class TRotateDlg : public Dialog {
  Q_OBJECT

 public:
  TRotateDlg(QWidget* parent, BLOCK_Rotate& block, int resourceId = kRotateDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  double SelectedAngle() const;

  BLOCK_Rotate& block_;
  double savedAngle_ = 0;
};

class TShiftDlg : public Dialog {
  Q_OBJECT

 public:
  TShiftDlg(QWidget* parent, BLOCK_Shift& block, int resourceId = kShiftDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void UnitChanged();
  void DirectionChanged(int cell, int degrees, double& value);
  void ReadPositions();
  void ShowCells();

  BLOCK_Shift& block_;
  // Shift in the dialog's unit: x and y in mm (unit 0) or cm (1), a and b in mrad.
  double x_ = 0, a_ = 0, y_ = 0, b_ = 0;
  int unit_ = 0;
};

}  // namespace zefa::ui
