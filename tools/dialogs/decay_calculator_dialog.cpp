/*
 * Carries the option handling common to the decay calculators. A derived class names the options
 * it edits through RadiusOption and WidthCodeOption, and the handlers here write to them directly,
 * then call OptionsChanged to notify the main window and refresh the view. SetupWindow fills the
 * controls before it marks the dialog ready, and the handlers ignore events until then. Because
 * edits act at once, OK has nothing to store, while Cancel must undo them through RestoreOptions.
 */
#include "tools/dialogs/decay_calculator_dialog.h"

#include <QLabel>
#include <QPixmap>

#include "foundation/mass_source_text.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/shell_open.h"
#include "settings/program_ini.h"
#include "settings/setting_controls.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// The choose-nucleus mode whose table button picks on the chart in place.
constexpr int kPickInPlace = 1;
constexpr int kRadiusTextLimit = 15;

}  // namespace

TDecayCalculatorDlg::TDecayCalculatorDlg(QWidget* parent, Celement& nucleus, int resourceId)
    : TCNSDlg(parent, nucleus, nullptr, kPickInPlace, nullptr, true, resourceId) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}, {kIdHelp, 18595}, {kCalculatorPlotButton, 18591}});
  ShowBarrierPictures();
  // Asks for the control because RadiusOption() cannot be used here: a virtual call in this
  // constructor reaches the base version, which returns null.
  if (FindControlById(*this, kRadiusEdit) != nullptr) {
    SetNumberField(kRadiusEdit, "Radius parameter r0", kRadiusParameterRange);
    SetTextLimit(kRadiusEdit, kRadiusTextLimit);
    OnChange(kRadiusEdit, [this] { RadiusTyped(); });
  }
  // Bound in every calculator; where there is no width-code option, WidthCodeChosen returns
  // without doing anything.
  for (int code = 0; code < kWidthCodeCount; ++code) OnCommand(kWidthCodeFirst + code, [this] { WidthCodeChosen(); });
  OnCommand(kWidthCodesAboutButton, [this] { OpenWidthCodesAbout(); });
}

void TDecayCalculatorDlg::ShowBarrierPictures() {
  const QPixmap bound = QPixmap::fromImage(ReadResourceImage(":/images/pictures/barrier_bound.svg", {64, 48}));
  const QPixmap unbound = QPixmap::fromImage(ReadResourceImage(":/images/pictures/barrier_unbound.svg", {64, 48}));
  for (int id : {kBoundPicture, kTwoProtonBoundPicture, kUnboundPicture, kTwoProtonUnboundPicture})
    if (auto* picture = qobject_cast<QLabel*>(FindControlById(*this, id)))
      picture->setPixmap(id == kBoundPicture || id == kTwoProtonBoundPicture ? bound : unbound);
}

void TDecayCalculatorDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  SetChecked(kCalculatorMakeDefault, false);
  SetText(kMassSourceText, MassSourceText());
  if (RadiusOption() != nullptr) ShowRadius();
  if (const int* code = WidthCodeOption()) {
    SetChecked(kWidthCodeFirst, *code == 0);
    SetChecked(kWidthCodeFirst + 1, *code == 1);
  }
  // Must stay before SetReady, so that the derived controls are filled before handlers and Refresh
  // may act.
  FillControls();
  SetReady(true);
  FinishSetup();
}

// Touches only the ids listed in the view; other controls keep their text and visibility from the
// previous view.
void TDecayCalculatorDlg::ShowView(const DecayCalculatorView& view) {
  for (const auto& [id, text] : view.texts) SetText(id, text);
  for (const auto& [id, shown] : view.shown) ShowControl(id, shown);
}

// The result is an offset, not an id: with first 7361 and 7363 checked it is 2.
int TDecayCalculatorDlg::CheckedRadio(int first, int count) const {
  for (int i = 0; i < count; ++i)
    if (IsChecked(first + i)) return i;
  return -1;
}

void TDecayCalculatorDlg::ShowRadius() {
  std::string text = Format("%.4f", *RadiusOption());
  TrimNumberText(text);
  auto quiet = SuspendNotifications();
  SetText(kRadiusEdit, text);
}

// A radius that is not above 0 is not taken while typing.
void TDecayCalculatorDlg::RadiusTyped() {
  const std::optional<double> typed = FieldNumber(kRadiusEdit);
  if (!IsReady() || RadiusOption() == nullptr || !typed) return;
  *RadiusOption() = *typed;
  OptionsChanged();
}

void TDecayCalculatorDlg::WidthCodeChosen() {
  if (!IsReady() || WidthCodeOption() == nullptr) return;
  *WidthCodeOption() = IsChecked(kWidthCodeFirst) ? 0 : 1;
  OptionsChanged();
}

// Leaves the edited options in place. The window closes with kIdCancel even here, so the caller
// does not see an accepted nucleus choice.
void TDecayCalculatorDlg::CmOk() {
  if (IsChecked(kCalculatorMakeDefault)) WriteProgramIni();
  CloseWindow(kIdCancel);
}

void TDecayCalculatorDlg::CmCancel() {
  // Restoring comes first, so that the main window judges its results against the options put
  // back.
  RestoreOptions();
  Send(gMainWindowTarget, kCmClearCalculations);
  TCNSDlg::CmCancel();
}

void TDecayCalculatorDlg::OptionsChanged() {
  Send(gMainWindowTarget, kCmClearCalculations);
  Refresh();
}

void TDecayCalculatorDlg::CmHelp() { OpenHelpContext(ResourceId()); }

void TDecayCalculatorDlg::OpenWidthCodesAbout() {
  Dialog about(this, kWidthCodesAboutDialog);
  SetButtonGlyphs(about, {{kIdOk, 18593}});
  about.Execute();
}

}  // namespace zefa::ui
