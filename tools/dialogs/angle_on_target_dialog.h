#pragma once
// T_AOZ_DLG: for a beam of rigidity Brho that must hit the target at a chosen
// angle, the angles, fields and currents of the two magnets in front of the
// target (ComputeAngleOnTarget), recalculated at every keystroke.

#include "platform/ui/dialog.h"
#include "tools/calculators/angle_on_target.h"

namespace zefa::ui {

inline constexpr int kAngleOnTargetDialog = 16222;
inline constexpr int kAngleOnTargetBrhoEdit = 16223;
inline constexpr int kAngleOnTargetAngleEdit = 16224;
inline constexpr int kAngleOnTargetFirstResult = 16225;

class T_AOZ_DLG : public Dialog {
  Q_OBJECT

 public:
  explicit T_AOZ_DLG(QWidget* parent);

  double Brho() const { return brho_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { Recalculate(); }

 private:
  void Recalculate();

  double brho_ = 0;
  double angle_ = 0;
  bool aozReady_ = false;
};

}  // namespace zefa::ui
