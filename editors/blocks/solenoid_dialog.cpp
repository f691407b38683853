/*
 * Edits a solenoid block in place: a typed field or geometry value goes straight into the block,
 * the block derives the other field quantity, and the read-outs are refreshed from it. SetupWindow
 * first copies what the dialog can change, and CmCancel writes these copies back. The ready flag
 * holds back the field, geometry and drift handlers while the cells are being filled, and
 * suspended notifications keep values written by code from being taken as typing. Tuning and
 * plotting use the entrance momentum and energy that ShowEntranceBeam obtains during setup.
 */
#include "editors/blocks/solenoid_dialog.h"

#include <algorithm>
#include <optional>

#include "beamline/solenoid_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/solenoid_tuning_plot.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr const char* kSolenoidHelpTopic = "help/block_dialogs.html#solenoid";
constexpr const char* kCoordinates[] = {"X", "T (X')", "Y", "P (Y')", "R (X&Y)", "A (P&T)"};
constexpr char kMatrixLetters[] = {'X', 'T', 'Y', 'P'};
// The constructor reads the cells, names and ranges with one index, so the three arrays must keep
// the same order.
constexpr int kGeometryCells[] = {kSolFirstPartCell, kSolSecondPartCell, kSolCoilLengthCell,
                                  kSolEffectiveRadiusCell, kSolMaConstantCell};
constexpr const char* kGeometryNames[] = {"First part", "Second part", "Coil length", "Effective radius",
                                          "Current constant"};
// The parts and the coil length make the block's length.
constexpr QuantityRange kGeometryRanges[] = {kBlockPartLengthRange, kBlockPartLengthRange, kCoilLengthRange,
                                             kNonNegativeRange, kCurrentConstantRange};
constexpr double kInversePi = 0.318309886183791;

// The coil value a geometry cell edits.
double& GeometryValue(o_solenoid& coil, int id) {
  // Returning a reference lets SetupWindow read and GeometryChanged write through one mapping. An
  // id without a case ends at the current constant, so a new geometry cell needs its own case.
  switch (id) {
    case kSolFirstPartCell: return coil.firstHalf;
    case kSolSecondPartCell: return coil.secondHalf;
    case kSolCoilLengthCell: return coil.coilLength;
    case kSolEffectiveRadiusCell: return coil.effectiveRadius;
    default: return coil.currentConstant;
  }
}

}  // namespace

// A line's position is the tuning parameter: 0 to 5 are sigmas, 6 to 11 rays, 12 to 27 matrix
// elements row by row. The printed number is one higher, so parameter 13 reads "14. matrix: X/T".
// The tuning plot looks up its curve names by these positions.
std::vector<std::string> SolenoidTuningLines() {
  std::vector<std::string> lines;
  for (const char* kind : {"beam sigma", "beam ray"})
    for (const char* coordinate : kCoordinates)
      lines.push_back(Format("%02d. %s: %s", static_cast<int>(lines.size()) + 1, kind, coordinate));
  for (char row : kMatrixLetters)
    for (char column : kMatrixLetters)
      lines.push_back(Format("%02d. matrix: %c/%c", static_cast<int>(lines.size()) + 1, row, column));
  return lines;
}

// The lower end is based on at least 0.5 T and the upper on at most 1.25 T: b0 = 1 gives 0.2 to 4
// T, b0 = 0.3 gives 0.1 to 1.2 T and b0 = 2 gives 0.4 to 5 T.
FieldRange SolenoidScanRange(double b0) { return {0.2 * std::max(b0, 0.5), 4 * std::min(b0, 1.25)}; }

bool SolenoidGeometryConsistent(const o_solenoid& coil) {
  // Equality has to pass, because the checked drift mode sets both parts to exactly half the coil.
  // A 0.6 m coil with parts of 0.3 and 0.25 m fails on the second.
  return coil.coilLength / 2 <= coil.firstHalf && coil.coilLength / 2 <= coil.secondHalf;
}

bool CheckSolenoidGeometry(const o_solenoid& coil) {
  if (SolenoidGeometryConsistent(coil)) return true;
  User().MessageBox("Check geometry consistency!\n\nCells: 1st and 2nd halfs,\n vs. Coil lengths",
                    "Error is the Solenoid Geometry!", mb::kOk | mb::kIconError);
  return false;
}

