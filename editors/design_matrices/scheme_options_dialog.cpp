/*
 * Edits the settings of the separator drawing held in the global gSchemeOptions. The constructor
 * copies the colour table into colours_, SetupWindow fills the cells from the record, and picking
 * a colour changes that copy alone. ChosenColour ties list and table together by turning the
 * selected row into an index of the record's colours. CmOk writes everything back in one go and
 * then sends the main window the commands that bring the drawing up to date.
 */
#include "editors/design_matrices/scheme_options_dialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/colour_control.h"
#include "platform/ui/system_dialogs.h"
#include "settings/option_groups.h"

namespace zefa::ui {

namespace {

enum : int {
  kSchemeAngleCell = 648,
  kWidthCell = 1639,
  kHeightCell = 1640,
  kMarginCell = 5664,
  kEntryList = 5665,
  kSwatch = 5666,
  kGreyRadio = 5671,
  kBlackRadio = 5672,
  kMakeDefaultBox = 5663,
  kSchemeOptionGroup = 12,
};

// The entries offered, in the dialog's order, with the key of their colour.
struct SchemeEntry {
  const char* text;
  std::string_view key;
};
// The list shows these in this order, which need not be the order of kSchemeColours; the key joins
// the two tables. Row 3, "electric dipole", finds its colour under "elec_dipole". The array length
// is fixed by kSchemeColourCount, so a new colour needs an entry here as well, or its slot would
// hold a null text that SetupWindow turns into a string.
constexpr SchemeEntry kEntries[kSchemeColourCount] = {
    {"target", "target"},         {"stripper", "stripper"},         {"dipole", "dipole"},
    {"electric dipole", "elec_dipole"}, {"quadruple brush", "quadro"}, {"wedge", "wedge"},
    {"wien filter", "wien"},      {"material", "material"},         {"drift", "drift"},
    {"slits", "slits"},           {"beam rotation", "rotate"},      {"shift", "shift"},
    {"selected block", "selected"}, {"gas-filled block", "GNS"},    {"compensating dipole", "D6"},
    {"Faraday cup", "FC"},        {"RF separator", "Kicker"},       {"RF buncher", "Buncher"},
    {"Solenoid", "Solenoid"},     {"Delay block", "Delay"},         {"Fitting block", "Fit"},
    {"disable block", "disable"},
};

// Linear search by key; an unknown key yields 0, so the result can index the colour table without
// a check.
int RecordIndex(std::string_view key) {
  for (int i = 0; i < kSchemeColourCount; ++i)
    if (kSchemeColours[i].key == key) return i;
  return 0;
}

}  // namespace

TSchemeOptDlg::TSchemeOptDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId), colours_(gSchemeOptions.colours), swatch_(Control<TColorControl>(kSwatch)) {
  SetTextLimit(kSchemeAngleCell, 24);
  SetNumberField(kSchemeAngleCell, "Angle", InUnit(kAnyNumber, "deg"));
  const struct {
    int id;
    const char* name;
    double lo, hi;
  } ranges[] = {{kWidthCell, "Width", 1, 30}, {kHeightCell, "Height", 1, 25}, {kMarginCell, "Margin", 1, 100}};
  for (const auto& r : ranges) {
    SetTextLimit(r.id, 24);
    SetNumberField(r.id, r.name, {r.lo, r.hi, true, true, "", true});
  }
  OnChange(kEntryList, [this] { ShowSwatch(); });
  if (swatch_ != nullptr)
    connect(swatch_, &TColorControl::Notified, this, [this](int notification) {
      if (notification == kColourControlClicked) ChooseSwatchColour();
    });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TSchemeOptDlg::SetupWindow() {
  SetText(kSchemeAngleCell, TidyNumber("%.3f", gSchemeOptions.angle));
  SetText(kWidthCell, TidyNumber("%d", gSchemeOptions.width));
  SetText(kHeightCell, TidyNumber("%d", gSchemeOptions.height));
  SetText(kMarginCell, TidyNumber("%d", gSchemeOptions.margin));
  SetChecked(kMakeDefaultBox, false);
  std::vector<std::string> texts;
  for (const SchemeEntry& entry : kEntries) texts.push_back(entry.text);
  FillList(kEntryList, texts);
  SelectIndex(kEntryList, 0);
  SetChecked(gSchemeOptions.background == 0 ? kGreyRadio : kBlackRadio);
  ShowSwatch();
}

// A missing selection or a row out of range counts as row 0, so the swatch functions have a valid
// entry.
int TSchemeOptDlg::ChosenColour() const {
  const int entry = SelectedIndex(kEntryList);
  return RecordIndex(kEntries[entry >= 0 && entry < kSchemeColourCount ? entry : 0].key);
}

void TSchemeOptDlg::ShowSwatch() {
  if (swatch_ != nullptr) swatch_->SetColour(colours_[ChosenColour()]);
}

void TSchemeOptDlg::ChooseSwatchColour() {
  const auto chosen = ChooseColour(colours_[ChosenColour()]);
  // An empty result from the chooser leaves the colour as it was.
  if (!chosen) return;
  colours_[ChosenColour()] = *chosen;
  ShowSwatch();
}

void TSchemeOptDlg::CmOk() {
  CloseWindow(kIdOk);
  const int background = IsChecked(kGreyRadio) ? 0 : 1;
  // Compared before the record is overwritten on the next line; afterwards the two values would be
  // equal and a change of background would go unnoticed.
  const bool newBackground = background != gSchemeOptions.background;
  gSchemeOptions.background = background;
  gSchemeOptions.colours = colours_;
  gSchemeOptions.angle = CellDouble(Text(kSchemeAngleCell));
  gSchemeOptions.width = CellInt(Text(kWidthCell));
  gSchemeOptions.height = CellInt(Text(kHeightCell));
  gSchemeOptions.margin = CellInt(Text(kMarginCell));
  if (newBackground) {
    Send(gMainWindowTarget, kCmToggleScheme);
    Send(gMainWindowTarget, kCmToggleScheme);
  } else {
    Send(gMainWindowTarget, kCmArrangeViews);
  }
  if (IsChecked(kMakeDefaultBox)) MarkOptionGroupChanged(kSchemeOptionGroup);
}

}  // namespace zefa::ui
