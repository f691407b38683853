/*
 * Edits the identification settings of a plot in two nested dialogs. TIdentDlg works on copy_ and
 * writes it to the caller's settings only on OK. For one label style at a time it opens
 * TIdentOptionDlg, which on OK writes straight into the style it was given; as that style lies in
 * copy_, cancelling the outer dialog also drops styles accepted in the inner one. In both,
 * SetupWindow turns stored numbers into ticks and selections and CmOk turns them back, so the two
 * must be changed together.
 */
#include "app/identification_dialogs.h"

#include "editors/design_matrices/colour_control.h"
#include "foundation/text_format.h"
#include "platform/ui/system_dialogs.h"
#include "settings/program_ini.h"
#include "settings/setting_controls.h"

namespace zefa::ui {

namespace {

constexpr int kShowUnitBox = 15311;
constexpr int kAllInSecondsRadio = 15321;  // + half-life unit mode
constexpr int kSecRadio = 15326;           // + second symbol
constexpr int kLabelsButton = 15312;
constexpr int kValuesButton = 15313;
constexpr int kLabelsText = 15314;
constexpr int kValuesText = 15315;
constexpr int kProjectileLinesBox = 15350;
constexpr int kCellBordersBox = 15351;
constexpr int kIdentGridsBox = 15352;
constexpr int kBorderSwatch = 15353;
constexpr int kIdentDefaultBox = 10519;

constexpr int kShowModeRadio = 15301;    // + show mode
// The same number as kAllInSecondsRadio, without a clash because the two radios belong to
// different dialogs.
constexpr int kColourModeRadio = 15321;  // + colour mode
constexpr int kItalicBox = 15330;
constexpr int kBoldBox = 15331;
constexpr int kUnderlineBox = 15332;
constexpr int kHeightList = 15340;
constexpr int kWidthList = 15341;
constexpr int kShiftList = 15342;

constexpr const char* kShowModeNames[] = {"Always", "If good seen", "Never"};
constexpr const char* kColourModeNames[] = {"Black Color", "White Color", "Black+Shading",
                                            "White+Shading", "Palette",     "B/W+Shading"};

const char* IdentYesNo(int flag) { return flag ? "Yes" : "no"; }

template <std::size_t N>
const char* NameOf(const char* const (&names)[N], int index) {
  // An index outside the table gives an empty name, so a bad stored mode leaves its line in the
  // description blank.
  return index >= 0 && index < static_cast<int>(N) ? names[index] : "";
}

// The index of the first ticked radio of the row; fallback when none is ticked.
int FirstTicked(const Dialog& dialog, int firstId, int count, int fallback) {
  // The radios of a row must have consecutive ids, because the offset from the first id is the
  // stored value: with firstId 15301, a tick on 15303 returns 2.
  for (int i = 0; i < count; ++i)
    if (dialog.IsChecked(firstId + i)) return i;
  return fallback;
}

}  // namespace

std::string LabelStyleDescription(const PlotLabelStyle& style) {
  // "%+d" writes the sign of positive numbers and of zero too, so 2 shows as +2 and 0 as +0,
  // marking them as changes and not sizes.
  return Format(
      "Height   : %+d\nWidth    : %+d\nItalic      : %s\nBold      : %s\nULine    : %s\nShow     : %s\n"
      "Color     : %s\nVertShift : %+d\n",
      style.height, style.width, IdentYesNo(style.italic), IdentYesNo(style.bold), IdentYesNo(style.underline),
      NameOf(kShowModeNames, style.show), NameOf(kColourModeNames, style.colour), style.vshift);
}

// --- TIdentDlg -----------------------------------------------------------------

TIdentDlg::TIdentDlg(QWidget* parent, PlotIdentSettings& settings, int resourceId)
    : Dialog(parent, resourceId), settings_(settings), copy_(settings), swatch_(Control<TColorControl>(kBorderSwatch)) {
  OnCommand(kLabelsButton, [this] { EditStyle(copy_.labels, "Option: Identification"); });
  OnCommand(kValuesButton, [this] { EditStyle(copy_.values, "Option: Vaues"); });
  OnCommand(kCellBordersBox, [this] { CellBordersClicked(); });
  // The swatch is null when the dialog has no such control, so its uses are guarded.
  if (swatch_ != nullptr)
    connect(swatch_, &TColorControl::Notified, this, [this](int notification) {
      if (notification == kColourControlClicked) ChooseBorderColour();
    });
}

void TIdentDlg::SetupWindow() {
  SetChecked(kShowUnitBox, copy_.showUnit != 0);
  // Any nonzero style ticks the second radio. A stored 3 therefore comes back from CmOk as 1.
  SetChecked(kAllInSecondsRadio + (copy_.halfLifeStyle != 0 ? 1 : 0));
  SetChecked(kSecRadio + (copy_.secondStyle != 0 ? 1 : 0));
  SetChecked(kIdentGridsBox, copy_.grids != 0);
  SetChecked(kCellBordersBox, copy_.cellBorders != 0);
  SetChecked(kProjectileLinesBox, copy_.projectileLines != 0);
  if (swatch_) swatch_->SetColour(copy_.borderColour);
  ShowDescriptions();
  // Must come after the box is ticked above, because it reads the box back into copy_.cellBorders;
  // run earlier, it would take the state of a box not yet set. It also gives the swatch its first
  // visibility.
  CellBordersClicked();
}

void TIdentDlg::ShowDescriptions() {
  SetText(kLabelsText, LabelStyleDescription(copy_.labels));
  SetText(kValuesText, LabelStyleDescription(copy_.values));
}

void TIdentDlg::EditStyle(PlotLabelStyle& style, const char* caption) {
  // The inner dialog changes the style only in its own CmOk, so after a Cancel the descriptions
  // still hold.
  if (TIdentOptionDlg(this, style, caption).Execute() == kIdOk) ShowDescriptions();
}

void TIdentDlg::CellBordersClicked() {
  // Stored at each click because the swatch follows it at once; this is why CmOk does not read
  // this box again.
  copy_.cellBorders = IsChecked(kCellBordersBox) ? 1 : 0;
  ShowControl(kBorderSwatch, copy_.cellBorders != 0);
}

void TIdentDlg::ChooseBorderColour() {
  const std::optional<Colour> colour = ChooseColour(Rgb(0, 0, 0));
  if (!colour) return;
  copy_.borderColour = *colour;
  if (swatch_) swatch_->SetColour(*colour);
}

void TIdentDlg::CmOk() {
  copy_.showUnit = IsChecked(kShowUnitBox) ? 1 : 0;
  copy_.halfLifeStyle = IsChecked(kAllInSecondsRadio) ? 0 : 1;
  copy_.secondStyle = IsChecked(kSecRadio) ? 0 : 1;
  copy_.grids = IsChecked(kIdentGridsBox) ? 1 : 0;
  copy_.projectileLines = IsChecked(kProjectileLinesBox) ? 1 : 0;
  settings_ = copy_;
  // The default box extends the same OK to the global chart settings and the program's ini file.
  // Unticked, the change stays with the caller's settings.
  if (IsChecked(kIdentDefaultBox)) {
    gChartIdentSettings = copy_;
    WriteProgramIni();
  }
  CloseWindow(kIdOk);
}

// --- TIdentOptionDlg -------------------------------------------------------------

TIdentOptionDlg::TIdentOptionDlg(QWidget* parent, PlotLabelStyle& style, const std::string& caption, int resourceId)
    : Dialog(parent, resourceId), style_(style) {
  SetCaption(caption);
}

void TIdentOptionDlg::SetupWindow() {
  SetChecked(kItalicBox, style_.italic != 0);
  SetChecked(kBoldBox, style_.bold != 0);
  SetChecked(kUnderlineBox, style_.underline != 0);
  // A value out of range ticks no radio. FirstTicked then falls back to the stored value on OK, so
  // it is kept until the user picks a mode.
  if (style_.show >= 0 && style_.show < kLabelShowModeCount) SetChecked(kShowModeRadio + style_.show);
  if (style_.colour >= 0 && style_.colour < kLabelEffectCount) SetChecked(kColourModeRadio + style_.colour);
  std::vector<std::string> changes;
  for (int i = 0; i < kLabelChangeCount; ++i) changes.push_back(Format("%+1d", kLowestLabelChange + i));
  for (const auto& [id, value] : {std::pair{kWidthList, style_.width}, std::pair{kHeightList, style_.height},
                                  std::pair{kShiftList, style_.vshift}}) {
    FillList(id, changes);
    // Entry i of a list stands for kLowestLabelChange + i, so the value is shifted here and
    // shifted back in CmOk. Were the lowest change -3, a width of 1 would select entry 4, and OK
    // would compute 4 - 3 = 1.
    SelectIndex(id, value - kLowestLabelChange);
  }
}

void TIdentOptionDlg::CmOk() {
  // These assignments go directly into the caller's style, so they belong here and not in the
  // click handlers, where a Cancel could no longer undo them.
  style_.show = FirstTicked(*this, kShowModeRadio, kLabelShowModeCount, style_.show);
  style_.colour = FirstTicked(*this, kColourModeRadio, kLabelEffectCount, style_.colour);
  style_.italic = IsChecked(kItalicBox) ? 1 : 0;
  style_.bold = IsChecked(kBoldBox) ? 1 : 0;
  style_.underline = IsChecked(kUnderlineBox) ? 1 : 0;
  style_.width = SelectedIndex(kWidthList) + kLowestLabelChange;
  style_.height = SelectedIndex(kHeightList) + kLowestLabelChange;
  style_.vshift = SelectedIndex(kShiftList) + kLowestLabelChange;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
