#pragma once
// TMSP_det_Dlg: the linear channel calibration of the spectrometer's
// focal-plane detector, and one position converted between metres and channels.

#include "platform/ui/dialog.h"
#include "tools/setup/msp144_settings.h"

namespace zefa::ui {

inline constexpr int kFocalDetectorDialog = 11400;
inline constexpr int kFocalDetectorMetresRadio = 11401;
inline constexpr int kFocalDetectorChannelsRadio = 11402;
inline constexpr int kFocalDetectorMetres = 11403;
inline constexpr int kFocalDetectorChannels = 11404;
inline constexpr int kFocalDetectorA = 11405;
inline constexpr int kFocalDetectorB = 11406;
inline constexpr int kFocalDetectorX1 = 11407;
inline constexpr int kFocalDetectorX2 = 11408;
inline constexpr int kFocalDetectorOutOfRange = 11409;

class TMSP_det_Dlg : public Dialog {
  Q_OBJECT

 public:
  // x: the caller's position in metres, set on OK.
  TMSP_det_Dlg(QWidget* parent, double& x);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void EvModeChange();
  void EvPositionChange(int mode);
  void EvCalibrationChange();
  void UpdateView();
  // The derived position reads "-" while a typed value is refused.
  void ShowRefused();

  Msp144Settings saved_;
  double& caller_;
  double xMetres_;
  double xChannels_;
  int mode_ = 0;  // 0 the position is entered in metres, 1 in channels
};

}  // namespace zefa::ui
