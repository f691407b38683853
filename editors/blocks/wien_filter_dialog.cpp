/*
 * Lets the user edit a Wien filter block, writing each accepted value straight into the block and
 * refreshing the derived fields after it. Change handlers read a cell, pass the number to the
 * filter and mostly end in UpdateMatrixControls, which recomputes the dispersion, the Brho field
 * and the lengths. Since the block changes while the dialog is open, SetupWindow saves its values
 * and matrices first and CmCancel writes them back. Notifications are suspended wherever the
 * dialog fills editable cells itself, so that rounded text is not read back as input.
 */
#include "editors/blocks/wien_filter_dialog.h"

#include <QLineEdit>
#include <optional>

#include "beamline/line_calculations.h"
#include "beamline/wien_filter_block.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/field_ranges.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "views/block_panel_texts.h"

namespace zefa::ui {

namespace {

constexpr const char* kWienFilterHelpTopic = "help/wien_filter.html";
constexpr const char* kClassicalTopic = "help/wien_filter.html#classical";
// Columns of the calibration table, passed to CalibrationLookup as source column, then target
// column, then the value.
constexpr int kCurrentColumn = 0;
constexpr int kFieldReadColumn = 1;
constexpr int kFieldSetColumn = 2;

// The constant-parameter radio of each keep mode (0 electric, 1 magnetic, 2 dispersion).
constexpr int kKeepRadios[] = {kKeepElectricRadio, kKeepMagneticRadio, kDispersionRadio};

}  // namespace

TWienDlg::TWienDlg(QWidget* parent, BLOCK_Wien& filter, int resourceId)
    : TDOB(parent, filter, kWienFamily, resourceId), filter_(filter) {
  // TunedValueChanged takes input only from row 0 and the selected row. With row 0 selected, no
  // magnetic row could be edited, so the selection falls back to row 1.
  if (selectedRow_ != 1 && selectedRow_ != 2) selectedRow_ = 1;
  SetNumberField(kTunedValueFirst, "Electric field", kWienFieldRange);
  SetNumberField(kDispersionCoefficientCell, "Dispersion coefficient", kAnyNumber);
  SetNumberField(kLengthRatioCell, "Length ratio", kNonNegativeRange);
  SetNumberField(kFilterLengthCell, "Filter length", kBlockLengthRange);
  OnChange(kDispersionCoefficientCell, [this] { ConstantsChanged(); });
  OnChange(kLengthRatioCell, [this] { ConstantsChanged(); });
  OnChange(kFilterLengthCell, [this] { FilterLengthChanged(); });
  for (int id : kKeepRadios) OnCommand(id, [this] { ConstantParameterChanged(); });
  for (int id : {kWienHorizontalRadio, kWienVerticalRadio}) OnCommand(id, [this] { PlaneChanged(); });
  for (int id : {kClockwiseRadio, kCounterclockwiseRadio}) OnCommand(id, [this] { DirectionChanged(); });
  OnCommand(kWienMatrixButton, [this] { CalculateMatrix(); });
  OnCommand(kClassicalHelpButton, [] { OpenHelpDocument(kClassicalTopic); });
  OnCommand(kMapCoefficientButton, [this] { DispersionFromMap(); });
}

void TWienDlg::SetupWindow() {
  // Must come before the base setup and any refresh, because updating the dispersion writes into
  // the matrices and the saved copy would no longer be the opening state.
  savedMatrices_.Save(filter_);
  TDOB::SetupWindow();
  {
    // Without this, filling the cells would run their change handlers and store the rounded text
    // in the filter.
    auto quiet = SuspendNotifications();
    savedElectric_ = filter_.ElectricField();
    savedMagnetic_ = filter_.MagneticField();
    savedCoefficient_ = filter_.DispersionCoefficient();
    savedRatio_ = filter_.LengthRatio();
    savedPlane_ = filter_.SelectionPlane();
    savedKeep_ = filter_.KeepMode();
    savedLength_ = filter_.GetLength(true);
    savedBending_ = filter_.Bending();
    ShowTunedValues();
    SetText(kDispersionCoefficientCell, TidyNumber("%.4e", filter_.DispersionCoefficient()));
    SetText(kLengthRatioCell, TidyNumber("%.4f", filter_.LengthRatio()));
    // The clamp keeps a keep mode outside 0 to 2 from indexing past the three radios; a mode of 5,
    // for example, checks the last one.
    SetChecked(kKeepRadios[std::clamp(filter_.KeepMode(), 0, 2)]);
    SetChecked(filter_.SelectionPlane() == 0 ? kWienHorizontalRadio : kWienVerticalRadio);
    SetChecked(filter_.Bending() == 0 ? kClockwiseRadio : kCounterclockwiseRadio);
  }
  SelectTunedParameter();
  {
    // The rows show the filter's own fields; reading them back would put the shown digits in.
    auto quiet = SuspendNotifications();
    ShowDependentRows(filter_.MagneticField(), 1);
  }
  UpdateMatrixControls();
  KeepOpeningState();
}

void TWienDlg::ShowTunedValues() {
  rows_[0].value = filter_.ElectricField();
  rows_[1].value = filter_.MagneticField();
  WriteRow(0, WienFieldText(rows_[0].value));
  WriteRow(1, WienFieldText(rows_[1].value));
}

// Fills the magnetic rows from the read field B, skipping the row the user is typing in and
// inactive rows. The array is indexed by row number; its first entry only fills the place of the
// electric row, which the loop never visits.
void TWienDlg::ShowDependentRows(double B, int typedRow) {
  const double values[] = {0, B, CalibrationLookup(kFieldReadColumn, kFieldSetColumn, B),
                           CalibrationLookup(kFieldReadColumn, kCurrentColumn, B)};
  for (int other = 1; other < 4; ++other) {
    if (other == typedRow || !rows_[other].active) continue;
    rows_[other].value = values[other];
    WriteRow(other, WienFieldText(values[other]));
  }
}

// The base selection decides which rows can be edited, so the electric cell and the first two step
// buttons are enabled again after it.
void TWienDlg::SelectTunedParameter() {
  TDOB::SelectTunedParameter();
  SetReadOnly(kTunedValueFirst, false);
  EnableControl(kStepButtonFirst, true);
  EnableControl(kStepButtonFirst + 1, true);
}

// Row 0 goes to the electric field. The other rows are first converted to the read field B, from
// which the remaining rows follow. Input from a row that is neither 0 nor the selected one is
// ignored.
void TWienDlg::TunedValueChanged(int row) {
  if (!IsReady() || valueError_ || (row != selectedRow_ && row != 0)) return;
  rows_[row].value = CellDouble(Text(kTunedValueFirst + row));
  if (row == 0) {
    // A field out of its range stays out of the filter: OK refuses it.
    if (const std::optional<double> field = FieldNumber(kTunedValueFirst)) filter_.SetElectricField(*field);
  } else {
    auto quiet = SuspendNotifications();
    const double value = rows_[row].value;
    double B = value;
    // Row 2 holds the set field and row 3 the coil current, so each is looked up back to the read
    // field; row 1 already is that field.
    if (row == 2) B = CalibrationLookup(kFieldSetColumn, kFieldReadColumn, value);
    if (row == 3) B = CalibrationLookup(kCurrentColumn, kFieldReadColumn, value);
    ShowDependentRows(B, row);
    // For a typed row 2 or 3, an active row 1 has just received its value from ShowDependentRows,
    // so this line has to follow that call.
    filter_.SetMagneticField(rows_[1].value);
  }
  UpdateMatrixControls();
}

void TWienDlg::UpdateMatrixControls() {
  TDOB::UpdateMatrixControls();
  SetText(kDispersionField, WienDispersionText(filter_.UpdateDispersion()));
  const double brho = filter_.MainField();
  // The value -777 marks a main field that could not be given, and is shown as asterisks instead
  // of a number.
  SetText(kWienBrhoField, brho == -777 ? std::string("****") : Format("%.4f", brho));
  SetText(kClassicalCoefficientField, TidyNumber("%.3e", filter_.EstimateDispersionCoefficient()));
  // With a matrix file linked, the coefficient can be taken from the map; without one, the matrix
  // can be calculated here. The buttons swap accordingly.
  const bool linked = !filter_.MatrixFileName().empty();
  ShowControl(kMapCoefficientButton, linked);
  ShowControl(kWienMatrixButton, !linked);
  ShowControl(kClassicalHelpButton, !linked);
  // In element mode a change of the filter length cell sets the block length. Unsuspended, this
  // refresh would turn a length of 1.2345 into 1.23.
  auto quiet = SuspendNotifications();
  SetText(kFilterLengthCell, TidyNumber("%.2f", filter_.GetLength(true) * filter_.EffectiveLengthFactor()));
  SetText(kBlockLengthField, TidyNumber("%.2f", filter_.GetLength(true)));
}

// Serves both the coefficient and the ratio cell. Each is read on its own, so an unacceptable
// entry in one leaves its old value in the filter while the other is still stored.
void TWienDlg::ConstantsChanged() {
  if (!IsReady()) return;
  if (const std::optional<double> coefficient = FieldNumber(kDispersionCoefficientCell))
    filter_.SetDispersionCoefficient(*coefficient);
  if (const std::optional<double> ratio = FieldNumber(kLengthRatioCell)) filter_.SetLengthRatio(*ratio);
  UpdateMatrixControls();
}

bool TWienDlg::IsElementBlock() const { return block_.GetSEMethod() == kElementMethod; }

// Applies only to an element, where the typed length becomes the block length directly, without
// the effective factor. For a section the cell is read-only and merely shows the product.
void TWienDlg::FilterLengthChanged() {
  if (!IsReady() || !IsElementBlock()) return;
  const std::optional<double> length = FieldNumber(kFilterLengthCell);
  if (!length) return;
  filter_.SetLength(*length);
  SetText(kBlockLengthField, Text(kFilterLengthCell));
}

void TWienDlg::ConstantParameterChanged() {
  if (!IsReady()) return;
  SelectTunedParameter();
  // The position of a radio in kKeepRadios is the keep mode itself, so the array order must not
  // change.
  for (int keep = 0; keep < 3; ++keep)
    if (IsChecked(kKeepRadios[keep])) filter_.SetKeepMode(keep);
  UpdateMatrixControls();
}

void TWienDlg::PlaneChanged() {
  if (!IsReady()) return;
  filter_.SetSelectionPlane(IsChecked(kWienHorizontalRadio) ? 0 : 1);
  UpdateMatrixControls();
}

void TWienDlg::DirectionChanged() {
  if (!IsReady()) return;
  const int bending = IsChecked(kClockwiseRadio) ? 0 : 1;
  // Compared before SetBending overwrites the old direction; clicking the direction already in
  // force therefore asks nothing.
  const bool changed = bending != filter_.Bending();
  filter_.SetBending(bending);
  if (changed && User().MessageBox("The bending direction has been changed, but the matrix was not recalculated. "
                                   "Please check also the dispersion coefficient.\nDo you want to recalculate?",
                                   "Recalculate?", mb::kYesNo | mb::kIconQuestion) == kIdYes) {
    // CalculateMatrix refreshes the controls itself after its dialog closes, hence the early
    // return.
    CalculateMatrix();
    return;
  }
  UpdateMatrixControls();
}

void TWienDlg::SectionElementChanged() {
  if (!IsReady()) return;
  // Length, factor and mode are read before the base class switches the mode, as the shortening
  // below needs the values from before the switch.
  const double length = filter_.GetLength(true);
  const double factor = filter_.EffectiveLengthFactor();
  const bool wasElement = IsElementBlock();
  TDOB::SectionElementChanged();
  const bool element = IsElementBlock();
  EnableControl(kWienMatrixButton, element);
  EnableControl(kClassicalHelpButton, element);
  SetReadOnly(kFilterLengthCell, !element);
  // Only the step from section to element shortens the block: length 10 with factor 0.6 becomes 6.
  // Switching back does not lengthen it again.
  if (!wasElement && element) {
    filter_.SetLength(length * factor);
    UpdateMatrixControls();
  }
}

int TWienDlg::LoadCalibration() {
  const int result = TDOB::LoadCalibration();
  if (result < 0) return result;
  // With three or more columns the table tells the read field from the set field, so the label
  // says which one is meant.
  SetText(kWienFieldLabel, CalibrationColumns() >= 3 ? "B read =" : "B =");
  ShowControl(kTunedSelectorFirst + 1, HasCalibrationTable());
  update();
  return result;
}

void TWienDlg::DispersionFromMap() {
  if (filter_.CalibrateDispersionCoefficient())
    SetText(kDispersionCoefficientCell, TidyNumber("%.3e", filter_.DispersionCoefficient()));
}

// Computes the matrix into local variables and shows them in a dialog. The block's own matrix is
// replaced only on OK, while the coefficient is also kept without OK unless it is -777.
void TWienDlg::CalculateMatrix() {
  if (!IsReady()) return;
  OPTICAL_MATRIX matrix;
  double coefficient = 0;
  if (!filter_.TransferMatrix(matrix, coefficient)) return;
  TWienMatrixDlg dialog(this, matrix, coefficient);
  const bool ok = dialog.Execute() == kIdOk;
  if (ok || coefficient != -777) {
    filter_.SetDispersionCoefficient(coefficient);
    SetText(kDispersionCoefficientCell, TidyNumber("%.3e", coefficient));
  }
  if (ok) filter_.OwnMatrix() = matrix;
  UpdateMatrixControls();
}

void TWienDlg::CheckRatio() {
  const double ratio = filter_.LengthRatio();
  // Written as a negated comparison so that NaN warns too. A ratio of 0 or 100 warns, 99.9 does
  // not.
  if (!(ratio > 0) || ratio >= 100)
    User().MessageBox("Effetive electric and magnetic\n\rlengths relation is wrong!", "\"ZEFA++\" -  Attention!",
                      mb::kOk | mb::kIconInformation);
}

void TWienDlg::CmOk() {
  CheckRatio();
  // Asked before the base OK runs. The base may refuse to close over a bad cell, so the parent is
  // told only if the window really closed with OK.
  const bool changed = SettingsChanged();
  TDOB::CmOk();
  if (ClosedWithOk() && changed) NotifyParent();
}

void TWienDlg::CmCancel() {
  filter_.SetElectricField(savedElectric_);
  filter_.SetMagneticField(savedMagnetic_);
  filter_.SetDispersionCoefficient(savedCoefficient_);
  filter_.SetLengthRatio(savedRatio_);
  filter_.SetSelectionPlane(savedPlane_);
  filter_.SetKeepMode(savedKeep_);
  filter_.SetLength(savedLength_);
  filter_.SetBending(savedBending_);
  // The matrices go back after the setters, so that nothing the setters do to them survives; the
  // cumulative matrices are then rebuilt from this block on.
  savedMatrices_.Restore(filter_);
  UpdateCumulativeMatricesFrom(&filter_);
  // Runs after the restore, so it judges the ratio the filter had at opening, not the one typed
  // since.
  CheckRatio();
  TDOB::CmCancel();
  if (SettingsChanged()) NotifyParent();
}

void TWienDlg::CmHelp() { OpenHelpDocument(kWienFilterHelpTopic); }

}  // namespace zefa::ui
