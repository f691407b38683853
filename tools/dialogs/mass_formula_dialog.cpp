/*
 * Shows the properties of one nucleus as computed from the mass source picked in a combo box. The
 * nucleus is copied at construction and stays fixed, so the combo is the only input, and both
 * set-up and a change of source end in Recompute, which rewrites the texts.
 */
#include "tools/dialogs/mass_formula_dialog.h"

#include "foundation/mass_model.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/shell_open.h"
#include "tools/nucleardata/mass_formula_view.h"

namespace zefa::ui {

namespace {

// The help topic of the database windows.
constexpr int kDatabaseHelpTopic = 18909;

}  // namespace

TDBcalculDlg::TDBcalculDlg(QWidget* parent, const Celement& nucleus, int resourceId)
    : Dialog(parent, resourceId), nucleus_(nucleus) {
  OnChange(kMassSourceCombo, [this] { Recompute(); });
}

void TDBcalculDlg::SetupWindow() {
  FillList(kMassSourceCombo, MassSourceEntries());
  // Without a mass model the first source is selected.
  SelectIndex(kMassSourceCombo, gMassModel != nullptr ? gMassModel->GetMassFormula() : 0);
  for (int cell = kCellMassExcess; cell < kCellMassExcess + kMassPropertyCellCount; ++cell) SetReadOnly(cell);
  SetReady(true);
  // The first fill has to follow the selection above, because Recompute reads the source from the
  // combo.
  Recompute();
}

void TDBcalculDlg::CmHelp() { OpenHelpContext(kDatabaseHelpTopic); }

void TDBcalculDlg::Recompute() {
  for (const auto& [id, text] : NucleusHeaderTexts(nucleus_)) SetText(id, text);
  for (const auto& [id, text] : MassPropertyTexts(nucleus_, SelectedIndex(kMassSourceCombo))) SetText(id, text);
}

void RunHalfLifeAbout(QWidget* parent) {
  Dialog about(parent, kHalfLifeAboutDialog);
  SetButtonGlyphs(about, {{kIdOk, 18593}});
  about.Execute();
}

}  // namespace zefa::ui
