#pragma once
// TCN1Dlg: the choose-nucleus dialog with the ion's charge state q (edit 533).
// A change of Z, of the element or a chart pick leaves a fully stripped ion;
// a change of A keeps the charge state; a q above Z is cut to Z.

#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa::ui {

class TCN1Dlg : public TCNSDlg {
  Q_OBJECT

 public:
  // derivedSetup: a derived dialog finishes the set-up and checks after a
  // charge change itself (the calculators); 0 for the plain ion dialog.
  TCN1Dlg(QWidget* parent, Celement& nucleus, const char* caption, int mode, int* result,
          bool derivedSetup, int resourceId = kChooseIonDialog);

  // Q := min(q, Z), written into 533 without change handlers; checked at once
  // unless a derived dialog finishes the set-up.
  void SetChargeState(int q);

 protected:
  void SetupWindow() override;
  void EvChangeCharge();

 private:
  // Runs a handler of the base, then makes the ion fully stripped, checking once.
  void ThenFullyStripped(void (TCNSDlg::*handler)());

  bool derivedSetup_;
};

}  // namespace zefa::ui