TSolDlg::TSolDlg(QWidget* parent, BLOCK_Sol& block, int resourceId)
    : TDOB(parent, block, kSolenoidFamily, resourceId), sol_(block) {
  // Row 0 is the peak field and row 1 the current; the block's stored mode decides which of them
  // is the input at opening.
  selectedRow_ = block.fieldMode == kCurrentGiven ? 1 : 0;
  for (int k = 0; k < 5; ++k) {
    SetNumberField(kGeometryCells[k], kGeometryNames[k], kGeometryRanges[k]);
    OnChange(kGeometryCells[k], [this, id = kGeometryCells[k]] { GeometryChanged(id); });
  }
  OnCommand(kSolDriftModeCheck, [this] { DriftModeChanged(); });
  OnCommand(kSolSoftEdgeCheck, [this] {
    if (!IsReady()) return;
    sol_.useSoftCorrections = IsChecked(kSolSoftEdgeCheck) ? 1 : 0;
    ShowDerivedValues();
  });
  for (int id : {kSolPositiveRadio, kSolNegativeRadio})
    OnCommand(id, [this] {
      if (IsReady()) sol_.direction = IsChecked(kSolPositiveRadio) ? 1 : -1;
    });
  OnChange(kSolTuningList, [this] { sol_.tuningParameter = std::max(SelectedIndex(kSolTuningList), 0); });
  OnChange(kSolTargetList, [this] { TargetChanged(); });
  // The general Previous button serves as the tuning button here; SetupWindow gives it its text
  // and enables it.
  OnCommand(kPreviousButton, [this] { Tune(); });
  OnCommand(kOpticalMatrixButton, [this] { OpticalMatrix(); });
  OnCommand(kSolPlotButton, [this] { PlotSolenoidTuning(this, sol_, energy_); });
}

void TSolDlg::SetupWindow() {
  // The copies come before everything else because opening already changes the block: the
  // global-matrix flag is forced to 1 and DriftModeChanged may reset the two parts. The coil and
  // the target are copied as base-class portions of the block.
  savedCoil_ = sol_;
  savedDirection_ = sol_.direction;
  savedSoftEdge_ = sol_.useSoftCorrections;
  savedGlobalMatrix_ = sol_.useGlobalMatrix;
  savedTuning_ = sol_.tuningParameter;
  savedDriftMode_ = sol_.driftMode;
  savedTarget_ = sol_;
  TDOB::SetupWindow();
  SetReady(false);

  std::vector<std::string> labels;
  int selected = 0;
  const BLOCK* target = sol_.Resolve();
  // The list starts with the solenoid and follows the enabled blocks behind it, so an index equals
  // the number of NextEnabled steps. A target not met on this walk leaves the solenoid itself
  // selected.
  for (BLOCK* b = &sol_; b != nullptr; b = b->NextEnabled()) {
    if (b == target) selected = static_cast<int>(labels.size());
    labels.push_back(b->GetLabel());
  }
  FillList(kSolTargetList, labels);
  SelectIndex(kSolTargetList, selected);

  ShowTunedValues();
  for (int id : kGeometryCells) SetText(id, TidyNumber("%.5f", GeometryValue(sol_, id)));
  SetChecked(kSolSoftEdgeCheck, sol_.useSoftCorrections == 1);
  sol_.useGlobalMatrix = 1;
  SetChecked(kSolGlobalMatrixCheck);
  EnableControl(kSolGlobalMatrixCheck, false);
  SetChecked(sol_.direction >= 0 ? kSolPositiveRadio : kSolNegativeRadio);
  ShowControl(kTuneAllButton, false);
  ShowControl(kNextButton, false);
  EnableControl(kPreviousButton, true);
  SetText(kPreviousButton, "  Tune Solenoid using\n  the Setting fragment");
  ShowEntranceBeam();
  FillList(kSolTuningList, SolenoidTuningLines());
  SelectIndex(kSolTuningList, std::clamp(sol_.tuningParameter, 0, 27));
  SetChecked(kSolDriftModeCheck, sol_.driftMode == 0);
  // DriftModeChanged returns early, and SelectTunedParameter leaves the field mode unset, until
  // the dialog is ready, so both are called after this. ShowEntranceBeam has already run, since
  // the derived values need its energy.
  SetReady(true);
  DriftModeChanged();
  ShowDerivedValues();
  SelectTunedParameter();
}

void TSolDlg::ShowEntranceBeam() {
  // Without a beam there is nothing in front of the solenoid.
  const bool distribution =
      gProjectile != nullptr && sol_.BeamAtEntrance(energy_, energySpread_, momentum_, momentumSpread_);
  // Without a projectile BeamAtEntrance is not called, and the energy and momentum members keep
  // their previous values, zero at first.
  SetText(kSolMethodText, distribution ? "\"Distribution\"" : "\"Gaussian\" (5-points)");
  for (int i = 0; i < 4; ++i) {
    SetText(kSolMeanFirst + i, Format("%.2f", sol_.EntranceCentre()[i]));
    SetText(kSolSigmaFirst + i, Format("%.2f", sol_.EntranceSizes()[i]));
  }
  SetText(kSolMeanFirst + 4, Format("%.1f", energy_));
  SetText(kSolSigmaFirst + 4, Format("%.1f", energySpread_));
}

void TSolDlg::ShowTunedValues() {
  // A notification from these writes would count as typing and recompute one field value from the
  // rounded text of the other.
  auto quiet = SuspendNotifications();
  rows_[0].value = sol_.peakField;
  rows_[1].value = sol_.current;
  WriteRow(0, TidyNumber("%.5f", sol_.peakField));
  WriteRow(1, TidyNumber("%.4f", sol_.current));
}

void TSolDlg::SelectTunedParameter() {
  TDOB::SelectTunedParameter();
  if (IsReady() && selectedRow_ >= 0) sol_.fieldMode = selectedRow_ == 1 ? kCurrentGiven : kPeakFieldGiven;
}

