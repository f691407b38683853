#include "tools/dialogs/twinsol_solenoid_dialog.h"

#include <array>

#include "editors/blocks/solenoid_dialog.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "foundation/text_format.h"
#include "platform/system/number_conversion.h"
#include "platform/ui/cell_numbers.h"
#include "tools/dialogs/twinsol_plots.h"

namespace zefa::ui {

namespace {

constexpr const char* kSolenoidLengthFilter = "0-9. ";
constexpr const char* kFieldFilter = "0-9.eE ";

// The geometry edits and the fields they hold.
std::array<std::pair<int, double o_solenoid::*>, 7> GeometryCells() {
  return {{{kTsFirstPartEdit, &o_solenoid::firstHalf},
           {kTsSecondPartEdit, &o_solenoid::secondHalf},
           {kTsCoilLengthEdit, &o_solenoid::coilLength},
           {kTsEffectiveRadiusEdit, &o_solenoid::effectiveRadius},
           {kTsDrawingLengthEdit, &o_solenoid::drawingLength},
           {kTsBoreEdit, &o_solenoid::bore},
           {kTsMaConstantEdit, &o_solenoid::currentConstant}}};
}

// The electrode edits, their fields and formats.
struct ElectrodeCell {
  double SolenoidElectrode::*field;
  const char* format;
};
constexpr ElectrodeCell kElectrodeCells[] = {
    {&SolenoidElectrode::length, "%.3f"},         {&SolenoidElectrode::innerRadius, "%.3f"},
    {&SolenoidElectrode::outerRadius, "%.3f"},    {&SolenoidElectrode::centreOffset, "%.3f"},
    {&SolenoidElectrode::innerPotential, "%.1f"}, {&SolenoidElectrode::outerPotential, "%.1f"},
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
  for (int id : {kTsPeakFieldEdit, kTsCurrentEdit}) {
    SetFilter(id, kFieldFilter);
    SetTextLimit(id, 20);
    OnChange(id, [this, id] { EvFieldValueChange(id - kTsPeakFieldEdit); });
  }
  for (const auto& [id, field] : GeometryCells()) {
    SetFilter(id, kSolenoidLengthFilter);
    OnChange(id, [this] { EvGeometryChange(); });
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
  for (const auto& [id, field] : GeometryCells()) SetText(id, Format("%.5f", copy_.*field));
  EnableControl(kTsElectrodeCheck);
  EnableControl(kTsGasCheck, false);
  EnableControl(kTsGasButton, copy_.useGas);
  SetReady(true);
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
  (k == 0 ? copy_.peakField : copy_.current) = TextToDouble(Text(kTsPeakFieldEdit + k));
  copy_.UpdateGeometry();
  SetReady(false);
  if (k == 0) SetText(kTsCurrentEdit, TidyNumber("%.3f", copy_.current));
  else SetText(kTsPeakFieldEdit, TidyNumber("%.5f", copy_.peakField));
  SetReady(true);
  ShowDerivedValues();
}

void TSolenoidDlg::EvGeometryChange() {
  if (!IsReady()) return;
  for (const auto& [id, field] : GeometryCells()) copy_.*field = TextToDouble(Text(id));
  EvFieldValueChange(copy_.fieldMode == kCurrentGiven ? 1 : 0);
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
  if (!CheckSolenoidGeometry(copy_)) return;
  solenoid_.Assign(copy_);
  CloseWindow(kIdOk);
}

TElectrodeDlg::TElectrodeDlg(QWidget* parent, SolenoidElectrode& electrode, int resourceId)
    : Dialog(parent, resourceId), electrode_(electrode) {
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i) {
    SetFilter(kTeFirstEdit + i, "0-9.eE+ -");
    SetTextLimit(kTeFirstEdit + i, 25);
  }
}

void TElectrodeDlg::SetupWindow() {
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i)
    SetText(kTeFirstEdit + i, Format(kElectrodeCells[i].format, electrode_.*kElectrodeCells[i].field));
}

void TElectrodeDlg::CmOk() {
  for (int i = 0; i < static_cast<int>(std::size(kElectrodeCells)); ++i)
    electrode_.*kElectrodeCells[i].field = TextToDouble(Text(kTeFirstEdit + i));
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
