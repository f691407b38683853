#pragma once
// TOptTargetDlg: the options of the optimum-target search and of the
// rigidity-scan plots: the yield that defines the optimum, the number of plot
// points (4 to 2000) and the smoothing of the optimum-target curve. Written on
// OK only.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kTargetOptimizationDialog = 1085;

enum TargetOptimizationControl : int {
  kOptimumModeFirst = 12402,  // 12402..12405: modes 0..3
  kOptimumPointCount = 5657,
  kOptimumSmoothing = 5649,
  kOptimumMakeDefault = 5663,
};

class TOptTargetDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TOptTargetDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;
};

}  // namespace zefa::ui
