#pragma once
// TAngleDM_Dlg: the two half-angles of an acceptance in mrad and in degrees
// side by side (resource 6098); editing either unit rewrites its partner. OK
// writes both mrad values back.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kAngleConverterDialog = 6098;

class TAngleDM_Dlg : public Dialog {
  Q_OBJECT

 public:
  TAngleDM_Dlg(QWidget* parent, double& horizontal, double& vertical, int resourceId = kAngleConverterDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  // Rewrites the partner of a changed cell (mrad -> degrees or back).
  void Convert(int changed, int partner, bool fromMrad);

  double& horizontal_;
  double& vertical_;
};

}  // namespace zefa::ui
