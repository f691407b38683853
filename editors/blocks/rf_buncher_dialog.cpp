/*
 * Edits an RF buncher in place and shows what it does to the setting fragment at three energies.
 * SetupWindow keeps the old values in saved_ and traces the fragment's columns once; after that
 * each accepted edit goes straight to the block, and the changes that affect the results end in
 * UpdateMatrixControls, which recalculates times, phases and final energies from the block and the
 * stored columns. Since the block changes before OK, CmCancel has to write the saved values back.
 */
#include "editors/blocks/rf_buncher_dialog.h"

#include <algorithm>
#include <optional>

#include "beamline/buncher_phase_scan.h"
#include "editors/blocks/rf_buncher_plots.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {
constexpr const char* kRfBuncherHelpTopic = "help/rf_buncher.html";
}  // namespace

TBuncherDlg::TBuncherDlg(QWidget* parent, BLOCK_Buncher& buncher, int resourceId)
    : RfBlockDialog(parent, buncher, kRfBuncherFamily, resourceId) {
  SetNumberField(kBeforeCell, "Distance before", kBlockPartLengthRange);
  SetNumberField(kMiddleCell, "Gap", kBuncherGapRange);
  SetNumberField(kAfterCell, "Distance after", kBlockPartLengthRange);
  SetNumberField(kManualTtfCell, "Transit time factor", kNonNegativeRange);
  OnChange(kMiddleCell, [this] { GapChanged(); });
  for (int id : {kBeforeCell, kAfterCell}) OnChange(id, [this] { GeometryChanged(); });
  OnChange(kManualTtfCell, [this] {
    if (const std::optional<double> ttf = FieldNumber(kManualTtfCell)) rf_.SetTtfManual(*ttf);
    UpdateMatrixControls();
  });
  for (int id : {kCalculatedTtfRadio, kManualTtfRadio}) OnCommand(id, [this] { TtfModeChanged(); });
  OnChange(kSpreadMeasureCombo, [this] {
    if (IsReady()) rf_.tuningMode = SelectedIndex(kSpreadMeasureCombo);
  });
  OnCommand(kBuncherPlotButton, [this] { PlotBuncherPhaseScan(this, rf_, columns_); });
  OnCommand(kBuncherOptimizationButton, [this] { PlotBuncherPhaseVoltageMap(this, rf_, columns_); });
  ShowControl(kUnusedOptimizationButton, false);
}

void TBuncherDlg::SetupWindow() {
  // Taken before anything below can touch the block. The values follow the field order of Saved;
  // the two modes are both int, so swapping them would still compile.
  saved_ = {rf_.Gap(), rf_.DistanceBefore(), rf_.DistanceAfter(), rf_.ttfMode, rf_.tuningMode, rf_.GetTtfManual()};
  // The buncher strips nothing: its charge change is that of the field element upstream, which its
  // tuning takes again; the cell shows it.
  rf_.TakeUpstreamChargeChange();
  TDOB::SetupWindow();
  SetReadOnly(kChargeChangeCell, true);
  // GapChanged, GeometryChanged and the combo handler return while the flag is off, so filling the
  // cells does not send rounded text back to the block.
  SetReady(false);
  SetText(kMiddleCell, TidyNumber("%.5f", rf_.Gap()));
  FillList(kSpreadMeasureCombo, {std::begin(kBuncherSpreadNames), std::end(kBuncherSpreadNames)});
  // A stored mode outside 0..3 shows the nearest entry, such as 7 as entry 3, without changing the
  // block.
  SelectIndex(kSpreadMeasureCombo, std::clamp(rf_.tuningMode, 0, 3));
  BLOCK* before = rf_.PrevEnabled();
  SetupRf(TraceRfColumns(before != nullptr ? *before : rf_), "%.5f");
  SetChecked(rf_.ttfMode == 0 ? kCalculatedTtfRadio : kManualTtfRadio);
  const int ttfMode = rf_.ttfMode;
  // Mode 0 is set just long enough to get the calculated factor at the central energy, column 1,
  // even when the block uses the manual one.
  rf_.ttfMode = 0;
  SetText(kCalculatedTtfField, TidyNumber("%.3f", rf_.TransitTimeFactor(columns_.energy[1])));
  rf_.ttfMode = ttfMode;
  SetText(kManualTtfCell, TidyNumber("%.3f", rf_.GetTtfManual()));
  EnableControl(kManualRfCell, rf_.frequencyMode == 1);
  EnableControl(kManualTtfCell, rf_.ttfMode == 1);
  // Must precede the next two calls, which return at once while the dialog is not ready.
  SetReady(true);
  SelectTunedParameter();
  UpdateMatrixControls();
}

