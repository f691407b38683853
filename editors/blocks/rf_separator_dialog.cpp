/*
 * Edits the separator in place: the control handlers write to the block as soon as a field
 * changes, and Cancel puts back the values saved when the dialog was built and set up. Handlers
 * return early until the dialog is ready, so filling the controls does not write back into the
 * block. Changes of geometry, plane or tuning end in UpdateMatrixControls, which works out phase,
 * position and dispersion for the three energy columns. The optimisation button prepares the
 * tuning target and the slits, lets the main window run the scan, then restores both.
 */
#include "editors/blocks/rf_separator_dialog.h"

#include <algorithm>
#include <optional>

#include "beamline/beam_line.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/button_glyphs.h"
#include "editors/blocks/rf_separator_plot.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr const char* kRfSeparatorHelpTopic = "help/rf_separator.html";
constexpr int kTuneButtonPicture = kBlockPictureFirst + kRFseparBlock;
constexpr int kScanIntervals = 90;

// The manual target of the same sign: 4 for 0, 2 and 4; 5 for 1, 3 and 5.
int ManualTarget(int target) { return target % 2 == 0 ? kManualFalling : kManualRising; }

// Slope of the least-squares line through the points.
double Slope(const std::array<double, 3>& x, const std::array<double, 3>& y) {
  // The points (1, 2), (2, 4), (3, 6) give means 2 and 4, sxy = 4, sxx = 2 and a slope of 2.
  const double mx = (x[0] + x[1] + x[2]) / 3, my = (y[0] + y[1] + y[2]) / 3;
  double sxy = 0, sxx = 0;
  for (int i = 0; i < 3; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  // Three equal x values have no slope; 0 avoids the division by zero.
  return sxx > 0 ? sxy / sxx : 0;
}

}  // namespace

TKickerDlg::TKickerDlg(QWidget* parent, BLOCK_Kicker& kicker, int resourceId)
    : RfBlockDialog(parent, kicker, kRfSeparatorFamily, resourceId) {
  SetNumberField(kKickerGapCell, "Gap", InUnit(kElectrodeGapRange, "mm"));
  SetNumberField(kBeforeCell, "Distance before", kBlockPartLengthRange);
  SetNumberField(kMiddleCell, "Electrode length", kBlockPartLengthRange);
  SetNumberField(kAfterCell, "Distance after", kBlockPartLengthRange);
  // The three lengths share one handler because GeometryChanged stores them together.
  for (int id : {kBeforeCell, kMiddleCell, kAfterCell}) OnChange(id, [this] { GeometryChanged(); });
  SetTextLimit(kOptimizationBlockCombo, 80);
  OnChange(kKickerGapCell, [this] { GapChanged(); });
  for (int id : {kKickerHorizontalRadio, kKickerVerticalRadio}) OnCommand(id, [this] { PlaneChanged(); });
  for (int id : {kFindPositionRadio, kFindPhaseRadio}) OnCommand(id, [this] { TuningModeChanged(); });
  for (int k = 0; k < 6; ++k) OnCommand(kTargetRadioFirst + k, [this] { TuningPositionChanged(); });
  OnCommand(kAutoSlitsBox, [this] {
    if (IsReady()) rf_.autoSlits = IsChecked(kAutoSlitsBox) ? 1 : 0;
  });
  OnChange(kOptimizationBlockCombo, [this] { OptimizationBlockChanged(); });
  OnCommand(kOptimizationButton, [this] { CmOptimization(); });
  OnCommand(kPhaseScanPlotButton, [this] { PlotRfSeparatorPhaseScan(this, rf_, columns_); });
  // The slits of both planes are kept here, the other values in SetupWindow; CmCancel needs both
  // sets.
  saved_.x.Assign(kicker.Plane(0).slits);
  saved_.y.Assign(kicker.Plane(1).slits);
}

// Index 0 is the separator itself, 2 the second enabled block after it. An index past the end of
// the line gives null, a negative one the separator. The order must match the list filled in
// SetupWindow.
BLOCK* TKickerDlg::OptimizationCandidate(int index) const {
  BLOCK* b = &rf_;
  for (int i = 0; i < index && b != nullptr; ++i) b = b->NextEnabled();
  return b;
}

