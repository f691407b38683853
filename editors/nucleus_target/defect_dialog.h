#pragma once
// TDefectDlg: the thickness defect of a target or stripper layer in % or micron.
// The layer changes while the user types; Cancel restores unit and value.

#include "editors/nucleus_target/defect_group.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kDefectDialog = 11039;

class TDefectDlg : public Dialog {
  Q_OBJECT

 public:
  TDefectDlg(QWidget* parent, Ctarget& layer, int resourceId = kDefectDialog);

 protected:
  void SetupWindow() override;
  void CmCancel() override;

 private:
  Ctarget& layer_;
  ThicknessDefectGroup group_;
};

}  // namespace zefa::ui
