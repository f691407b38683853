/*
 * Edits a focusing drift block in place, as a magnetic multipole or an electrostatic quadrupole.
 * TLensDlg runs the common course and reaches the block's values through virtual calls that the
 * two dialogs fill in. An edit marks its cell, ReadCells merges the marked cells into the block's
 * values, and the matrices count as out of date until Calculate rebuilds them. SetupWindow must
 * run first, because it keeps the values and matrices that CmCancel puts back and the rigidity
 * used for rescaling. Cell texts set by code are written with notifications suspended, so they do
 * not pass for user edits.
 */
#include "editors/blocks/lens_dialogs.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "beamline/drift_block.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/multipole_field_dialogs.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Spaces the fitting controls, so component 1 gets 3345, 3346, 3347 and 3348. The field and
// aperture ids do not follow this step and are listed instead.
constexpr int kComponentStep = 5;
constexpr int kFieldCells[] = {kLensFieldCell, kLensSextFieldCell};
constexpr int kApertureCells[] = {kLensApertureCell, kLensSextApertureCell};
constexpr const char* kModeNames[] = {"Keep", "Manual", "Calc", "File"};

int FitUse(int component) { return kLensFitUseFirst + kComponentStep * component; }
int FitBounds(int component) { return kLensFitBoundsFirst + kComponentStep * component; }
int Lower(int component) { return kLensLowerFirst + kComponentStep * component; }
int Upper(int component) { return kLensUpperFirst + kComponentStep * component; }

// The setting fragment at the block: Z, N and the charge Z - (charge change).
std::string SettingFragmentText(const BLOCK_Drift& drift) {
  const Creglage& setting = *gSettingNucleus;
  return Celement(setting.GetZ(), setting.GetN(), setting.GetZ() - drift.ChargeChange()).GetText(1);
}

}  // namespace

std::string EffectiveLengthModeText(const BLOCK_Drift& drift, bool lowerCase) {
  // The clamp keeps the index inside the four names if the block holds another mode.
  const int mode = std::clamp(drift.EffectiveLengthMode(), 0, 3);
  std::string text = kModeNames[mode];
  if (lowerCase)
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (mode == kCalculatedLength) text += Format(" [c=%.2f]", drift.EffectiveLengthCoefficient());
  return text;
}

