/*
 * Edits a private copy of one coil and hands it back only on OK. A typed number goes from its edit
 * into the copy, UpdateGeometry then works out the dependent values, and these are written to the
 * other controls. Writing a control can raise the same change events, so the change handlers do
 * nothing until the dialog is ready, and writes made by the code are bracketed by SetReady or
 * suspended notifications. The electrode dialog works directly on the copy's electrode record, so
 * its values reach the caller only with the coil's own OK.
 */
#include "tools/dialogs/twinsol_solenoid_dialog.h"

#include <array>
#include <optional>

#include "editors/blocks/solenoid_dialog.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "tools/dialogs/twinsol_plots.h"

namespace zefa::ui {

namespace {

constexpr QuantityRange kSolenoidLengthRange = InUnit(kNonNegativeRange, "m");

// The geometry edits, their names and the fields they hold.
struct GeometryCell {
  int id;
  const char* name;
  double o_solenoid::*field;
};
// Pointers to members let the same loops fill, check and store these edits, so a further edit
// needs a control id and a row here.
std::array<GeometryCell, 7> GeometryCells() {
  return {{{kTsFirstPartEdit, "1-st part", &o_solenoid::firstHalf},
           {kTsSecondPartEdit, "2-nd part", &o_solenoid::secondHalf},
           {kTsCoilLengthEdit, "Coil length", &o_solenoid::coilLength},
           {kTsEffectiveRadiusEdit, "Effective radius", &o_solenoid::effectiveRadius},
           {kTsDrawingLengthEdit, "Solenoid length", &o_solenoid::drawingLength},
           {kTsBoreEdit, "Bore", &o_solenoid::bore},
           {kTsMaConstantEdit, "MAconstant", &o_solenoid::currentConstant}}};
}

// The electrode edits, their names, ranges, fields and formats.
struct ElectrodeCell {
  const char* name;
  QuantityRange range;
  double SolenoidElectrode::*field;
  const char* format;
};
// Row order is control order: row i belongs to id 28801 + i, so "Inner potential", row 4, is edit
// 28805. Reordering the rows alone would put values in the wrong edits.
constexpr ElectrodeCell kElectrodeCells[] = {
    {"Length", kSolenoidLengthRange, &SolenoidElectrode::length, "%.3f"},
    {"Inner radius", kSolenoidLengthRange, &SolenoidElectrode::innerRadius, "%.3f"},
    {"Outer radius", kSolenoidLengthRange, &SolenoidElectrode::outerRadius, "%.3f"},
    {"Center to center distance", InUnit(kAnyNumber, "m"), &SolenoidElectrode::centreOffset, "%.3f"},
    {"Inner potential", InUnit(kAnyNumber, "V"), &SolenoidElectrode::innerPotential, "%.1f"},
    {"Outer potential", InUnit(kAnyNumber, "V"), &SolenoidElectrode::outerPotential, "%.1f"},
};

}  // namespace

TSolenoidDlg::TSolenoidDlg(QWidget* parent, o_solenoid& solenoid, const Cproj& projectile, bool softEdges,
                           int resourceId)
    : Dialog(parent, resourceId),
      solenoid_(solenoid),
      copy_(solenoid),
      projectile_(projectile),
      polarity_(solenoid.polarity),
      softEdges_(softEdges) {
  copy_.UpdateGeometry();
  SetNumberField(kTsPeakFieldEdit, "B(0)", InUnit(kNonNegativeRange, "T"));
  SetNumberField(kTsCurrentEdit, "I", InUnit(kNonNegativeRange, "A"));
  for (int id : {kTsPeakFieldEdit, kTsCurrentEdit}) {
    SetTextLimit(id, 20);
    // Passes 0 for the B(0) edit (14861) and 1 for the current edit (14862), which relies on the
    // two ids being consecutive.
    OnChange(id, [this, id] { EvFieldValueChange(id - kTsPeakFieldEdit); });
  }
  for (const GeometryCell& cell : GeometryCells()) {
    SetNumberField(cell.id, cell.name,
                   cell.id == kTsMaConstantEdit ? InUnit(kNonNegativeRange, "T/A") : kSolenoidLengthRange);
    OnChange(cell.id, [this] { EvGeometryChange(); });
  }
  for (int id : {kTsPeakFieldRadio, kTsCurrentRadio}) OnCommand(id, [this] { EvFieldModeChange(); });
  OnCommand(kTsElectrodeCheck, [this] { CmUseElectrode(); });
  OnCommand(kTsElectrodeButton, [this] { CmElectrodeSettings(); });
  OnCommand(kTsMatrixButton, [this] { CmMatrix(); });
  OnCommand(kTsSchemeButton, [this] { CmScheme(); });
}

void TSolenoidDlg::SetupWindow() {
  SetReady(false);
  SetText(kTsProjectileText, Format("%s   (%.1f MeV/u)", projectile_.GetText().c_str(), projectile_.GetEnergy()));
  SetChecked(kTsElectrodeCheck, copy_.electrode.on);
  SetChecked(kTsGasCheck, copy_.useGas);
  SetChecked(kTsPeakFieldRadio, copy_.fieldMode == kPeakFieldGiven);
  SetChecked(kTsCurrentRadio, copy_.fieldMode == kCurrentGiven);
  SetText(kTsPeakFieldEdit, Format("%.5f", copy_.peakField));
  SetText(kTsCurrentEdit, Format("%.3f", copy_.current));
  SetReadOnly(kTsPeakFieldEdit, copy_.fieldMode != kPeakFieldGiven);
  SetReadOnly(kTsCurrentEdit, copy_.fieldMode != kCurrentGiven);
  for (const GeometryCell& cell : GeometryCells()) SetText(cell.id, Format("%.5f", copy_.*cell.field));
  EnableControl(kTsElectrodeCheck);
  EnableControl(kTsGasCheck, false);
  EnableControl(kTsGasButton, copy_.useGas);
  SetReady(true);
  // Must follow SetReady(true), since the handler returns at once otherwise; it sets the electrode
  // button's state and fills the derived texts.
  CmUseElectrode();
}

void TSolenoidDlg::EvFieldModeChange() {
  if (!IsReady()) return;
  copy_.fieldMode = IsChecked(kTsPeakFieldRadio) ? kPeakFieldGiven : kCurrentGiven;
  SetReadOnly(kTsPeakFieldEdit, copy_.fieldMode != kPeakFieldGiven);
  SetReadOnly(kTsCurrentEdit, copy_.fieldMode != kCurrentGiven);
}

void TSolenoidDlg::EvFieldValueChange(int k) {
  if (!IsReady()) return;
  const std::optional<double> typed = FieldNumber(kTsPeakFieldEdit + k);
  if (!typed) {
    ShowRefused(k);
    return;
  }
  (k == 0 ? copy_.peakField : copy_.current) = *typed;
  copy_.UpdateGeometry();
  // The counterpart edit has its own change handler; without this, writing it would feed the
  // rounded text back into the copy.
  SetReady(false);
  if (k == 0) SetText(kTsCurrentEdit, TidyNumber("%.3f", copy_.current));
  else SetText(kTsPeakFieldEdit, TidyNumber("%.5f", copy_.peakField));
  SetReady(true);
  ShowDerivedValues();
}

void TSolenoidDlg::EvGeometryChange() {
  if (!IsReady()) return;
  const int given = copy_.fieldMode == kCurrentGiven ? 1 : 0;
  // The edits are checked before any is stored, so a refused one leaves the copy's geometry whole
  // instead of half updated.
  for (const GeometryCell& cell : GeometryCells())
    if (!FieldNumber(cell.id)) {
      ShowRefused(given);
      return;
    }
  for (const GeometryCell& cell : GeometryCells()) copy_.*cell.field = *FieldNumber(cell.id);
  // Rereads the given field value, so B(0) or the current is kept as typed and the other is
  // derived anew for the new geometry.
  EvFieldValueChange(given);
}

// The dash goes to the value the user does not supply: given 0, for B(0), puts it in the current
// edit. The copy is not touched and keeps its last accepted numbers.
void TSolenoidDlg::ShowRefused(int given) {
  auto quiet = SuspendNotifications();
  SetText(given == 0 ? kTsCurrentEdit : kTsPeakFieldEdit, "-");
  SetText(kTsMaText, "-");
  SetText(kTsBlockLengthText, "-");
}

void TSolenoidDlg::CmUseElectrode() {
  if (!IsReady()) return;
  copy_.electrode.on = IsChecked(kTsElectrodeCheck);
  EnableControl(kTsElectrodeButton, copy_.electrode.on);
  ShowDerivedValues();
}

void TSolenoidDlg::CmElectrodeSettings() {
  TElectrodeDlg(this, copy_.electrode).Execute();
  copy_.UpdateGeometry();
}

void TSolenoidDlg::CmMatrix() {
  copy_.TransferMatrix(projectile_, polarity_, softEdges_, nullptr, -1, true);
  // No pointer is kept: the window frees itself when closed, so it must be on the heap.
  auto* view = new TOpticMatrixSimpleDlg(this, copy_.Matrix(), "Solenoid block matrix", true);
  view->SetDeleteOnClose();
  view->Create();
}

void TSolenoidDlg::CmScheme() {
  if (IsReady()) PlotSolenoidScheme(this, copy_);
}

void TSolenoidDlg::ShowDerivedValues() {
  SetText(kTsMaText, TidyNumber("%.5f", copy_.halfField));
  SetText(kTsBlockLengthText, TidyNumber("%.4f", copy_.TotalLength()));
}

void TSolenoidDlg::CmOk() {
  // A refused geometry leaves the window open and the caller's coil untouched.
  if (!CheckSolenoidGeometry(copy_)) return;
  solenoid_.Assign(copy_);
  CloseWindow(kIdOk);
}

TElectrodeDlg::TElectrodeDlg(QWidget* parent, SolenoidElectrode& electrode, int resourceId)
    : Dialog(parent, resourceId), electrode_(electrode) {
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i) {
    SetNumberField(kTeFirstEdit + i, kElectrodeCells[i].name, kElectrodeCells[i].range);
    SetTextLimit(kTeFirstEdit + i, 25);
  }
}

void TElectrodeDlg::SetupWindow() {
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i)
    SetText(kTeFirstEdit + i, Format(kElectrodeCells[i].format, electrode_.*kElectrodeCells[i].field));
}

void TElectrodeDlg::CmOk() {
  // An edit without an acceptable number is passed over and its field keeps the former value; the
  // others are still stored.
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i)
    if (const std::optional<double> typed = FieldNumber(kTeFirstEdit + i))
      electrode_.*kElectrodeCells[i].field = *typed;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