void TBuncherDlg::UpdateMatrixControls() {
  if (!IsReady()) return;
  TDOB::UpdateMatrixControls();
  const double omega = rf_.AngularFrequency();
  for (int c = 0; c < 3; ++c) {
    const double middle = TimeToGapMiddle(columns_.time[c], columns_.energy[c], rf_.Gap(), rf_.DistanceBefore());
    SetText(kTimeFieldFirst + c, Format("%.1f", middle));
    SetText(kPhaseFieldFirst + c, Format("%.1f", RfPhaseSigned(middle, omega, rf_.phaseShift)));
    const double after = rf_.EnergyKick(*gSettingNucleus, columns_.energy[c], columns_.time[c]);
    SetText(kPositionFieldFirst + c, IsFinalEnergy(after) ? Format("%.2f", after) : std::string("stopped"));
  }
}

void TBuncherDlg::GapChanged() {
  if (!IsReady()) return;
  const std::optional<double> gap = FieldNumber(kMiddleCell);
  if (!gap) return;
  rf_.SetGap(*gap);
  // Applies the selected quantity again at the new gap and rewrites the other row; it also
  // refreshes the results, so no separate update is needed.
  TunedValueChanged(selectedRow_);
}

void TBuncherDlg::GeometryChanged() {
  if (!IsReady()) return;
  if (const std::optional<double> before = FieldNumber(kBeforeCell)) rf_.SetDistanceBefore(*before);
  if (const std::optional<double> after = FieldNumber(kAfterCell)) rf_.SetDistanceAfter(*after);
  UpdateMatrixControls();
}

void TBuncherDlg::TtfModeChanged() {
  if (!IsReady()) return;
  rf_.ttfMode = IsChecked(kCalculatedTtfRadio) ? 0 : 1;
  EnableControl(kManualTtfCell, rf_.ttfMode == 1);
  UpdateMatrixControls();
}

void TBuncherDlg::TuneFromPrevious() {
  {
    // The upstream tuning comes first because the phase scan works on the block as tuned.
    // Notifications are held back since the phase cell's handler would read its text into the
    // block: a tuned phase of 123.456 would become 123.46.
    auto quiet = SuspendNotifications();
    TuneBlockFromUpstream(&rf_);
    rf_.phaseShift = ScanBuncherPhase(rf_, columns_, rf_.tuningMode).tunedPhase;
    SetText(kPhaseShiftCell, TidyNumber("%.2f", rf_.phaseShift));
  }
  UpdateMatrixControls();
}

void TBuncherDlg::CmCancel() {
  // The gap is handed over because the shared RF code does not save it; the buncher's own values
  // follow, and the base class finishes the cancel.
  RestoreRf(saved_.gap);
  rf_.SetDistanceBefore(saved_.before);
  rf_.SetDistanceAfter(saved_.after);
  rf_.ttfMode = saved_.ttfMode;
  rf_.SetTtfManual(saved_.ttf);
  rf_.tuningMode = saved_.tuningMode;
  TDOB::CmCancel();
}

void TBuncherDlg::CmHelp() { OpenHelpDocument(kRfBuncherHelpTopic); }

}  // namespace zefa::ui