TLensDlg::TLensDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId, int components, double rigidityScale)
    : Dialog(parent, resourceId), drift_(drift), components_(components), rigidityScale_(rigidityScale) {
  SetNumberField(kLensLengthCell, "Length", kBlockLengthRange);
  SetNumberField(kLensLeffCell, "Effective length", kNonNegativeRange);
  SetNumberField(kLensFixedRigidityCell, "Fixed Brho", kNonNegativeRange);
  // The arrays in Cells have two places, so components_ may be 1 or 2. The bounds get no change
  // handler; the next ReadCells picks them up, and typing one does not put the matrices out of
  // date.
  for (int c = 0; c < components_; ++c) {
    SetNumberField(kFieldCells[c], "Field", kAnyNumber);
    SetNumberField(kApertureCells[c], "Aperture", kNonNegativeRange);
    SetNumberField(Lower(c), "Lower bound", kAnyNumber);
    SetNumberField(Upper(c), "Upper bound", kAnyNumber);
    for (int id : {kFieldCells[c], kApertureCells[c]}) OnChange(id, [this, id] { CellEdited(id); });
    OnCommand(FitUse(c), [this, c] { FitChecked(c); });
    OnCommand(FitBounds(c), [this, c] { FitChecked(c); });
  }
  for (int id : {kLensLengthCell, kLensLeffCell, kLensFixedRigidityCell}) OnChange(id, [this, id] { CellEdited(id); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kLensCalculateButton, [this] { Calculate(); });
  OnCommand(kLensEditMatrixButton, [this] { EditMatrix(); });
  OnCommand(kLensRescaleButton, [this] { RescaleFields(); });
  OnCommand(kLensFixRigidityButton, [this] { FixRigidity(); });
  OnCommand(kLensEffectiveLengthButton, [this] { EffectiveLength(); });
}

bool TLensDlg::Linked() const { return !drift_.MatrixFileName().empty(); }

void TLensDlg::ShowNumber(int id, double value) { SetText(id, TidyNumber("%.5f", value)); }

void TLensDlg::ShowField(int component) { ShowNumber(kFieldCells[component], FromBlock().field[component]); }

void TLensDlg::ShowCells(const Cells& cells) {
  ShowNumber(kLensLengthCell, cells.length);
  ShowNumber(kLensLeffCell, cells.effectiveLength);
  // The scale turns the block's unit into the cell's: at 1e-6, 2500000 J/C is shown as 2.5 MJ/C.
  // ReadCell divides by the same scale.
  ShowNumber(kLensFixedRigidityCell, cells.fixedRigidity * rigidityScale_);
  for (int c = 0; c < components_; ++c) {
    ShowNumber(kFieldCells[c], cells.field[c]);
    ShowNumber(kApertureCells[c], cells.aperture[c]);
    ShowNumber(Lower(c), cells.fit[c].lower);
    ShowNumber(Upper(c), cells.fit[c].upper);
    SetChecked(FitUse(c), cells.fit[c].use == 1);
    SetChecked(FitBounds(c), cells.fit[c].extra == 1);
  }
  for (int policy = 0; policy < 3; ++policy) SetChecked(kLensPolicyFirst + policy, cells.policy == policy);
}

void TLensDlg::SetupWindow() {
  // Not ready while the cells are filled, so the edit handlers return early. Values and matrices
  // are saved before UpdateControls runs at the end, since that already writes the policy to the
  // block.
  SetReady(false);
  saved_ = FromBlock();
  savedMatrices_.Save(drift_);
  currentRigidity_ = CurrentRigidity();
  {
    auto quiet = SuspendNotifications();
    ShowCells(saved_);
    SetChecked(kLensSecondOrderCheck, saved_.secondOrder == 1);
    SetChecked(kLensRemoteCheck, drift_.RemotePermission() == 1);
    ShowNumber(kLensCurrentRigidityText, currentRigidity_ * rigidityScale_);
    SetText(kLensFragmentText, SettingFragmentText(drift_));
  }
  SetReady(true);
  UpdateControls();
}

// More than a redraw: besides showing and enabling controls, it writes the checked policy into the
// block.
void TLensDlg::UpdateControls() {
  const bool linked = Linked();
  ShowControl(kLensRecalculateNote, !linked && matrixDirty_);
  ShowControl(kLensLinkedNote, linked);
  // calculateAllowed_ starts true, which permits recalculating a block that was not edited. After
  // an edit matrixDirty_ alone decides, and after Calculate both are false, so the button rests
  // until the next change.
  EnableControl(kLensCalculateButton, !linked && (matrixDirty_ || calculateAllowed_));
  EnableControl(kLensRemoteCheck, !linked);
  if (components_ == 2) EnableControl(kLensSecondOrderCheck, !linked);
  for (int c = 0; c < components_; ++c) {
    EnableControl(FitUse(c), !linked);
    const bool use = !linked && IsChecked(FitUse(c));
    EnableControl(FitBounds(c), use);
    EnableControl(Lower(c), use && IsChecked(FitBounds(c)));
    EnableControl(Upper(c), use && IsChecked(FitBounds(c)));
  }
  int policy = 0;
  for (int p = 0; p < 3; ++p)
    if (IsChecked(kLensPolicyFirst + p)) policy = p;
  // A block linked to a matrix file cannot use kKeepField, so the choice moves to kKeepNothing
  // before it reaches the block, and the button is disabled below.
  if (linked && policy == kKeepField) {
    policy = kKeepNothing;
    auto quiet = SuspendNotifications();
    for (int p = 0; p < 3; ++p) SetChecked(kLensPolicyFirst + p, p == policy);
  }
  drift_.SetCalculateAuto(policy);
  EnableControl(kLensPolicyFirst + int{kKeepField}, !linked);
  SetText(kLensEffectiveLengthButton,
          "L_eff (effective length) \n mode:  <" + EffectiveLengthModeText(drift_, LowerCaseModes()) + ">");
  SetReadOnly(kLensLeffCell, drift_.EffectiveLengthMode() != kManualLength);
  UpdateOwnControls();
}

void TLensDlg::ReadCell(int id, double& value, double scale) const {
  // An unedited cell keeps the block's full value: 1.2345678 is shown as 1.23457 and must not come
  // back in that form. Text without a number also leaves the value alone.
  if (edited_.count(id) == 0) return;
  if (const std::optional<double> typed = FieldNumber(id)) value = *typed / scale;
}

void TLensDlg::ReadCells() {
  if (!IsReady()) return;
  Cells cells = FromBlock();
  ReadCell(kLensLengthCell, cells.length);
  ReadCell(kLensFixedRigidityCell, cells.fixedRigidity, rigidityScale_);
  ReadCell(kLensLeffCell, cells.effectiveLength);
  for (int c = 0; c < components_; ++c) {
    ReadCell(kFieldCells[c], cells.field[c]);
    ReadCell(kApertureCells[c], cells.aperture[c]);
    // Bounds typed in reverse are swapped on the way to the block: 5 and -3 are stored as lower -3
    // and upper 5. A cell without a number falls back to the block's bound.
    const double a = FieldNumber(Lower(c)).value_or(cells.fit[c].lower);
    const double b = FieldNumber(Upper(c)).value_or(cells.fit[c].upper);
    cells.fit[c].lower = std::min(a, b);
    cells.fit[c].upper = std::max(a, b);
  }
  for (int p = 0; p < 3; ++p)
    if (IsChecked(kLensPolicyFirst + p)) cells.policy = p;
  // Must come before ToBlock, as it puts the new flag into cells. The multipole's check box
  // handler calls just ReadCells and relies on the dirty mark set below.
  const bool secondOrderChanged = ReadSecondOrder(cells);
  ToBlock(cells);
  if (secondOrderChanged) {
    matrixDirty_ = true;
    UpdateControls();
  }
}

void TLensDlg::UpdateEffectiveLength() {
  if (!drift_.UpdateEffectiveLength()) return;
  // Without this the new text would mark the cell as edited, and the next ReadCells would take its
  // rounded value.
  auto quiet = SuspendNotifications();
  ShowNumber(kLensLeffCell, drift_.EffectiveLength());
}

void TLensDlg::CellEdited(int id) {
  if (!IsReady()) return;
  edited_.insert(id);
  CellChanged();
}

// Also called after changes made by code, which add no mark to edited_. The block gets the cells
// first, because UpdateEffectiveLength works on the block.
void TLensDlg::CellChanged() {
  if (!IsReady()) return;
  matrixDirty_ = true;
  calculateAllowed_ = false;
  ReadCells();
  UpdateEffectiveLength();
  UpdateControls();
}

// The cells go to the block first, because the matrices are built from it. The flags are cleared
// before EditMatrix, which refreshes the controls from them once its dialog closes.
void TLensDlg::Calculate() {
  ReadCells();
  BuildMatrices();
  {
    // The rigidity the matrices were computed for.
    auto quiet = SuspendNotifications();
    ShowNumber(kLensFixedRigidityCell, FromBlock().fixedRigidity * rigidityScale_);
  }
  matrixDirty_ = false;
  calculateAllowed_ = false;
  EditMatrix();
}

void TLensDlg::EditMatrix() {
  RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, drift_);
  UpdateControls();
}

