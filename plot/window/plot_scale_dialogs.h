#pragma once
// The plot window's scale dialogs: the colour (z) scale of its first plot,
// linear or logarithmic, and the lin/log switch of both axes. They edit the
// caller's values; the window gives them to its plots after OK.
//
// TZscaleLinDlg (12765): minimal value and step of a linear z scale, taken as
// typed. TZscaleDlg (12062): the threshold (0 or below becomes 1e-10) and the
// step exponent, one of kZScaleSteps. TPlotLinLogDlg (11308): linear or
// logarithmic x (7904 / 7903) and y (7906 / 7905); its Quit changes nothing.

#include <array>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kZScaleLinearDialog = 12765;
inline constexpr int kZScaleLogDialog = 12062;
inline constexpr int kLinLogDialog = 11308;

// The step exponents offered for a logarithmic z scale.
inline constexpr std::array<double, 12> kZScaleSteps = {0.1, 0.2, 0.25, 1.0 / 3, 0.5, 1, 1.5, 2, 3, 4, 5, 10};
// The smallest threshold of a logarithmic z scale.
inline constexpr double kZScaleLowestThreshold = 1e-10;

class TZscaleLinDlg : public Dialog {
  Q_OBJECT

 public:
  TZscaleLinDlg(QWidget* parent, double& minimum, double& step, int resourceId = kZScaleLinearDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  double& minimum_;
  double& step_;
};

class TZscaleDlg : public Dialog {
  Q_OBJECT

 public:
  TZscaleDlg(QWidget* parent, double& threshold, double& stepExponent, int resourceId = kZScaleLogDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  double& threshold_;
  double& stepExponent_;
};

class TPlotLinLogDlg : public Dialog {
  Q_OBJECT

 public:
  TPlotLinLogDlg(QWidget* parent, bool& xLog, bool& yLog, int resourceId = kLinLogDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  bool& xLog_;
  bool& yLog_;
  bool xLinear_ = true;
  bool yLinear_ = true;
};

}  // namespace zefa::ui
