#pragma once
// TCalibratDlg: the beam energy before the target and the target thickness
// that leave the beam, in a typed charge state, with the energy the first
// field element's rigidity selects. Both answers follow every keystroke and
// read the beam, target and line afresh.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kBeamCalibrationDialog = 1024;
inline constexpr int kCmBeamCalibrations = 18862;
inline constexpr int kCalibrationEnergyCharge = 7002;
inline constexpr int kCalibrationEnergyValue = 7003;
inline constexpr int kCalibrationThicknessCharge = 7004;
inline constexpr int kCalibrationThicknessValue = 7005;
inline constexpr int kCalibrationMicronValue = 7006;

class TCalibratDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TCalibratDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override {}  // Enter does nothing
  void CmHelp() override;

 private:
  void UpdateBeamEnergy();
  void UpdateTargetThickness();
};

}  // namespace zefa::ui
