/*
 * Keeps four readings of one dipole field in step while the user types in any of them. A change in
 * the selected row goes to TunedValueChanged, which reduces it to the field B, derives the other
 * active rows from B and passes the rigidity to the block. A new radius runs the same path again,
 * because rigidity is B times radius; a new angle alters only the arc length. SetupWindow saves
 * angle, radius and rigidity first, and CmCancel writes them back.
 */
#include "editors/blocks/dipole_dialog.h"

#include "beamline/dipole_block.h"
#include "foundation/length_ranges.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Columns of the calibration table. CalibrationLookup takes the column to search first and the
// column to read from second.
constexpr int kCurrentColumn = 0;
constexpr int kFieldReadColumn = 1;
constexpr int kFieldSetColumn = 2;
constexpr const char* kDipoleHelpTopic = "help/dipole.html";

}  // namespace

TBrhoDlg::TBrhoDlg(QWidget* parent, BLOCK_D& dipole, int resourceId)
    : TDOB(parent, dipole, kDipoleFamily, resourceId),
      dipole_(dipole),
      hasMatrixCalculations_(dipole.GetKind() == kDipoleBlock || dipole.GetKind() == kCompDipBlock) {
  // Rows 2 and 3 are reached only through the calibration, so the dialog opens on Brho or B, the
  // two rows ShowTunedValues can fill from the block.
  if (selectedRow_ >= 2) selectedRow_ = 0;
  const bool compensating = dipole.GetKind() == kCompDipBlock;
  for (int id : {kRadiusCell, kAngleCell}) SetTextLimit(id, 30);
  SetNumberField(kTunedValueFirst, "Brho", kBlockRigidityRange);
  if (!compensating) {
    SetNumberField(kRadiusCell, "Radius", kBendRadiusRange);
    SetNumberField(kAngleCell, "Angle", kBendingAngleRange);
  }
  ShowControl(kMatrixCalculationsButton, hasMatrixCalculations_);
  OnChange(kRadiusCell, [this] { RadiusChanged(); });
  OnChange(kAngleCell, [this] { AngleChanged(); });
  OnCommand(kMatrixCalculationsButton, [this] { RunRegisteredBlockDialog(kDipoleTransportDialog, this, dipole_); });
}

void TBrhoDlg::SetupWindow() {
  TDOB::SetupWindow();
  {
    // The inner braces end this suspension before the row is selected below; the cells are filled
    // while it holds.
    auto quiet = SuspendNotifications();
    savedAngle_ = dipole_.Angle();
    savedRadius_ = dipole_.Radius();
    savedRigidity_ = dipole_.MainField();
    ShowTunedValues();
    SetText(kRadiusCell, TidyNumber("%.5f", dipole_.Radius()));
    SetText(kAngleCell, TidyNumber("%.5f", dipole_.Angle()));
    ShowLength();
  }
  SelectTunedParameter();
  // Fills the rows that were not selected. It also sends the displayed number to the block: a
  // rigidity of 3.1234567 shows as 3.12346 and would be stored like that without the next step.
  TunedValueChanged(selectedRow_);
  // The cells show the rigidity rounded: opened, the dipole keeps its own.
  dipole_.SetField(savedRigidity_);
}

void TBrhoDlg::ShowTunedValues() {
  if (selectedRow_ == 0) WriteRow(0, TidyNumber("%.5f", dipole_.MainField()));
  if (selectedRow_ == 1) WriteRow(1, TidyNumber("%.5f", dipole_.MagneticField()));
}

