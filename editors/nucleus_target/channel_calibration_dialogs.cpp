/*
 * Keeps a linear calibration in two forms, channels to values and values to channels, and lets the
 * user type one while the other is recomputed. A valid edit of the input row goes through ReadRow
 * into a working copy, whose setters derive the opposite row for display. The points dialog works
 * on that same copy and turns two pairs of channel and value into a slope and an offset, after
 * which the main dialog redraws itself.
 */
#include "editors/nucleus_target/channel_calibration_dialogs.h"

#include <cmath>
#include <optional>
#include <utility>

#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

namespace {

constexpr int kCalibrationCellLength = 16;
// Points closer than this in channel or in value are treated as coinciding.
constexpr double kSmallestPointDistance = 1e-20;

void PrepareCalibrationCells(Dialog& dialog, std::initializer_list<std::pair<int, const char*>> cells) {
  for (const auto& [id, name] : cells) {
    dialog.SetNumberField(id, name, kAnyNumber);
    dialog.SetTextLimit(id, kCalibrationCellLength);
  }
}

// OK checks the cells before it reads them.
double CellNumber(const Dialog& dialog, int id) { return dialog.FieldNumber(id).value_or(0); }

}  // namespace

TChannelCalibrationDlg::TChannelCalibrationDlg(QWidget* parent, Calibration& calibration, const std::string& quantity,
                                               int resourceId)
    : Dialog(parent, resourceId), working_(calibration), calibration_(calibration) {
  SetCaption(Format("%s calibration: Channels <-> Physical values)", quantity.c_str()));
  PrepareCalibrationCells(*this, {{kCalibrationAch, "A (channels)"},
                                  {kCalibrationBch, "B (channels)"},
                                  {kCalibrationAv, "A (values)"},
                                  {kCalibrationBv, "B (values)"}});
  SetTextLimit(kCalibrationQuantity, static_cast<int>(kMaxCalibrationQuantityLength));
  SetBackgroundColour(Rgb(200, 200, 255));
  SetStaticTextColour(Rgb(100, 0, 0));
  OnChange(kCalibrationAch, [this] { ReadRow(1); });
  OnChange(kCalibrationBch, [this] { ReadRow(1); });
  OnChange(kCalibrationAv, [this] { ReadRow(0); });
  OnChange(kCalibrationBv, [this] { ReadRow(0); });
  OnChange(kCalibrationQuantity, [this] {
    working_.quantity = Text(kCalibrationQuantity);
    SetText(kCalibrationQuantityLabel, working_.quantity);
  });
  OnCommand(kCalibrationChannelRow, [this] { SetMode(1); });
  OnCommand(kCalibrationValueRow, [this] { SetMode(0); });
  OnCommand(kCalibrationInputPoints, [this] { InputPoints(); });
}

void TChannelCalibrationDlg::SetupWindow() {
  ShowCalibration();
  SetChecked(kCalibrationChannelRow, working_.inputMode == 1);
  SetChecked(kCalibrationValueRow, working_.inputMode == 0);
  SetMode(working_.inputMode);
}

void TChannelCalibrationDlg::ShowCalibration() {
  // Without this pause the writes would trigger ReadRow, which would store the rounded text back:
  // a coefficient of 0.123456 is shown as 0.1235 and would then be kept as 0.1235.
  auto quiet = SuspendNotifications();
  SetText(kCalibrationAch, TidyNumber("%.4g", working_.Ach));
  SetText(kCalibrationBch, TidyNumber("%.4g", working_.Bch));
  SetText(kCalibrationAv, TidyNumber("%.4g", working_.Av));
  SetText(kCalibrationBv, TidyNumber("%.4g", working_.Bv));
  SetText(kCalibrationQuantity, working_.quantity);
  SetText(kCalibrationQuantityLabel, working_.quantity);
}

// The row the user gives is editable, the other follows it.
void TChannelCalibrationDlg::SetMode(int mode) {
  working_.inputMode = mode;
  // The quantity name is locked together with the value row, so it can be edited in mode 0 alone.
  for (int id : {kCalibrationAv, kCalibrationBv, kCalibrationQuantity}) SetReadOnly(id, mode == 1);
  for (int id : {kCalibrationAch, kCalibrationBch}) SetReadOnly(id, mode == 0);
}