void TLensDlg::RescaleFields() {
  ReadCells();
  const Cells before = FromBlock();
  if (before.fixedRigidity == 0) {
    User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
    return;
  }
  Cells after = before;
  // Keeps the ratio of field to rigidity: from 2 to 3 Tm the factor is 1.5, and a field of 4 kG
  // becomes 6 kG. The zero check above protects this division.
  const double factor = currentRigidity_ / before.fixedRigidity;
  for (int c = 0; c < components_; ++c) after.field[c] *= factor;
  after.fixedRigidity = currentRigidity_;
  ToBlock(after);
  {
    auto quiet = SuspendNotifications();
    for (int c = 0; c < components_; ++c) ShowNumber(kFieldCells[c], after.field[c]);
    ShowNumber(kLensFixedRigidityCell, after.fixedRigidity * rigidityScale_);
  }
  if (RescaleMarksDirty(before, after)) CellChanged();
}

// Takes the current rigidity as the reference without scaling the fields. This puts the
// multipole's matrices out of date, but not those of the electrostatic quadrupole.
void TLensDlg::FixRigidity() {
  Cells cells = FromBlock();
  cells.fixedRigidity = currentRigidity_;
  ToBlock(cells);
  {
    auto quiet = SuspendNotifications();
    ShowNumber(kLensFixedRigidityCell, currentRigidity_ * rigidityScale_);
  }
  if (FixingMarksDirty()) CellChanged();
}

