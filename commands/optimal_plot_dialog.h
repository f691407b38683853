#pragma once
// TOptimalPlotDlg (resource 18752): what the optimum-target scan varies, the
// thickness or the tilt angle of the target, and a field element behind the
// stripper whose setting is held during the scan.

#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK_Optic;
}

namespace zefa::ui {

inline constexpr int kOptimalPlotDialog = 18752;

// The list index last chosen under "Keep value" (0 "no keep value").
inline int gOptimalKeepIndex = 0;

class TOptimalPlotDlg : public Dialog {
  Q_OBJECT

 public:
  // On OK: block = the held field element or null, mode = 0 thickness varies, 1 the angle.
  TOptimalPlotDlg(QWidget* parent, BLOCK_Optic*& block, int& mode, int resourceId = kOptimalPlotDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  BLOCK_Optic*& block_;
  int& mode_;
};

}  // namespace zefa::ui
