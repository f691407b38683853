#pragma once
// TElecDipoleDlg: the electrostatic dipole dialog (resource 18510, family 3).
// Rows: the field E (kV/m), the plate voltage U (kV), the electric rigidity
// (MJ/C; the block keeps J/C) and the magnetic rigidity of the setting
// fragment (Tm); the selected row gives the others. Gap, radius, angle,
// separation plane, bend type, toroidal radius and the second-order flag are
// written into the block as they are typed; Cancel restores them. An E-block
// computes its matrices, lists them and takes them on request; OK after a
// change of what they are built from builds them anew, as opening a document does.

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
  kCalculateAutoBox = 17478,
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
};

}  // namespace zefa::ui