void TKickerDlg::SetupWindow() {
  saved_.plane = rf_.plane;
  saved_.gap = rf_.Gap();
  saved_.before = rf_.DistanceBefore();
  saved_.electrode = rf_.ElectrodeLength();
  saved_.after = rf_.DistanceAfter();
  saved_.seMethod = rf_.GetSEMethod();
  saved_.tuningMode = rf_.tuningMode;
  saved_.tuningTarget = rf_.tuningTarget;
  saved_.autoSlits = rf_.autoSlits;
  TDOB::SetupWindow();
  SetReady(false);
  std::vector<std::string> labels;
  int selected = -1;
  for (BLOCK* b = &rf_; b != nullptr; b = b->NextEnabled()) {
    if (rf_.Refers(b)) selected = static_cast<int>(labels.size());
    labels.push_back(b->GetLabel());
  }
  FillList(kOptimizationBlockCombo, labels);
  // A reference to a block that is not in the list is dropped, and the list then shows the
  // separator. The value saved below is taken after this, so Cancel does not bring the old
  // reference back.
  if (selected < 0) rf_.SetFrom(nullptr);
  SelectIndex(kOptimizationBlockCombo, std::max(selected, 0));
  saved_.optimizationBlock = rf_.Resolve();
  SetText(kMiddleCell, TidyNumber("%.2f", rf_.ElectrodeLength()));
  SetText(kKickerGapCell, TidyNumber("%.2f", rf_.Gap()));
  SetupRf(TraceRfColumns(rf_), "%.2f");
  SetChecked(rf_.plane == 0 ? kKickerHorizontalRadio : kKickerVerticalRadio);
  SetChecked(rf_.tuningMode == kFindPosition ? kFindPositionRadio : kFindPhaseRadio);
  // The clamp keeps the id within the six radio buttons; the block's own value stays as it is.
  SetChecked(kTargetRadioFirst + std::clamp(rf_.tuningTarget, 0, 5));
  SetChecked(kAutoSlitsBox, rf_.autoSlits != 0);
  for (int c = 0; c < 3; ++c) SetText(kTimeFieldFirst + c, Format("%.2f", columns_.time[c]));
  SetText(kPreviousButton, "Tune the RF\n   separator");
  SetButtonGlyphs(*this, {{kPreviousButton, kTuneButtonPicture, kBlockPictureWidth, kBlockPictureHeight}});
  EnableControl(kPreviousButton, true);
  // Has to precede the calls below: TuningModeChanged and SectionElementChanged do nothing while
  // the dialog is not ready.
  SetReady(true);
  SelectTunedParameter();
  RFSourceChanged();
  TuningModeChanged();
  SectionElementChanged();
}

void TKickerDlg::UpdateMatrixControls() {
  TDOB::UpdateMatrixControls();
  const double omega = rf_.RFAngularFrequency();
  std::array<double, 3> positions{}, momenta{};
  for (int c = 0; c < 3; ++c) {
    SetText(kPhaseFieldFirst + c, Format("%.2f", RfPhaseInTurn(columns_.time[c], omega, rf_.phaseShift)));
    positions[c] = rf_.Deflection(*gSettingNucleus, columns_.energy[c], columns_.time[c], 0);
    momenta[c] = NucleusMomentumFromEnergy(*gSettingNucleus, columns_.energy[c], 0);
    SetText(kPositionFieldFirst + c, Format("%.2f", positions[c]));
  }
  // The slope is in mm per unit of momentum; times the middle column's momentum and 0.01 it
  // becomes mm per percent. A slope of 0.005 at momentum 20000 gives 1 mm per percent.
  SetText(kKickerDispersionField, TidyNumber("%.3f", Slope(momenta, positions) * momenta[1] * 0.01));
  const SlitRange& slits = rf_.Plane(rf_.DeflectionPlane()).slits;
  SetText(kSlitCentreField, slits.IsEnabled() ? TidyNumber("%.2f", slits.Centre()) : "no slits");
  // This field shows the half width, while the optimisation scan counts in full widths.
  SetText(kSlitSizeField, slits.IsEnabled() ? TidyNumber("%.2f", slits.HalfWidth()) : "no slits");
}

