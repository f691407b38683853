/*
 * Edits the caller's chart-background flag and the program-wide background colour on working
 * copies. SetupWindow fills the check box and colour_, a click on the swatch changes colour_
 * alone, and CmOk writes both back.
 */
#include "app/chart_background_dialog.h"

#include "editors/design_matrices/colour_control.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/system_dialogs.h"
#include "settings/chart_display_settings.h"

namespace zefa::ui {

namespace {
constexpr int kBackgroundSwatch = 11350;
constexpr int kUseChartBackgroundBox = 11351;
}  // namespace

TTableOfNuclidesOptDlg::TTableOfNuclidesOptDlg(QWidget* parent, int& background, int resourceId)
    : Dialog(parent, resourceId), background_(background), swatch_(Control<TColorControl>(kBackgroundSwatch)) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  if (swatch_ != nullptr)
    connect(swatch_, &TColorControl::Notified, this, [this](int notification) {
      if (notification == kColourControlClicked && IsReady()) ChooseBackgroundColour();
    });
}

void TTableOfNuclidesOptDlg::SetupWindow() {
  SetChecked(kUseChartBackgroundBox, background_ != 0);
  colour_ = gChartBackgroundColour;
  if (swatch_) swatch_->SetColour(colour_);
}

void TTableOfNuclidesOptDlg::ChooseBackgroundColour() {
  const std::optional<Colour> colour = ChooseColour(Rgb(0, 0, 0));
  // A dismissed colour picker yields no value, so colour_ and the swatch keep the previous choice.
  if (!colour) return;
  colour_ = *colour;
  if (swatch_) swatch_->SetColour(colour_);
}

void TTableOfNuclidesOptDlg::CmOk() {
  // The flag is normalised: a background_ of 5 shows as checked and comes back from OK as 1.
  background_ = IsChecked(kUseChartBackgroundBox) ? 1 : 0;
  gChartBackgroundColour = colour_;
  Dialog::CmOk();
}

}  // namespace zefa::ui
