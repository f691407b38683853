#pragma once
// TProtonRADlg (resource 1059): one- and two-proton emission of one nucleus:
// separation energies with and without the barrier, the last proton's shell,
// widths and half-lives for l = 0..3 and the half-life the program uses. It
// edits the ProtonDecay options (Code, L_1p, L_2p, Radius, Use) at once.

#include "tools/dialogs/decay_calculator_dialog.h"

namespace zefa::ui {

enum ProtonCalculatorControl : int {
  kOneProtonOrbitalCombo = 7350,
  kTwoProtonOrbitalCombo = 7351,
  kProtonEmissionUseCombo = 7354,
  kShellsPictureButton = 7283,
};

class TProtonRADlg : public TDecayCalculatorDlg {
  Q_OBJECT

 public:
  TProtonRADlg(QWidget* parent, Celement& nucleus);

 protected:
  void RestoreOptions() override;
  void FillControls() override;
  void Refresh() override;
  double* RadiusOption() override;
  int* WidthCodeOption() override;

 private:
  struct Saved {
    double radius;
    int l1p, l2p, use, code;
  };

  void OrbitalsChosen();
  void UseChosen();

  Saved saved_;
};

}  // namespace zefa::ui
