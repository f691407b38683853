#pragma once
// TD6Dlg: the compensating dipole dialog (resource 18513), the dipole dialog
// whose radius and angle follow from the platform inclination and the two
// half lengths. It shows eight elements of the cumulative matrix at a chosen
// block to match and scans the inclination over its range for the absolute
// minimum of each ("Find minimum", which plots the scan), leaving the block
// as it was. The inclination and both ends of its range stay inside a quarter
// turn; OK takes an inclination inside the range only.

#include <array>

#include "beamline/compensation_scan.h"
#include "editors/blocks/dipole_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_D6;
}

namespace zefa::ui {

enum CompensatingDipoleControl : int {
  kInclinationCell = 34020,
  kFirstHalfCell = 34002,
  kSecondHalfCell = 34003,
  kRectangularFaceRadio = 34011,
  kCircularFaceRadio = 34012,
  kMinimumAngleCell = 34021,
  kMaximumAngleCell = 34022,
  kMatchBlockCombo = 34026,
  kElementRadioFirst = 34050,  // + element
  kElementValueFirst = 34035,  // + element
  kFindMinimumButton = 34028,
  kMinimumResultField = 34027,
  kRecalculateNote = 34043,
};

class TD6Dlg : public TBrhoDlg {
  Q_OBJECT

 public:
  TD6Dlg(QWidget* parent, BLOCK_D6& dipole, int resourceId = kCompensatingDipoleDialog);

  const CompensationScan* LastScan() const { return minimumFound_ ? &scan_ : nullptr; }

 protected:
  void SetupWindow() override;
  void UpdateMatrixControls() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void ExitShapeChanged();
  void HalfLengthsChanged();
  void AnglesChanged();
  void MatchBlockChanged();
  void ElementChanged();
  void OpenOpticalMatrix();
  void OpenDipoleTransport();
  void FindMinimum();
  void CellsEdited();
  BLOCK_Optic* MatchMatrixBlock() const;

  BLOCK_D6& d6_;
  BLOCK* match_ = nullptr;
  bool minimumFound_ = false;
  bool edited_ = false;
  CompensationScan scan_;
  struct Saved {
    double firstHalf = 0, secondHalf = 0, inclination = 0, minAngle = 0, maxAngle = 0;
    int element = 0, faceShape = 0;
  } saved_;
};

}  // namespace zefa::ui