void TChannelCalibrationDlg::ReadRow(int mode) {
  // Changes in the derived row are ignored; the given row is the source of the coefficients.
  if (working_.inputMode != mode) return;
  auto quiet = SuspendNotifications();
  const std::optional<double> a = FieldNumber(mode == 1 ? kCalibrationAch : kCalibrationAv);
  const std::optional<double> b = FieldNumber(mode == 1 ? kCalibrationBch : kCalibrationBv);
  if (!a || !b) {
    // While a cell of the given row holds no number, the derived row shows dashes and working_
    // keeps its last coefficients.
    SetText(mode == 1 ? kCalibrationAv : kCalibrationAch, "-");
    SetText(mode == 1 ? kCalibrationBv : kCalibrationBch, "-");
    return;
  }
  if (mode == 1) {
    working_.SetChannelInput(*a, *b);
    SetText(kCalibrationAv, TidyNumber("%.4g", working_.Av));
    SetText(kCalibrationBv, TidyNumber("%.4g", working_.Bv));
  } else {
    working_.SetValueInput(*a, *b);
    SetText(kCalibrationAch, TidyNumber("%.4g", working_.Ach));
    SetText(kCalibrationBch, TidyNumber("%.4g", working_.Bch));
  }
}

void TChannelCalibrationDlg::InputPoints() {
  // The points dialog writes straight into working_ on its OK, so cancelling it leaves this dialog
  // as it was.
  if (TInputDataDlg(this, working_).Execute() != kIdOk) return;
  ShowCalibration();
  // The points are stored as a channel row, so that row becomes the checked one.
  SetChecked(kCalibrationChannelRow, true);
  SetChecked(kCalibrationValueRow, false);
  SetMode(working_.inputMode);
}

void TChannelCalibrationDlg::CmOk() {
  calibration_ = working_;
  CloseWindow(kIdOk);
}

TInputDataDlg::TInputDataDlg(QWidget* parent, Calibration& calibration, int resourceId)
    : Dialog(parent, resourceId), calibration_(calibration) {
  PrepareCalibrationCells(*this, {{kCalibrationValue1, "Value 1"},
                                  {kCalibrationValue2, "Value 2"},
                                  {kCalibrationChannel1, "Channel 1"},
                                  {kCalibrationChannel2, "Channel 2"}});
}

void TInputDataDlg::SetupWindow() {
  SetText(kCalibrationPointsQuantity, calibration_.quantity);
  // The default points (0, 0) and (1, 1) give slope 1 and offset 0 if accepted unchanged.
  SetText(kCalibrationValue1, "0");
  SetText(kCalibrationChannel1, "0");
  SetText(kCalibrationValue2, "1");
  SetText(kCalibrationChannel2, "1");
}

void TInputDataDlg::CmOk() {
  const double v1 = CellNumber(*this, kCalibrationValue1), v2 = CellNumber(*this, kCalibrationValue2);
  const double ch1 = CellNumber(*this, kCalibrationChannel1), ch2 = CellNumber(*this, kCalibrationChannel2);
  // Equal channels would divide by zero below, and equal values would give slope 0, which has no
  // inverse for the value row.
  if (std::fabs(v2 - v1) < kSmallestPointDistance || std::fabs(ch2 - ch1) < kSmallestPointDistance) {
    User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
    return;
  }
  const double slope = (v2 - v1) / (ch2 - ch1);
  // The offset makes the line pass through point 2: channels 100 and 300 with values 5 and 25 give
  // slope 0.1 and offset 25 - 300 * 0.1 = -5.
  calibration_.SetChannelInput(slope, v2 - ch2 * slope);
  CloseWindow(kIdOk);
}

void RegisterChannelCalibrationDialog() {
  RegisterCalibrationDialog(kChannelCalibrationDialog,
                            [](QWidget* parent, Calibration& calibration, const std::string& quantity) {
                              // The dialog's result code is passed on, so whoever opened it can
                              // tell OK from Cancel.
                              return TChannelCalibrationDlg(parent, calibration, quantity).Execute();
                            });
}

}  // namespace zefa::ui