// An unreadable entry leaves the block's last gap in force. After a valid one the selected row is
// handled as if it had just changed, because field and voltage are tied through the gap.
void TKickerDlg::GapChanged() {
  if (!IsReady()) return;
  const std::optional<double> gap = FieldNumber(kKickerGapCell);
  if (!gap) return;
  rf_.SetGap(*gap);
  TunedValueChanged(selectedRow_);
}

void TKickerDlg::GeometryChanged() {
  if (!IsReady()) return;
  const std::optional<double> before = FieldNumber(kBeforeCell);
  const std::optional<double> electrode = FieldNumber(kMiddleCell);
  const std::optional<double> after = FieldNumber(kAfterCell);
  // Nothing is stored unless all three fields hold a number, so a half-typed entry cannot change
  // part of the geometry.
  if (!before || !electrode || !after) return;
  // Compared before the new length is stored; afterwards the two would be equal and the length
  // mode would not be set again.
  const bool electrodeChanged = *electrode != rf_.ElectrodeLength();
  rf_.SetDistanceBefore(*before);
  rf_.SetElectrodeLength(*electrode);
  rf_.SetDistanceAfter(*after);
  if (electrodeChanged && rf_.GetSEMethod() == kElementMethod) rf_.SetLengthMode(kElementMethod);
  UpdateMatrixControls();
}

void TKickerDlg::PlaneChanged() {
  if (!IsReady()) return;
  rf_.plane = IsChecked(kKickerHorizontalRadio) ? 0 : 1;
  UpdateMatrixControls();
}

void TKickerDlg::TuningModeChanged() {
  if (!IsReady()) return;
  rf_.tuningMode = IsChecked(kFindPositionRadio) ? kFindPosition : kFindPhase;
  // The six target positions matter only when the tuning looks for the phase.
  for (int k = 0; k < 6; ++k) EnableControl(kTargetRadioFirst + k, rf_.tuningMode == kFindPhase);
  EnableAutoSlits();
}

void TKickerDlg::TuningPositionChanged() {
  if (!IsReady()) return;
  for (int k = 0; k < 6; ++k)
    if (IsChecked(kTargetRadioFirst + k)) rf_.tuningTarget = k;
  EnableAutoSlits();
}

void TKickerDlg::EnableAutoSlits() {
  // Automatic slits go with targets 0 to 3; the two manual targets, 4 and 5, take the slit
  // position as given.
  EnableControl(kAutoSlitsBox, rf_.tuningMode == kFindPhase && rf_.tuningTarget < kManualFalling);
}

void TKickerDlg::OptimizationBlockChanged() {
  if (!IsReady()) return;
  rf_.SetFrom(OptimizationCandidate(SelectedIndex(kOptimizationBlockCombo)));
}

void TKickerDlg::SectionElementChanged() {
  if (!IsReady()) return;
  // Read before the base class stores the new method, to recognise a switch away from the section
  // method.
  const int old = rf_.GetSEMethod();
  TDOB::SectionElementChanged();
  const bool section = rf_.GetSEMethod() == kSectionMethod;
  EnableControl(kBeforeCell, section);
  EnableControl(kAfterCell, section);
  if (old == kSectionMethod && !section) {
    // The drifts are zeroed through their fields, whose change handler GeometryChanged passes the
    // values on to the block.
    SetText(kBeforeCell, "0");
    SetText(kAfterCell, "0");
    UpdateMatrixControls();
  }
}

void TKickerDlg::TuneFromPrevious() {
  TuneBlockFromUpstream(&rf_);
  if (rf_.tuningMode == kFindPhase) {
    // Without this, the text rounded to two decimals would come back through the change handler
    // and replace the exact phase just found.
    auto quiet = SuspendNotifications();
    SetText(kPhaseShiftCell, TidyNumber("%.2f", rf_.phaseShift));
  }
  UpdateMatrixControls();
}

