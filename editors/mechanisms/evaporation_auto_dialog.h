#pragma once
// TApfAutoDlg: the AUTO mode of the evaporation model: the coefficients of
// the Coulomb-barrier distance dR = a0 + a1 Ax^(1/3) + a2 Ax^(2/3), live from
// the first edit (Cancel restores them), with dR shown for the caller's Ax,
// and the two mass limits of the mode, stored on OK only.

#include <array>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kEvaporationAutoDialog = 13200;

enum EvaporationAutoControl : int {
  kAutoA2 = 13206,
  kAutoA1 = 13207,
  kAutoA0 = 13208,
  kAutoDistance = 13209,
  kAutoBoundLimit = 13210,
  kAutoPairingLimit = 13220,
  kAutoMakeDefault = 10519,
};

class TApfAutoDlg : public Dialog {
  Q_OBJECT

 public:
  // Ax: the mass of the decaying system (A1 + A2).
  TApfAutoDlg(QWidget* parent, double Ax);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void CoefficientsChanged();

  double Ax_;
  std::array<double, 3> saved_{};
};

}  // namespace zefa::ui
