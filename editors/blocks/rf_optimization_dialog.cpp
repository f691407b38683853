/*
 * Collects the ranges, point counts and weights for an RF separator optimisation and keeps them in
 * gTargetWedgeSettings, where the target fields hold the scanned quantity and the wedge1 fields
 * the slits size. SetupWindow fills the cells from these settings, with default ranges when the
 * tuning mode differs from that of the last accepted dialog; CmOk reads the cells back. The fields
 * for nucleon ranges, weights and primary beam are handled by free functions that work on a Dialog
 * passed in. The registered launcher supplies the maximum deflection and, after OK, records the
 * separator for the scan.
 */
#include "editors/blocks/rf_optimization_dialog.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "engine/rf_figures_of_merit.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/file_dialogs.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kTargetWedgeOptionGroup = 25;

}  // namespace

// Tuning mode of the last dialog closed with OK; -1 until there has been one, which also makes
// CmDefaultRanges set the point counts.
int T_RFopt_Dlg::sLastTuningMode = -1;

std::string RfTuningText(const BLOCK_Kicker& separator, bool dialog) {
  if (separator.tuningMode == kFindPosition)
    return dialog ? "find the POSITION value\nusing the phase shift" : "find the POSITION value using the phase shift";
  // A target outside 0..5 takes the name at the nearer end, so the table is not read past its six
  // entries.
  const char* name = kRfPositionNames[std::clamp(separator.tuningTarget, 0, 5)];
  return dialog ? Format("find the PHASE SHIFT using\nthe position value: \"%s\"", name)
                : std::string("find the PHASE SHIFT using the position value: ") + name;
}

// Builds the text from whatever is set: without a projectile it starts with the target, and
// without a target the arrow is left out too.
std::string OptimisationReactionText() {
  std::string reaction;
  if (gProjectile) {
    const Celement& beam = *gProjectile;
    reaction = Format("%s(%.1f MeV/u) + ", beam.GetText(0).c_str(), gProjectile->GetEnergy());
  }
  if (gTargetBlock) reaction += gTargetBlock->Material().GetText(0) + " -> ";
  if (gSelectedNucleus) reaction += gSelectedNucleus->GetText(0);
  return reaction;
}

T_RFopt_Dlg::T_RFopt_Dlg(QWidget* parent, BLOCK_Kicker& separator, double maximumDeflection)
    : Dialog(parent, kRfOptimizationDialog), separator_(separator), deflection_(maximumDeflection) {
  SetNumberField(kRfScanMinEdit, "Scan minimum", kAnyNumber);
  SetNumberField(kRfScanMaxEdit, "Scan maximum", kAnyNumber);
  SetNumberField(kRfScanPointsEdit, "Scan points", kCountRange);
  SetNumberField(kRfWidthMinEdit, "Minimum slits size", InUnit(kNonNegativeRange, "mm"));
  SetNumberField(kRfWidthMaxEdit, "Maximum slits size", InUnit(kNonNegativeRange, "mm"));
  SetNumberField(kRfWidthPointsEdit, "Slits size points", kCountRange);
  CheckSharedScanFields(*this);
  OnCommand(kRfDefaultRangesButton, [this] { CmDefaultRanges(); });
  OnCommand(kRfBrowseLogButton, [this] { CmBrowse(); });
}

void T_RFopt_Dlg::SetupWindow() {
  SetText(kRfReactionText, OptimisationReactionText());
  SetText(kRfTuningText, RfTuningText(separator_, true));
  // The comparison serves as the index: entry 0 for kFindPosition, entry 1 for the other mode.
  SetText(kRfScanLabel, kRfScanTexts[separator_.tuningMode != kFindPosition].dialogLabel);
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  ShowSharedScanFields(*this, s);
  // The scan axis means something different in each mode, 0 to 180 against plus or minus the
  // deflection, so ranges kept from the other mode are replaced.
  if (sLastTuningMode == -1 || sLastTuningMode != separator_.tuningMode)
    CmDefaultRanges();
  else
    ShowRanges();
  // Comes after the default ranges, which on a first opening set the point counts shown here.
  SetText(kRfScanPointsEdit, std::to_string(s.targetPoints));
  SetText(kRfWidthPointsEdit, std::to_string(s.wedge1Points));
  ShowLogName();
}

// Writes into the global settings and shows them from there. With a deflection of 30 the slits run
// from 2 to 30, and the scan from -30 to 30 unless the mode is kFindPosition.
void T_RFopt_Dlg::CmDefaultRanges() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  s.wedge1Min = 2.0;
  s.wedge1Max = deflection_;
  s.targetMin = separator_.tuningMode == kFindPosition ? 0 : -deflection_;
  s.targetMax = separator_.tuningMode == kFindPosition ? 180 : deflection_;
  // Once a dialog has been accepted, the defaults button resets the ranges and leaves the user's
  // point counts.
  if (sLastTuningMode == -1) {
    s.wedge1Points = 5;
    s.targetPoints = 20;
    SetText(kRfScanPointsEdit, std::to_string(s.targetPoints));
    SetText(kRfWidthPointsEdit, std::to_string(s.wedge1Points));
  }
  ShowRanges();
}

void T_RFopt_Dlg::ShowRanges() {
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  SetText(kRfScanMinEdit, TidyNumber("%.3g", s.targetMin));
  SetText(kRfScanMaxEdit, TidyNumber("%.3g", s.targetMax));
  SetText(kRfWidthMinEdit, TidyNumber("%.3g", s.wedge1Min));
  SetText(kRfWidthMaxEdit, TidyNumber("%.3g", s.wedge1Max));
}