// Tries 91 phase shifts from 0.001 to 359.999 degrees, about 4 degrees apart; i = 45 gives 180.
// The result is the largest signed value, not the largest magnitude. The block is changed during
// the scan, so its phase shift is put back before the return.
double TKickerDlg::MaximumDeflection(BLOCK_Kicker& kicker, double energy, double time) {
  const double phase = kicker.phaseShift;
  double maximum = -1e50;
  for (int i = 0; i <= kScanIntervals; ++i) {
    kicker.phaseShift = 0.001 + i * (359.999 - 0.001) / kScanIntervals;
    maximum = std::max(maximum, kicker.Deflection(*gSettingNucleus, energy, time, 0));
  }
  kicker.phaseShift = phase;
  return maximum;
}

void TKickerDlg::CmOptimization() {
  // The analysis scans the slits of the block the list shows: the separator's own until
  // another is chosen.
  rf_.SetFrom(OptimizationCandidate(SelectedIndex(kOptimizationBlockCombo)));
  // Checked before the target or the slits are touched, so this exit has nothing to restore.
  if (rf_.Resolve() == nullptr) {
    User().MessageBox("The block chosen for the analysis is not an enabled block at or after the separator: "
                      "nothing is calculated.\nChoose a block with slits in the list.",
                      "RF separator optimization", mb::kOk | mb::kIconError);
    return;
  }
  if (gMainWindowTarget != nullptr) Send(gMainWindowTarget, kCmRfFitLogName);
  const int target = rf_.tuningTarget;
  // The scan prescribes the slit centre, so a target that picks its own position is replaced by
  // the manual one of the same sign: Minimum (2) becomes 4, Maximum (3) becomes 5.
  if (rf_.tuningMode == kFindPhase) rf_.tuningTarget = ManualTarget(target);
  if (RunRegisteredBlockDialog(kRfOptimizationDialog, this, rf_) == kIdOk) {
    // Resolved again because the block is looked up anew after the modal dialog has closed.
    if (BLOCK* block = rf_.Resolve()) {
      hide();
      SlitRange& slits = block->Plane(rf_.DeflectionPlane()).slits;
      SlitRange kept;
      // The copy must be taken before the slits are opened below, as it is the only record of the
      // user's setting.
      kept.Assign(slits);
      slits.Enable();
      // With symmetry off the two edges are set independently. The wide bounds and limits leave
      // room for the widths and centres the scan will set.
      slits.SetSymmetric(false, 0);
      slits.SetLowerBound(-10000, 0);
      slits.SetUpperBound(10000, 0);
      slits.SetLimits(-10000, 10000, false, 0);
      if (gMainWindowTarget != nullptr) Send(gMainWindowTarget, kCmRfSeparatorScan);
      // Relies on the scan having finished when Send returns; restoring earlier would overwrite
      // the widths it sets.
      slits.Assign(kept);
      show();
    }
  }
  // Reached after Cancel in the optimisation dialog as well, so the manual target never outlives
  // this call.
  rf_.tuningTarget = target;
}

// Undoes what the handlers wrote while the dialog was open, before the base class ends it. A new
// field that writes straight to the block needs a member in Saved and a line here.
void TKickerDlg::CmCancel() {
  RestoreRf(saved_.gap);
  rf_.plane = saved_.plane;
  rf_.tuningMode = saved_.tuningMode;
  rf_.tuningTarget = saved_.tuningTarget;
  rf_.SetDistanceBefore(saved_.before);
  rf_.SetElectrodeLength(saved_.electrode);
  rf_.SetDistanceAfter(saved_.after);
  rf_.autoSlits = saved_.autoSlits;
  rf_.Plane(0).slits.CopyLimits(saved_.x);
  rf_.Plane(1).slits.CopyLimits(saved_.y);
  rf_.SetFrom(saved_.optimizationBlock);
  TDOB::CmCancel();
}

void TKickerDlg::CmHelp() { OpenHelpDocument(kRfSeparatorHelpTopic); }

}  // namespace zefa::ui
