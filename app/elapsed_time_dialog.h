#pragma once
// TExpTimeDlg: the window (resource 8753) that shows how long an area
// calculation took, as hours:minutes:seconds and as seconds. It stays on
// screen, modeless, until the user presses Quit.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kElapsedTimeDialog = 8753;

class TExpTimeDlg : public Dialog {
  Q_OBJECT

 public:
  TExpTimeDlg(QWidget* parent, long seconds, int resourceId = kElapsedTimeDialog);

 protected:
  void SetupWindow() override;

 private:
  long seconds_;
};

}  // namespace zefa::ui