void TSolDlg::TunedValueChanged(int row) {
  // Only the selected row is an input; the other row shows a derived value, so its changes are
  // ignored.
  if (!IsReady() || row != selectedRow_) return;
  TDOB::TunedValueChanged(row);
  if (row == 0)
    sol_.peakField = rows_[0].value;
  else
    sol_.current = rows_[1].value;
  // The new value must be in the block before this call, because the counterpart is read back from
  // the block just below.
  sol_.UpdateGeometry();
  {
    auto quiet = SuspendNotifications();
    if (row == 0) {
      rows_[1].value = sol_.current;
      WriteRow(1, TidyNumber("%.4f", sol_.current));
    } else {
      rows_[0].value = sol_.peakField;
      WriteRow(0, TidyNumber("%.5f", sol_.peakField));
    }
  }
  ShowDerivedValues();
}

void TSolDlg::GeometryChanged(int id) {
  if (!IsReady()) return;
  const std::optional<double> typed = FieldNumber(id);
  // Text that yields no number leaves the block unchanged.
  if (!typed) return;
  GeometryValue(sol_, id) = *typed;
  // Passing through the selected row keeps the given quantity as the input and derives the other
  // anew: with the current given, the peak field follows the changed geometry.
  TunedValueChanged(selectedRow_);
}

void TSolDlg::DriftModeChanged() {
  if (!IsReady()) return;
  // The stored flag is the reverse of the check box: checked is 0. In that mode the two parts are
  // read-only and each is half the coil, so a 0.6 m coil gives 0.3 m twice.
  sol_.driftMode = IsChecked(kSolDriftModeCheck) ? 0 : 1;
  const bool modern = sol_.driftMode == 0;
  SetReadOnly(kSolFirstPartCell, modern);
  SetReadOnly(kSolSecondPartCell, modern);
  if (modern && (sol_.firstHalf != sol_.coilLength / 2 || sol_.secondHalf != sol_.coilLength / 2)) {
    sol_.firstHalf = sol_.secondHalf = sol_.coilLength / 2;
    auto quiet = SuspendNotifications();
    SetText(kSolFirstPartCell, TidyNumber("%.5f", sol_.firstHalf));
    SetText(kSolSecondPartCell, TidyNumber("%.5f", sol_.secondHalf));
  }
  ShowDerivedValues();
}

void TSolDlg::ShowDerivedValues() {
  SetText(kSolMaText, TidyNumber("%.5f", sol_.halfField));
  SetText(kSolBlockLengthText, TidyNumber("%.4f", sol_.TotalLength()));
  // This is field times coil length over pi: 2 T over 0.5 m gives 0.3183.
  const double v = sol_.peakField * sol_.coilLength * kInversePi;
  SetText(kSolVText, Format("%.4f", v));
  const Creglage& setting = *gSettingNucleus;
  // The charge and the mass belong to the ion after the block's charge change. The energy floor of
  // 0.01 MeV/u covers an entrance energy still at zero, and a rigidity not above zero is shown as
  // a dash.
  const int q = setting.GetZ() - sol_.ChargeChange();
  const double brho = BrhoFromEnergy(std::max(energy_, 0.01), setting.GetMassWithCharge(q), q);
  SetText(kSolVOverBrhoText, brho > 0 ? Format("%.4f", v / brho) : std::string("-"));
}

void TSolDlg::TargetChanged() {
  if (!IsReady()) return;
  BLOCK* b = &sol_;
  // Repeats the walk that filled the list: index 3 means three steps on, while 0 or no selection
  // stays at the solenoid.
  for (int n = SelectedIndex(kSolTargetList); n > 0 && b != nullptr; --n) b = b->NextEnabled();
  // The target is remembered by its label. The qualified call sets the label in the target part of
  // the block, not the solenoid's own name.
  if (b != nullptr) sol_.ClassCalculateForBlock::SetLabel(b->GetLabel().c_str());
  ShowDerivedValues();
}

void TSolDlg::Tune() {
  sol_.Tune(momentum_);
  ShowTunedValues();
  ShowDerivedValues();
}

void TSolDlg::OpticalMatrix() {
  // Recomputed first, so that the matrix dialog opens on values that match the edits made so far.
  sol_.RecomputeMatrices(0);
  RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, sol_);
  UpdateMatrixControls();
}

void TSolDlg::CmOk() {
  if (CheckSolenoidGeometry(sol_)) TDOB::CmOk();
}

void TSolDlg::CmCancel() {
  // The casts limit each assignment to the base portion that was saved; the single fields around
  // them are restored one by one.
  static_cast<o_solenoid&>(sol_) = savedCoil_;
  sol_.direction = savedDirection_;
  sol_.useSoftCorrections = savedSoftEdge_;
  sol_.useGlobalMatrix = savedGlobalMatrix_;
  sol_.tuningParameter = savedTuning_;
  sol_.driftMode = savedDriftMode_;
  static_cast<ClassCalculateForBlock&>(sol_) = savedTarget_;
  TDOB::CmCancel();
}

void TSolDlg::CmHelp() { OpenHelpDocument(kSolenoidHelpTopic); }

}  // namespace zefa::ui
