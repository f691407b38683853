#pragma once
// TElecDipoleDlg: the electrostatic dipole dialog (resource 18510, family 3).
// Rows: the field E (kV/m), the plate voltage U (kV), the electric rigidity
// (MJ/C; the block keeps J/C) and the magnetic rigidity of the setting
// fragment (Tm); the selected row gives the others. Gap, radius, angle,
// separation plane, bend type, toroidal radius and the second-order flag are
// written into the block as they are typed; Cancel restores them. OK and Cancel
// build the matrices from the settings, as opening a document does. An E-block
// lists its matrices; taking them (the "Accept?" question) drops the block's
// higher-order terms and makes the line use its second-order matrices exactly
// when they were listed; Cancel puts back the orders and terms it had.

#include "beamline/optical_block.h"
#include "editors/blocks/block_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_ED;
}

namespace zefa::ui {

enum ElectrostaticDipoleControl : int {
  kHorizontalPlaneRadio = 17488,
  kVerticalPlaneRadio = 17489,
  kGapCell = 17491,
  kCylindricalRadio = 17460,  // + bend type
  kToroidalRadiusCell = 17464,
  kRadiusField = 17463,
  kShowSchemeButton = 17494,
  kSecondOrderBox = 18588,
  kDeflectorMatrixButton = 18587,
};

class TElecDipoleDlg : public TDOB {
  Q_OBJECT

 public:
  TElecDipoleDlg(QWidget* parent, BLOCK_ED& dipole, int resourceId = kElectrostaticDipoleDialog);

  // The listing of the matrix calculation (also the window's lines).
  std::vector<std::string> MatrixListing();

 protected:
  void SetupWindow() override;
  void ShowTunedValues() override;
  void TunedValueChanged(int row) override;
  void UpdateMatrixControls() override;
  void SectionElementChanged() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void RadiusChanged();
  void AngleChanged();
  void GapChanged();
  void PlaneChanged();
  void BendTypeChanged();
  void SecondOrderChanged();
  void ShowScheme();
  void CalculateMatrices();
  void ShowLength();
  void CheckLength();
  bool IsElementBlock() const;
  // The matrices built from the settings, as opening a document builds them, and the line after them.
  void RebuildMatrices();
  int CheckedBendType() const;

  BLOCK_ED& dipole_;
  double savedAngle_ = 0;
  double savedField_ = 0;
  double savedGap_ = 0;
  double savedRadius_ = 0;
  int savedPlane_ = 0;
  double savedToroidalRadius_ = 0;
  int savedBendType_ = 0;
  int savedSecondOrder_ = 0;
  // The orders the line takes from the block, as a taken listing changes them.
  struct Orders {
    bool second = false;
    bool third = false;
    HighOrderList terms;
    SecondOrderMap secondOrderMatrices;
  } savedOrders_;
};

}  // namespace zefa::ui