void TLensDlg::EffectiveLength() {
  TQuadEffLen dialog(this, drift_);
  if (dialog.Execute() != kIdOk) return;
  matrixDirty_ = true;
  calculateAllowed_ = false;
  UpdateEffectiveLength();
  // The accepted length goes into the saved values too, so a later Cancel writes this length and
  // not the one from the opening.
  saved_.effectiveLength = drift_.EffectiveLength();
  UpdateControls();
}

// Writes the fitting flags at once and leaves matrixDirty_ alone, so a fit choice does not call
// for a recalculation.
void TLensDlg::FitChecked(int component) {
  if (!IsReady()) return;
  Cells cells = FromBlock();
  cells.fit[component].use = IsChecked(FitUse(component)) ? 1 : 0;
  cells.fit[component].extra = IsChecked(FitBounds(component)) ? 1 : 0;
  ToBlock(cells);
  UpdateControls();
}

void TLensDlg::CmOk() {
  // Declining the recalculation keeps the dialog open; a linked block skips the question.
  // Calculate reads the cells itself, while the other branch reads them to catch the bounds, which
  // have no handler.
  if (matrixDirty_ && !Linked()) {
    if (User().MessageBox(kRecalculateQuestion, "Recalculate?", mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return;
    Calculate();
  } else {
    ReadCells();
  }
  drift_.SetRemotePermission(IsChecked(kLensRemoteCheck) ? 1 : 0);
  drift_.SetUnits(kUnitMm);
  CloseWindow(kIdOk);
}

void TLensDlg::CmCancel() {
  // The matrices go back after the values, so that anything the setters did to them is
  // overwritten. The remote permission needs no restoring here, as this class writes it in CmOk
  // alone.
  ToBlock(saved_);
  savedMatrices_.Restore(drift_);
  drift_.SetUnits(kUnitMm);
  Dialog::CmCancel();
}

// Multipole

TMultipoleDlg::TMultipoleDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId)
    : TLensDlg(parent, drift, resourceId, 2, 1) {
  SetCaption(Format("Multipole: %s", drift.GetLabel().c_str()));
  OnCommand(kLensSecondOrderCheck, [this] { ReadCells(); });
  OnCommand(kLensFieldCalibrationButton, [this] { Calibration(); });
}

void TMultipoleDlg::SetupWindow() {
  // Loaded before the base setup, whose UpdateControls calls UpdateOwnControls and so reads this
  // table.
  calibration_.Load(drift_, false);
  TLensDlg::SetupWindow();
}

TLensDlg::Cells TMultipoleDlg::FromBlock() const {
  Cells cells;
  cells.length = drift_.GetLength(true);
  cells.effectiveLength = drift_.EffectiveLength();
  cells.field = {drift_.QuadrupoleField(), drift_.SextupoleField()};
  cells.aperture = {drift_.QuadrupoleAperture(), drift_.SextupoleAperture()};
  cells.fixedRigidity = drift_.CorrespondingRigidity();
  cells.secondOrder = drift_.SecondOrderFlag();
  cells.policy = drift_.CalculateAuto();
  cells.fit = {drift_.FieldFit(), drift_.SFieldFit()};
  return cells;
}

void TMultipoleDlg::ToBlock(const Cells& cells) {
  // An unedited length comes back exactly as FromBlock read it, so the setter is skipped.
  if (cells.length != drift_.GetLength(true)) drift_.SetLength(cells.length);
  drift_.SetEffectiveLength(cells.effectiveLength);
  drift_.SetQuadrupole(cells.aperture[0], cells.field[0]);
  drift_.SetSextupole(cells.aperture[1], cells.field[1]);
  drift_.SetCorrespondingRigidity(cells.fixedRigidity);
  drift_.SetSecondOrderFlag(cells.secondOrder);
  drift_.SetCalculateAuto(cells.policy);
  drift_.FieldFit() = cells.fit[0];
  drift_.SFieldFit() = cells.fit[1];
}

double TMultipoleDlg::CurrentRigidity() { return drift_.MainField(); }

void TMultipoleDlg::BuildMatrices() { drift_.RebuildMultipole(); }

bool TMultipoleDlg::ReadSecondOrder(Cells& cells) const {
  const int flag = IsChecked(kLensSecondOrderCheck) ? 1 : 0;
  const bool changed = flag != cells.secondOrder;
  cells.secondOrder = flag;
  return changed;
}

void TMultipoleDlg::UpdateOwnControls() {
  std::string current = "no calibration file";
  if (!drift_.GetCalibrationFile().empty())
    current = Format("%+.2f A", calibration_.Interpolate(kCalibrationField, kCalibrationCurrent,
                                                         drift_.QuadrupoleField()));
  SetText(kLensMagnetCurrentText, current);
}

void TMultipoleDlg::Calibration() {
  double field = drift_.QuadrupoleField();
  TQuadCalibr dialog(this, drift_, field);
  const int result = dialog.Execute();
  // Reloaded before the result is tested, so that after a Cancel too the current shown matches the
  // calibration the block now has.
  calibration_.Load(drift_, false);
  if (result != kIdOk) {
    UpdateControls();
    return;
  }
  Cells cells = FromBlock();
  cells.field[0] = field;
  ToBlock(cells);
  {
    auto quiet = SuspendNotifications();
    ShowField(0);
  }
  CellChanged();
}

// Electrostatic quadrupole

TEQuadDlg::TEQuadDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId)
    : TLensDlg(parent, drift, resourceId, 1, 1e-6) {
  SetCaption(Format("E-quadrupole: %s", drift.GetLabel().c_str()));
}