void TBrhoDlg::TunedValueChanged(int row) {
  // Only the selected row may drive the others; without this test, writing a derived row could
  // start a calculation of its own.
  if (!IsReady() || valueError_ || row != selectedRow_) return;
  TDOB::TunedValueChanged(row);
  auto quiet = SuspendNotifications();
  const double value = rows_[row].value;
  const double radius = dipole_.Radius();
  double B = value;
  // With a radius of 2 m a rigidity of 3 Tm gives B = 1.5 T. A zero radius gives B = 0 instead of
  // a division by zero.
  if (row == 0) B = radius != 0 ? value / radius : 0;
  if (row == 2) B = CalibrationLookup(kFieldSetColumn, kFieldReadColumn, value);
  if (row == 3) B = CalibrationLookup(kCurrentColumn, kFieldReadColumn, value);
  // The entries stand in row order: rigidity, field read, field set, current.
  const double values[] = {B * radius, B, CalibrationLookup(kFieldReadColumn, kFieldSetColumn, B),
                           CalibrationLookup(kFieldReadColumn, kCurrentColumn, B)};
  for (int other = 0; other < 4; ++other) {
    if (other == row || !rows_[other].active) continue;
    rows_[other].value = values[other];
    WriteRow(other, TidyNumber(other == 3 ? "%.3f" : "%.5f", values[other]));
  }
  // When Brho is the selected row this is the number typed, as the loop skips that row.
  dipole_.SetField(rows_[0].value);
}

// The selected row holds its value and the rest follow: with B at 1.5 T, going from 2 m to 3 m
// raises Brho from 3 to 4.5 Tm. An invalid radius sets valueError_, which blanks the length and
// stops TunedValueChanged, and the block keeps its former radius.
void TBrhoDlg::RadiusChanged() {
  if (!IsReady()) return;
  const std::optional<double> radius = FieldNumber(kRadiusCell);
  valueError_ = !radius;
  if (radius) dipole_.SetRadius(*radius);
  ShowLength();
  ShowErrorMark();
  TunedValueChanged(selectedRow_);
}

void TBrhoDlg::AngleChanged() {
  if (!IsReady()) return;
  const std::optional<double> angle = FieldNumber(kAngleCell);
  if (!angle) return;
  dipole_.SetAngle(*angle);
  ShowLength();
}

void TBrhoDlg::ShowLength() {
  SetText(kLengthField, valueError_ ? std::string() : Format("%.4f", dipole_.GeometricLength()));
  // The field is kept as the rigidity B R.
  const double radius = dipole_.Radius();
  // The limits of B depend on the radius: at 2 m the factor is 0.5, so a rigidity limit of 10 Tm
  // would mean 5 T. They have to be set anew whenever the radius changes.
  SetNumberField(kTunedValueFirst + 1, "B", InUnit(kBlockRigidityRange, "T", radius > 0 ? 1 / radius : 1));
}

void TBrhoDlg::CheckLength() {
  // The arc first: a block sized by its element takes the arc as its length.
  const double arc = dipole_.GeometricLength();
  // One percent of excess is tolerated: for a block of 1 m an arc of 1.009 m passes and one of
  // 1.02 m brings the message. It only informs and does not keep the dialog open.
  if (dipole_.GetLength() * 1.01 < arc)
    User().MessageBox("Length of the dipole exceeds\n\r the block length!", "\"ZEFA++\" -  Attention!",
                      mb::kOk | mb::kIconInformation);
}

void TBrhoDlg::CmOk() {
  CheckLength();
  TDOB::CmOk();
}

void TBrhoDlg::CmCancel() {
  dipole_.SetAngle(savedAngle_);
  dipole_.SetRadius(savedRadius_);
  dipole_.SetField(savedRigidity_);
  // Comes after the restoring, so that it judges the restored arc.
  CheckLength();
  TDOB::CmCancel();
}

void TBrhoDlg::CmHelp() { OpenHelpDocument(kDipoleHelpTopic); }

int TBrhoDlg::LoadCalibration() {
  const int result = TDOB::LoadCalibration();
  if (result < 0) return result;
  // With three or more columns there is a separate column for the field set, so the plain "B" row
  // is labelled as the field read.
  SetText(kTunedSelectorFirst + 1, CalibrationColumns() >= 3 ? "B read(lu)" : "B");
  update();
  return 1;
}

void TBrhoDlg::SectionElementChanged() {
  TDOB::SectionElementChanged();
  if (hasMatrixCalculations_) EnableControl(kMatrixCalculationsButton, dipole_.GetSEMethod() == kElementMethod);
}

}  // namespace zefa::ui
