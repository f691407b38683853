#pragma once
// TFriedmanDlg: the options of Friedman's parallel momentum width (the energy
// that separates the fragment, the prefragment option, the Coulomb
// correction), live while the dialog is open (Cancel restores them), with the
// three separation energies of the setting fragment and the resulting width.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kFriedmanDialog = 11500;

enum FriedmanControl : int {
  kFriedmanReactionLine = 16948,
  kFriedmanModeFirst = 11520,  // 11520..11522: modes 0..2
  kFriedmanEnergyFirst = 11502,  // 11502..11504: Q, S, Q + S
  kFriedmanPrefragmentOption = 11505,
  kFriedmanPrefragmentLabel = 11532,
  kFriedmanPrefragment = 11530,
  kFriedmanMassLabel = 11533,
  kFriedmanMass = 11531,
  kFriedmanCoulomb = 11511,
  kFriedmanSurface = 11512,
  kFriedmanWidth = 11510,
  kFriedmanMakeDefault = 10519,
};

// The surface coefficient g (MeV/fm2) both momentum dialogs show; no
// calculation reads it.
inline constexpr double kSurfaceCoefficientG = 0.95;

class TFriedmanDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFriedmanDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void SettingsChanged();
  void Compute();

  int savedMode_ = 0;
  int savedApf_ = 0;
  int savedCoulomb_ = 0;
};

}  // namespace zefa::ui
