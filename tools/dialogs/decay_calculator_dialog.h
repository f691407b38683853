#pragma once
// TDecayCalculatorDlg: what the four decay calculators share on top of the
// choose-nucleus dialog: the nucleus is picked on the chart in place, the
// options a calculator edits act at once (the calculated results are judged
// after each change), OK keeps them (and writes the program settings file
// with "Make it default") and Quit puts them back.

#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "tools/nucleardata/decay_calculator_views.h"

namespace zefa::ui {

inline constexpr int kProtonRadioactivityDialog = 1059;
inline constexpr int kAlphaDecayDialog = 1061;
inline constexpr int kClusterRadioactivityDialog = 1062;
inline constexpr int kSpontaneousFissionDialog = 1063;
inline constexpr int kWidthCodesAboutDialog = 1060;

enum DecayCalculatorDialogControl : int {
  kCalculatorMakeDefault = 10519,
  kCalculatorPlotButton = 7374,
  kModelRadioFirst = 7361,      // alpha and fission: 7361 + model
  kWidthCodeFirst = 17361,      // proton and cluster: 17361 code 0, 17362 code 1
  kRadiusEdit = 7280,
  kWidthCodesAboutButton = 9195,
};

class TDecayCalculatorDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TDecayCalculatorDlg(QWidget* parent, Celement& nucleus, int resourceId);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  void OnNucleusValid() override { Refresh(); }

  // Puts back the options saved at construction.
  virtual void RestoreOptions() = 0;
  // Fills the calculator's own controls from the options (before the first refresh).
  virtual void FillControls() {}
  // Shows the view of the edited nucleus; only while ready.
  virtual void Refresh() = 0;
  // An option changed: the main window judges the results (the decay models
  // enter the rates), then the view is refreshed.
  void OptionsChanged();

  void ShowView(const DecayCalculatorView& view);
  // The index of the first checked radio of count from first; -1 when none is.
  int CheckedRadio(int first, int count) const;
  // The options that the radius cell (fm) and the two width-code radios edit;
  // null without those controls.
  virtual double* RadiusOption() { return nullptr; }
  virtual int* WidthCodeOption() { return nullptr; }
  // Shows the radius option in its cell.
  void ShowRadius();
  void OpenWidthCodesAbout();

 private:
  // Pictures 7343 and 7346 show a bound nucleus, 7344 and 7347 one above the barrier.
  void ShowBarrierPictures();
  void RadiusTyped();
  void WidthCodeChosen();
};

// Puts the alpha, fission, proton and cluster calculators and the about box
// of the width codes into the dialog registry.
void RegisterDecayCalculatorDialogs();

}  // namespace zefa::ui
