#pragma once
// The channel calibration dialogs: TChannelCalibrationDlg (7800) shows both
// directions of a linear calibration and takes either, TInputDataDlg (6350)
// derives it from two measured points. Both edit a working copy; only OK
// changes the caller's calibration.

#include <string>

#include "platform/ui/dialog.h"
#include "settings/calibration.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

inline constexpr int kCalibrationPointsDialog = 6350;

enum ChannelCalibrationControl : int {
  kCalibrationChannelRow = 7801,
  kCalibrationValueRow = 7802,
  kCalibrationQuantityLabel = 7803,
  kCalibrationAch = 7804,
  kCalibrationBch = 7805,
  kCalibrationAv = 7806,
  kCalibrationBv = 7807,
  kCalibrationQuantity = 7808,
  kCalibrationInputPoints = 7809,
  kCalibrationPointsQuantity = 6351,
  kCalibrationValue1 = 6352,
  kCalibrationValue2 = 6353,
  kCalibrationChannel1 = 6354,
  kCalibrationChannel2 = 6355,
};

class TChannelCalibrationDlg : public Dialog {
  Q_OBJECT

 public:
  TChannelCalibrationDlg(QWidget* parent, Calibration& calibration, const std::string& quantity,
                         int resourceId = kChannelCalibrationDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ShowCalibration();
  void SetMode(int mode);
  void ReadRow(int mode);
  void InputPoints();

  Calibration working_;
  Calibration& calibration_;
};

class TInputDataDlg : public Dialog {
  Q_OBJECT

 public:
  TInputDataDlg(QWidget* parent, Calibration& calibration, int resourceId = kCalibrationPointsDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  Calibration& calibration_;
};

// Registers TChannelCalibrationDlg as the channel calibration dialog.
void RegisterChannelCalibrationDialog();

}  // namespace zefa::ui
