#pragma once
// TIonisationCalculDlg: the ion mass calculator and ionization-energy table.
// For one nucleus (a choose-ion dialog) it shows the masses of the atom, the
// chosen ion and the bare nucleus with the electron binding energies included,
// and a list of every charge state with its shells and binding energies.

#include "editors/nucleus_target/choose_ion_dialog.h"

namespace zefa::ui {

class TMListWindow;

inline constexpr int kIonMassCalculatorDialog = 1032;

enum IonMassCalculatorControl : int {
  kIonTitleText = 9990,
  kIonShellsFirst = 9950,   // + row: 0 atom, 1 the chosen Q, 2 bare
  kIonBindingFirst = 9955,  // keV
  kIonAmuFirst = 9965,
  kIonGeVFirst = 9960,
  kIonList = 9862,
};

class TIonisationCalculDlg : public TCN1Dlg {
  Q_OBJECT

 public:
  // Works on a copy of ion, which OK would take back; its charge state is shown first.
  TIonisationCalculDlg(QWidget* parent, Celement& ion);

  TMListWindow& List() { return *list_; }

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;

 private:
  void Update();
  void Rebuild();
  void ListChosen();
  void OpenLink();

  TMListWindow* list_;
  int shownZ_ = -1;
};

}  // namespace zefa::ui
