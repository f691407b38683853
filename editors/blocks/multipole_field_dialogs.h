#pragma once
// The sub-dialogs of the multipole: TQuadEffLen (resource 18524) chooses how
// the effective length is obtained (keep the block length, manual, L + a x
// coefficient; the calibration-file mode is shown but cannot be chosen);
// TQuadCalibr (resource 18523) converts between the quadrupole field (kG)
// and the magnet current (A) through the block's calibration table and
// returns the field.

#include "beamline/calibration_table.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK_Drift;
}

namespace zefa::ui {

inline constexpr int kEffectiveLengthDialog = 18524;
inline constexpr int kFieldCalibrationDialog = 18523;

enum MultipoleFieldControl : int {
  kLeffModeFirst = 34070,  // + mode
  kLeffCoefficientCell = 34075,
  kCalibrFieldRadio = 34061,
  kCalibrCurrentRadio = 34062,
  kCalibrFieldCell = 34063,
  kCalibrCurrentCell = 34064,
  kCalibrFieldUnit = 34065,
  kCalibrCurrentUnit = 34066,
  kCalibrFileButton = 18521,
};

class TQuadEffLen : public Dialog {
  Q_OBJECT

 public:
  TQuadEffLen(QWidget* parent, BLOCK_Drift& drift, int resourceId = kEffectiveLengthDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void ModeChanged();

  BLOCK_Drift& drift_;
  int mode_ = 0;
};

class TQuadCalibr : public Dialog {
  Q_OBJECT

 public:
  // field: the quadrupole field (kG) shown at opening, replaced at OK.
  TQuadCalibr(QWidget* parent, BLOCK_Drift& drift, double& field, int resourceId = kFieldCalibrationDialog);

  const CalibrationTable& Table() const { return table_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void LoadTable();
  void SelectRow(int row);
  void SelectionChanged();
  void CellChanged(int row);
  void OpenCalibrationFile();

  BLOCK_Drift& drift_;
  double& result_;
  CalibrationTable table_;
  double field_ = 0;    // kG
  double current_ = 0;  // A
  int selected_ = 0;    // 0 field, 1 current
};

}  // namespace zefa::ui
