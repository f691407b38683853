#pragma once
// TPlotCalibrationChoiceDlg (7900, "Plot calibrations"): whether each axis of
// a plot window's first plot is labelled in physical values or in channels,
// and its two calibrations, edited in the channel calibration dialog on copies.
// Apply writes the flags and the copies into the plot and keeps the dialog
// open; OK closes and applies; Cancel keeps only what Apply wrote.

#include <optional>

#include "platform/ui/dialog.h"
#include "settings/calibration.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

inline constexpr int kPlotCalibrationsDialog = 7900;

enum PlotCalibrationControl : int {
  kYCalibrationButton = 7901,
  kXCalibrationButton = 7902,
  kXChannelsRadio = 7903,
  kXPhysicalRadio = 7904,
  kYChannelsRadio = 7905,
  kYPhysicalRadio = 7906,
  kCalibrationApply = 7916,
};

class TPlotCalibrationChoiceDlg : public Dialog {
  Q_OBJECT

 public:
  TPlotCalibrationChoiceDlg(QWidget* parent, TGraph& graph, int resourceId = kPlotCalibrationsDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void CmApply();
  void EditCalibration(std::optional<Calibration>& calibration, const std::string& axisTitle);

  TGraph& graph_;
  std::optional<Calibration> x_, y_;
  bool xPhysical_ = true, yPhysical_ = true;
};

}  // namespace zefa::ui
