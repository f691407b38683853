/*
 * Lets the user choose a drift block's effective-length mode and convert a quadrupole field to a
 * current and back. Each dialog edits its own copies and writes them out in CmOk: mode and
 * coefficient to the block, the field to the caller's variable. The change handlers return until
 * SetupWindow has called SetReady(true), so what they depend on is set up before that call.
 */
#include "editors/blocks/multipole_field_dialogs.h"

#include <optional>

#include "beamline/drift_block.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr const char* kEffectiveLengthTopic = "help/block_dialogs.html#effective-length";
constexpr int kRowRadios[] = {kCalibrFieldRadio, kCalibrCurrentRadio};
constexpr int kRowCells[] = {kCalibrFieldCell, kCalibrCurrentCell};

}  // namespace

TQuadEffLen::TQuadEffLen(QWidget* parent, BLOCK_Drift& drift, int resourceId)
    : Dialog(parent, resourceId), drift_(drift) {
  SetTextLimit(kLeffCoefficientCell, 30);
  SetNumberField(kLeffCoefficientCell, "Coefficient", kAnyNumber);
  for (int mode = 0; mode < 4; ++mode) OnCommand(kLeffModeFirst + mode, [this] { ModeChanged(); });
}

void TQuadEffLen::SetupWindow() {
  mode_ = drift_.EffectiveLengthMode();
  SetText(kLeffCoefficientCell, TidyNumber("%.4f", drift_.EffectiveLengthCoefficient()));
  SetChecked(kLeffModeFirst + mode_);
  EnableControl(kLeffModeFirst + int{kFileLength}, false);
  SetReady(true);
  ModeChanged();
}

void TQuadEffLen::ModeChanged() {
  if (!IsReady()) return;
  for (int mode = 0; mode < 4; ++mode)
    if (IsChecked(kLeffModeFirst + mode)) {
      mode_ = mode;
      break;
    }
  SetReadOnly(kLeffCoefficientCell, mode_ != kCalculatedLength);
}

void TQuadEffLen::CmOk() {
  // In the other modes the cell is read-only and holds a four-decimal copy, so the block's
  // coefficient is left as it was.
  if (mode_ == kCalculatedLength) drift_.SetEffectiveLengthCoefficient(CellDouble(Text(kLeffCoefficientCell)));
  drift_.SetEffectiveLengthMode(mode_);
  CloseWindow(kIdOk);
}

void TQuadEffLen::CmHelp() { OpenHelpDocument(kEffectiveLengthTopic); }

// result_ refers to the caller's variable, which must outlive the dialog; field_ is the working
// copy that typing changes.
TQuadCalibr::TQuadCalibr(QWidget* parent, BLOCK_Drift& drift, double& field, int resourceId)
    : Dialog(parent, resourceId), drift_(drift), result_(field), field_(field) {
  SetCaption(Format("%s : quadrupole filed calibration", drift.GetLabel().c_str()));
  for (int row = 0; row < 2; ++row) {
    SetTextLimit(kRowCells[row], 80);
    SetNumberField(kRowCells[row], row == 0 ? "Field" : "Current", row == 0 ? kMultipoleFieldRange : kAnyNumber);
    OnChange(kRowCells[row], [this, row] { CellChanged(row); });
    OnCommand(kRowRadios[row], [this] { SelectionChanged(); });
  }
  OnCommand(kCalibrFileButton, [this] { OpenCalibrationFile(); });
}

void TQuadCalibr::LoadTable() {
  table_.Load(drift_, true);
  // Below state 2 there is no conversion: the current's controls are disabled or hidden here, and
  // CellChanged leaves out the current by the same test.
  const bool loaded = table_.State() >= 2;
  EnableControl(kCalibrCurrentRadio, loaded);
  EnableControl(kCalibrCurrentUnit, loaded);
  ShowControl(kCalibrCurrentCell, loaded);
}

void TQuadCalibr::SelectRow(int row) {
  auto quiet = SuspendNotifications();
  for (int r = 0; r < 2; ++r) SetChecked(kRowRadios[r], r == row);
}

void TQuadCalibr::SetupWindow() {
  LoadTable();
  SelectRow(0);
  SetReady(true);
  SelectionChanged();
  // Written last, when the dialog is ready, so that the change runs CellChanged(0) and fills in
  // the current too.
  SetText(kCalibrFieldCell, TidyNumber("%.4f", field_));
}

void TQuadCalibr::SelectionChanged() {
  if (!IsReady()) return;
  selected_ = IsChecked(kCalibrCurrentRadio) ? 1 : 0;
  for (int row = 0; row < 2; ++row) SetReadOnly(kRowCells[row], row != selected_);
  if (QWidget* cell = Control<QWidget>(kRowCells[selected_])) cell->setFocus();
}

void TQuadCalibr::CellChanged(int row) {
  if (!IsReady()) return;
  const std::optional<double> value = FieldNumber(kRowCells[row]);
  if (!value) return;
  (row == 0 ? field_ : current_) = *value;
  // Only the partner of the selected row is rewritten: with the current selected, field_ is
  // interpolated from current_; with the field selected, the reverse. Without the suspension the
  // partner's new text would call CellChanged again with a rounded value.
  auto quiet = SuspendNotifications();
  if (selected_ == 1) field_ = table_.Interpolate(kCalibrationCurrent, kCalibrationField, current_);
  if (selected_ != 0) SetText(kCalibrFieldCell, TidyNumber("%.5f", field_));
  if (selected_ != 1 && table_.State() >= 2) {
    current_ = table_.Interpolate(kCalibrationField, kCalibrationCurrent, field_);
    SetText(kCalibrCurrentCell, TidyNumber("%.3f", current_));
  }
}

void TQuadCalibr::OpenCalibrationFile() {
  if (RunRegisteredBlockDialog(kCalibrationDialog, this, drift_) != kIdOk) return;
  // Row 0 is selected before the recalculation, so a new table keeps the field and changes the
  // current.
  LoadTable();
  SelectRow(0);
  SelectionChanged();
  CellChanged(0);
}

void TQuadCalibr::CmOk() {
  result_ = field_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
