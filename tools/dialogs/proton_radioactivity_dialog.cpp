/*
 * Edits the proton decay options in place and shows the view calculated from them for the edited
 * nucleus. The constructor saves the options before a control can change them, and RestoreOptions
 * writes that copy back. Each combo handler stores its selection in gOptions and then calls
 * OptionsChanged, while the base class reaches the radius and width code through the pointers
 * returned here.
 */
#include "tools/dialogs/proton_radioactivity_dialog.h"

#include "foundation/text_format.h"
#include "settings/program_options.h"
#include "settings/setting_controls.h"
#include "views/picture_window.h"

namespace zefa::ui {

namespace {

constexpr int kShellLevelsPicture = 6;

// The row order is part of the stored option, because the combo index is saved unchanged: 0 means
// the calculation and "L = 2" is saved as 3.
std::vector<std::string> OrbitalChoices() {
  std::vector<std::string> lines = {"Calculation (spherical case)"};
  for (int l = 0; l <= kHighestListedOrbital; ++l) lines.push_back(Format("L = %d", l));
  return lines;
}

}  // namespace

TProtonRADlg::TProtonRADlg(QWidget* parent, Celement& nucleus)
    : TDecayCalculatorDlg(parent, nucleus, kProtonRadioactivityDialog) {
  const ProgramOptions& o = *gOptions;
  // The values must follow the member order of Saved; swapped integers would compile and be
  // restored into the wrong options.
  saved_ = {o.ProtonDecayRadius, o.ProtonDecayL1p, o.ProtonDecayL2p, o.ProtonDecayUse, o.ProtonDecayCode};
  for (int id : {kOneProtonOrbitalCombo, kTwoProtonOrbitalCombo}) OnChange(id, [this] { OrbitalsChosen(); });
  OnChange(kProtonEmissionUseCombo, [this] { UseChosen(); });
  OnCommand(kShellsPictureButton, [this] {
    (new TShowBitWin(this, "Nuclear shells in a harmonic oscillator with orbit-orbit and spin-orbit terms",
                     kShellLevelsPicture))
        ->show();
  });
}

double* TProtonRADlg::RadiusOption() { return &gOptions->ProtonDecayRadius; }
int* TProtonRADlg::WidthCodeOption() { return &gOptions->ProtonDecayCode; }

void TProtonRADlg::RestoreOptions() {
  ProgramOptions& o = *gOptions;
  o.ProtonDecayRadius = saved_.radius;
  o.ProtonDecayL1p = saved_.l1p;
  o.ProtonDecayL2p = saved_.l2p;
  o.ProtonDecayUse = saved_.use;
  o.ProtonDecayCode = saved_.code;
}

void TProtonRADlg::FillControls() {
  const ProgramOptions& o = *gOptions;
  FillList(kOneProtonOrbitalCombo, OrbitalChoices());
  FillList(kTwoProtonOrbitalCombo, OrbitalChoices());
  // Here too the row index is the option value: 0 for both cases, 1 for 1p, 2 for 2p.
  FillList(kProtonEmissionUseCombo, {"both 1p and 2p cases", "only 1p case", "only 2p case"});
  SelectIndex(kOneProtonOrbitalCombo, o.ProtonDecayL1p);
  SelectIndex(kTwoProtonOrbitalCombo, o.ProtonDecayL2p);
  SelectIndex(kProtonEmissionUseCombo, o.ProtonDecayUse);
}

void TProtonRADlg::OrbitalsChosen() {
  // Ignores changes that arrive before the dialog is ready, so they cannot overwrite the stored
  // options.
  if (!IsReady()) return;
  gOptions->ProtonDecayL1p = SelectedIndex(kOneProtonOrbitalCombo);
  gOptions->ProtonDecayL2p = SelectedIndex(kTwoProtonOrbitalCombo);
  OptionsChanged();
}

void TProtonRADlg::UseChosen() {
  if (!IsReady()) return;
  gOptions->ProtonDecayUse = SelectedIndex(kProtonEmissionUseCombo);
  OptionsChanged();
}

void TProtonRADlg::Refresh() {
  if (IsReady()) ShowView(ProtonDecayView(edited_));
}

}  // namespace zefa::ui