void T_RFopt_Dlg::ShowLogName() { SetText(kRfLogNameText, ExtractFileName(gRfOptimisationFile, true)); }

void CheckSharedScanFields(Dialog& dialog) {
  dialog.SetNumberField(kRfProtonsEdit, "+/- PROTONS", kNonNegativeCountRange);
  dialog.SetNumberField(kRfNeutronsEdit, "+/- NEUTRONS", kNonNegativeCountRange);
  const char* weights[] = {"WI", "WP", "WIP"};
  // The weight cells have consecutive ids in the order intensity, purity, product; showing and
  // reading them depends on the same order.
  for (int k = 0; k < 3; ++k) dialog.SetNumberField(kRfFirstWeightEdit + k, weights[k], kNonNegativeRange);
}

void ShowSharedScanFields(Dialog& dialog, const TargetWedgeSettings& s) {
  dialog.SetText(kRfProtonsEdit, std::to_string(s.deltaProtons));
  dialog.SetText(kRfNeutronsEdit, std::to_string(s.deltaNeutrons));
  const double weights[] = {s.weightIntensity, s.weightPurity, s.weightProduct};
  for (int k = 0; k < 3; ++k) dialog.SetText(kRfFirstWeightEdit + k, TidyNumber("%.3f", weights[k]));
  dialog.ShowControl(kRfErrorText, false);
  // Starts unticked on each opening, so the option group is marked as changed only when the user
  // asks for it in that session.
  dialog.SetChecked(kRfMakeDefaultBox, false);
  dialog.SetChecked(kRfPrimaryBeamBox, s.primaryBeam > 0);
}

void ReadSharedScanFields(const Dialog& dialog, TargetWedgeSettings& s) {
  // Counts are cut to whole numbers, not rounded: 2.7 becomes 2.
  s.deltaProtons = static_cast<int>(CellDouble(dialog.Text(kRfProtonsEdit)));
  s.deltaNeutrons = static_cast<int>(CellDouble(dialog.Text(kRfNeutronsEdit)));
  s.primaryBeam = dialog.IsChecked(kRfPrimaryBeamBox) ? 1 : 0;
  s.weightIntensity = CellDouble(dialog.Text(kRfFirstWeightEdit));
  s.weightPurity = CellDouble(dialog.Text(kRfFirstWeightEdit + 1));
  s.weightProduct = CellDouble(dialog.Text(kRfFirstWeightEdit + 2));
  if (dialog.IsChecked(kRfMakeDefaultBox)) MarkOptionGroupChanged(kTargetWedgeOptionGroup);
}

// path is both input and output: it proposes the file name and receives the choice, made relative
// to the results folder. It stays as it was when the user cancels.
bool ChooseAnalysisLog(std::string& path) {
  FileDialogData data;
  data.filter = "Analysis log-file (*.fit)|*.fit|";
  data.defaultExtension = "*";
  data.initialFolder = gOptimisationResultsFolder;
  data.fileName = path;
  if (!ChooseFileToOpen(data)) return false;
  path = data.fileName;
  MakeRelativePath(path, gOptimisationResultsFolder);
  return true;
}

void T_RFopt_Dlg::CmBrowse() {
  if (ChooseAnalysisLog(gRfOptimisationFile)) ShowLogName();
}

double T_RFopt_Dlg::Number(int id) const { return CellDouble(Text(id)); }

void T_RFopt_Dlg::CmOk() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  ReadSharedScanFields(*this, s);
  s.targetMin = Number(kRfScanMinEdit);
  s.targetMax = Number(kRfScanMaxEdit);
  s.targetPoints = static_cast<int>(Number(kRfScanPointsEdit));
  s.wedge1Min = Number(kRfWidthMinEdit);
  s.wedge1Max = Number(kRfWidthMaxEdit);
  s.wedge1Points = static_cast<int>(Number(kRfWidthPointsEdit));
  // Runs once all three values of each axis have been read, since minimum, maximum and point count
  // are passed together.
  NormaliseRfScanRange(s.targetMin, s.targetMax, s.targetPoints);
  NormaliseRfScanRange(s.wedge1Min, s.wedge1Max, s.wedge1Points);
  // Set at OK and nowhere else, so after a cancelled dialog the next opening still compares with
  // the last accepted mode.
  sLastTuningMode = separator_.tuningMode;
  Dialog::CmOk();
}

void RegisterRfOptimizationDialog() {
  RegisterBlockDialog(kRfOptimizationDialog, [](QWidget* parent, BLOCK& block) -> int {
    auto* separator = dynamic_cast<BLOCK_Kicker*>(&block);
    // A block of another type counts as a cancel, and no dialog is shown.
    if (separator == nullptr) return kIdCancel;
    double deflection = 0;
    // The deflection needs the central column, index 1, held by the separator's own dialog. With
    // another parent or no setting nucleus it stays 0, and so do the default limits taken from it.
    if (auto* owner = dynamic_cast<TKickerDlg*>(parent); owner != nullptr && gSettingNucleus != nullptr)
      deflection = TKickerDlg::MaximumDeflection(*separator, owner->Columns().energy[1], owner->Columns().time[1]);
    const int result = T_RFopt_Dlg(parent, *separator, deflection).Execute();
    if (result == kIdOk) gTargetWedgeSettings.rfScan.Set(separator, separator->Resolve());
    return result;
  });
}

}  // namespace zefa::ui
