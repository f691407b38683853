/*
 * Converts a focal-plane position between metres and detector channels. The radio buttons choose
 * which of the two is typed, and UpdateView derives the other. Calibration edits go straight into
 * the global gMsp144Settings, so the conversion follows them while the dialog is open; the copy
 * taken in the constructor lets Cancel put them back. OK returns the position in metres.
 */
#include "tools/dialogs/focal_detector_dialog.h"

#include <optional>

#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "tools/setup/msp144_spectrometer.h"

namespace zefa::ui {

namespace {
constexpr int kFocalDetectorEdits[] = {kFocalDetectorMetres, kFocalDetectorChannels, kFocalDetectorA,
                                       kFocalDetectorB,      kFocalDetectorX1,       kFocalDetectorX2};
}  // namespace

TMSP_det_Dlg::TMSP_det_Dlg(QWidget* parent, double& x)
    : Dialog(parent, kFocalDetectorDialog),
      saved_(gMsp144Settings),
      caller_(x),
      xMetres_(x),
      xChannels_(MSP144MetreToChannel(x)) {
  SetNumberField(kFocalDetectorMetres, "X metres", InUnit(kAnyNumber, "m"));
  SetNumberField(kFocalDetectorChannels, "X channels", kAnyNumber);
  SetNumberField(kFocalDetectorA, "A", InUnit(kNonNegativeRange, "m"));
  SetNumberField(kFocalDetectorB, "B", InUnit(kNonNegativeRange, "m"));
  SetNumberField(kFocalDetectorX1, "X1", kNonNegativeRange);
  SetNumberField(kFocalDetectorX2, "X2", kNonNegativeRange);
  for (int id : kFocalDetectorEdits) SetTextLimit(id, 14);
  OnCommand(kFocalDetectorMetresRadio, [this] { EvModeChange(); });
  OnCommand(kFocalDetectorChannelsRadio, [this] { EvModeChange(); });
  OnChange(kFocalDetectorMetres, [this] { EvPositionChange(0); });
  OnChange(kFocalDetectorChannels, [this] { EvPositionChange(1); });
  // This loop relies on the ids of A, B, X1 and X2 being consecutive.
  for (int id = kFocalDetectorA; id <= kFocalDetectorX2; ++id) OnChange(id, [this] { EvCalibrationChange(); });
  SetBackgroundColour(Rgb(205, 205, 250));
  SetStaticTextColour(Rgb(80, 0, 0));
}

void TMSP_det_Dlg::SetupWindow() {
  const Msp144Settings& s = gMsp144Settings;
  SetText(kFocalDetectorA, Format("%.3f", s.detA));
  SetText(kFocalDetectorB, Format("%.3f", s.detB));
  SetText(kFocalDetectorX1, Format("%.3f", s.detX1));
  SetText(kFocalDetectorX2, Format("%.3f", s.detX2));
  SetText(kFocalDetectorMetres, Format("%.3f", xMetres_));
  SetText(kFocalDetectorChannels, Format("%.1f", xChannels_));
  SetChecked(kFocalDetectorMetresRadio);
  EvModeChange();
}

// Mode 0 types metres and mode 1 types channels; the derived field is made read-only. The position
// itself is kept when the mode changes.
void TMSP_det_Dlg::EvModeChange() {
  mode_ = IsChecked(kFocalDetectorMetresRadio) ? 0 : 1;
  SetReadOnly(kFocalDetectorMetres, mode_ == 1);
  SetReadOnly(kFocalDetectorChannels, mode_ == 0);
  UpdateView();
}

void TMSP_det_Dlg::EvPositionChange(int mode) {
  // Only the typed field may set the position; a change reported for the derived field is ignored.
  if (mode != mode_) return;
  const std::optional<double> typed = FieldNumber(mode_ == 0 ? kFocalDetectorMetres : kFocalDetectorChannels);
  if (!typed) {
    ShowRefused();
    return;
  }
  (mode_ == 0 ? xMetres_ : xChannels_) = *typed;
  UpdateView();
}

void TMSP_det_Dlg::EvCalibrationChange() {
  const std::optional<double> x1 = FieldNumber(kFocalDetectorX1);
  const std::optional<double> x2 = FieldNumber(kFocalDetectorX2);
  const std::optional<double> a = FieldNumber(kFocalDetectorA);
  const std::optional<double> b = FieldNumber(kFocalDetectorB);
  // The four constants are stored only when all of them are readable, so the global calibration
  // never takes part of an edit. Until then the previous set stays in force.
  if (!x1 || !x2 || !a || !b) {
    ShowRefused();
    return;
  }
  Msp144Settings& s = gMsp144Settings;
  s.detX1 = *x1;
  s.detX2 = *x2;
  s.detA = *a;
  s.detB = *b;
  UpdateView();
}

void TMSP_det_Dlg::ShowRefused() {
  // Notifications stay suspended until the function returns, so the dash is not taken for input.
  // Only the derived field gets it, leaving the user's typing as it is.
  auto quiet = SuspendNotifications();
  SetText(mode_ == 0 ? kFocalDetectorChannels : kFocalDetectorMetres, "-");
}

// Writes only the derived field, since rewriting the typed one would disturb the text being
// entered. Notifications are suspended for the same reason as in ShowRefused.
void TMSP_det_Dlg::UpdateView() {
  auto quiet = SuspendNotifications();
  if (mode_ == 0) {
    xChannels_ = MSP144MetreToChannel(xMetres_);
    SetText(kFocalDetectorChannels, TidyNumber("%.1f", xChannels_));
  } else {
    xMetres_ = MSP144ChannelToMetre(xChannels_);
    SetText(kFocalDetectorMetres, TidyNumber("%.3f", xMetres_));
  }
  // The range test takes metres, so it must follow the branch above, which brings xMetres_ up to
  // date in channel mode.
  ShowControl(kFocalDetectorOutOfRange, MSP144OutOfRange(xMetres_));
}

void TMSP_det_Dlg::CmOk() {
  // UpdateView keeps xMetres_ current in both modes, so the caller gets metres even when channels
  // were typed.
  caller_ = xMetres_;
  CloseWindow(kIdOk);
}

// Restores only the four constants this dialog edits, leaving the other fields of the global
// settings alone, and does so before the base class handles the cancel.
void TMSP_det_Dlg::CmCancel() {
  Msp144Settings& s = gMsp144Settings;
  s.detX1 = saved_.detX1;
  s.detX2 = saved_.detX2;
  s.detA = saved_.detA;
  s.detB = saved_.detB;
  Dialog::CmCancel();
}

}  // namespace zefa::ui
