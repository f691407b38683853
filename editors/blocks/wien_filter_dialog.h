#pragma once
// TWienDlg: the Wien filter dialog (resource 18512, family 2). Rows: the
// electric field E (kV/m, always editable) and one of the magnetic field read,
// the field set and the coil current (Gauss, Gauss, A through the block's
// calibration); besides the dispersion coefficient, the effective-length
// ratio L_E / L_B, the selection plane, the bending direction, the quantity
// kept when Brho changes and the filter length. The filter's first-order
// matrix and dispersion coefficient are computed on request. Cancel restores
// the fields and settings, the matrices as they were at opening (the cells
// write the dispersion into them), Z-Q and the S/E mode; both OK and Cancel warn on a
// length ratio outside (0, 100) and tell the parent window (18877).

#include "editors/blocks/block_dialog.h"
#include "editors/blocks/saved_matrices.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_Wien;
}

namespace zefa::ui {

enum WienFilterControl : int {
  kWienFieldLabel = 590,
  kDispersionRadio = 578,
  kKeepElectricRadio = 579,
  kKeepMagneticRadio = 580,
  kDispersionCoefficientCell = 600,
  kLengthRatioCell = 603,
  kDispersionField = 598,
  kWienBrhoField = 17490,
  kWienHorizontalRadio = 17488,
  kWienVerticalRadio = 17489,
  kClockwiseRadio = 17371,
  kCounterclockwiseRadio = 17372,
  kFilterLengthCell = 1594,
  kBlockLengthField = 1595,
  kClassicalCoefficientField = 1596,
  kClassicalHelpButton = 1593,
  kWienMatrixButton = 17486,
  kMapCoefficientButton = 17373,
};

class TWienDlg : public TDOB {
  Q_OBJECT

 public:
  TWienDlg(QWidget* parent, BLOCK_Wien& filter, int resourceId = kWienFilterDialog);

 protected:
  void SetupWindow() override;
  int LoadCalibration() override;
  void ShowTunedValues() override;
  void SelectTunedParameter() override;
  void TunedValueChanged(int row) override;
  void UpdateMatrixControls() override;
  void SectionElementChanged() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  // Rows 1 to 3 (B read, B set, current) from the field B, all but the typed one.
  void ShowDependentRows(double B, int typedRow);
  void ConstantsChanged();
  void FilterLengthChanged();
  void ConstantParameterChanged();
  void PlaneChanged();
  void DirectionChanged();
  void CalculateMatrix();
  void DispersionFromMap();
  void CheckRatio();
  bool IsElementBlock() const;

  BLOCK_Wien& filter_;
  double savedElectric_ = 0;
  double savedMagnetic_ = 0;
  double savedCoefficient_ = 0;
  double savedRatio_ = 0;
  int savedPlane_ = 0;
  int savedKeep_ = 0;
  double savedLength_ = 0;
  int savedBending_ = 0;
  // The matrices as they were at opening: the dispersion the cells wrote into them goes on Cancel.
  SavedMatrices savedMatrices_;
};

}  // namespace zefa::ui