void TEQuadDlg::SetupWindow() {
  // The base runs first so that saved_ holds the block's own second-order flag, which Cancel then
  // puts back over the zero set here.
  TLensDlg::SetupWindow();
  drift_.SetSecondOrderFlag(0);
  SetChecked(kLensSecondOrderCheck, false);
  EnableControl(kLensSecondOrderCheck, false);
}

TLensDlg::Cells TEQuadDlg::FromBlock() const {
  Cells cells;
  cells.length = drift_.GetLength(true);
  cells.effectiveLength = drift_.EffectiveLength();
  cells.field[0] = drift_.Voltage();
  cells.aperture[0] = drift_.QuadrupoleAperture();
  cells.fixedRigidity = drift_.CorrespondingElectricRigidity();
  cells.secondOrder = drift_.SecondOrderFlag();
  cells.policy = drift_.CalculateAuto();
  cells.fit[0] = drift_.FieldFit();
  return cells;
}

void TEQuadDlg::ToBlock(const Cells& cells) {
  if (cells.length != drift_.GetLength(true)) drift_.SetLength(cells.length);
  drift_.SetEffectiveLength(cells.effectiveLength);
  drift_.SetVoltage(cells.field[0]);
  // The setter takes aperture and field together, so the block's magnetic field is passed back
  // unchanged.
  drift_.SetQuadrupole(cells.aperture[0], drift_.QuadrupoleField());
  drift_.SetCorrespondingElectricRigidity(cells.fixedRigidity);
  drift_.SetSecondOrderFlag(cells.secondOrder);
  drift_.SetCalculateAuto(cells.policy);
  drift_.FieldFit() = cells.fit[0];
}

double TEQuadDlg::CurrentRigidity() { return drift_.ElectricRigidity(); }

void TEQuadDlg::BuildMatrices() { drift_.RebuildElectricQuad(); }

bool TEQuadDlg::ReadSecondOrder(Cells& cells) const {
  // Forces first order whatever the block held, and the false result means the flag cannot put the
  // matrices out of date.
  cells.secondOrder = 0;
  return false;
}

}  // namespace zefa::ui
