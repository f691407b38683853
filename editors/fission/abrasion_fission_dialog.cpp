/*
 * Edits the abrasion-fission regions directly in gAfFissileRegion and gOptions, so each accepted
 * keystroke takes effect before OK. Cell handlers store the numbers, and RefreshHints,
 * RefreshCells and ApplyUseMask, called in that chain, bring the display back in step. The ready
 * flag keeps the handlers quiet while code fills the cells, and calculated_ tells whether the
 * estimate still belongs to the current inputs. Cancel relies on two snapshots, copy_ from the
 * constructor and saved_ from SetupWindow. A second, read-only dialog shows the saved set before
 * it is restored.
 */
#include "editors/fission/abrasion_fission_dialog.h"

#include <cmath>
#include <optional>

#include "platform/ui/command_ids.h"
#include "reactions/abrasion_fission_limits.h"
#include "deexcitation/af_fissile_region.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/abrasion_fission_plot.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/mechanisms.h"
#include "foundation/element_tables.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "documents/experiment_reader.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kAbrasionFissionOptionGroup = 17;
// One more than the regions: the last computed entry has hint cells but no region of its own to be
// copied into.
constexpr int kHintCount = kAbrasionFissionRegionCount + 1;

// Zero takes the plain format, since it would otherwise fall into the exponent branch meant for
// small values: 12.34 uses %.1f, 0.05 uses %.3e.
std::string CrossSectionText(double cs) { return TidyNumber(cs > 0.1 || cs == 0 ? "%.1f" : "%.3e", cs); }

// The region cells of both dialogs: radios, boxes, nucleus buttons, cells.
void ShowRegion(Dialog& dialog, int i, const AF_FissileNucleus& nucleus) {
  dialog.SetText(kAfNucleusButton + i, nucleus.GetText());
  dialog.SetText(kAfCrossSectionCell + i, CrossSectionText(nucleus.GetCrossSection()));
  dialog.SetText(kAfExcitationCell + i, TidyNumber("%.1f", nucleus.GetExcitationEnergy()));
}

// Ends with a plus sign because both callers append the target.
std::string BeamText(const Celement& beam, double energy) {
  return Format("%s (%.1f MeV/u)  +  ", beam.GetText().c_str(), energy);
}

// Symbols are two characters wide with a space filling the second place, so "U " is cut to "U" and
// "Pb" stays whole.
std::string TargetSymbol(int Z) {
  const auto symbol = ElementSymbol(Z);
  return std::string(symbol.data(), symbol[1] == ' ' ? 1 : 2);
}

}  // namespace

TAbrasionFissionDlg::TAbrasionFissionDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId), copy_(std::make_unique<AF_FissileRegion>()) {
  // Copied before SetupWindow calls Ensure on the region set, so Cancel can return to the state
  // from before the dialog touched it.
  if (gAfFissileRegion) copy_->Assign(*gAfFissileRegion);
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    SetNumberField(kAfExcitationCell + i, "Excitation energy", InUnit(kNonNegativeRange, "MeV"));
    SetNumberField(kAfCrossSectionCell + i, "Cross section", InUnit(kNonNegativeRange, "mb"));
    // ReadRegionCells reads the cells of all regions at once. If it ran while code was still
    // filling them, old text in the later cells would overwrite the regions.
    for (int id : {kAfExcitationCell + i, kAfCrossSectionCell + i}) OnChange(id, [this] {
        if (IsReady()) ReadRegionCells();
      });
    OnCommand(kAfPrimaryRadio + i, [this] { ApplyPrimaryRegion(); });
    OnCommand(kAfUseBox + i, [this] {
      if (IsReady()) ApplyUseMask();
    });
    OnCommand(kAfNucleusButton + i, [this, i] { ChooseNucleus(i); });
    OnCommand(kAfUseHint + i, [this, i] { UseHint(i); });
  }
  // The boundaries and coefficients are checked against their limits with their own messages.
  SetNumberField(kAfBoundaryCell, "LOW-MIDDLE boundary", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kAfBoundaryCell + 1, "MIDDLE-HIGH boundary", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kAfZbCoefCell, "coef for Zb", kNonNegativeRange);
  SetNumberField(kAfNbCoefCell, "coef for Nb", kNonNegativeRange);
  // The int cast gives both list elements one type; an enumerator beside an int would not let the
  // loop deduce its list.
  for (int id : {int(kAfBoundaryCell), kAfBoundaryCell + 1}) OnChange(id, [this] {
      if (IsReady()) ReadBoundaries();
    });
  for (int id : {kAfZbCoefCell, kAfNbCoefCell}) OnChange(id, [this] {
      if (IsReady()) ReadCoefficients();
    });
  OnCommand(kAfUseAllHints, [this] {
    for (int i = 0; i < kAbrasionFissionRegionCount; ++i) UseHint(i);
  });
  OnCommand(kAfCalculateButton, [this] {
    if (NumbersValid() && AbrasionFissionLimitsValid(*gOptions)) Calculate();
  });
  OnCommand(kAfCalculateUsePlotButton, [this] {
    if (!NumbersValid() || !AbrasionFissionLimitsValid(*gOptions)) return;
    // The order matters: Calculate fills the computed nuclei, UseHint copies them into the
    // regions, AcceptSettings stores the mask and tells the main window, and the plot comes last
    // to show the new state.
    Calculate();
    for (int i = 0; i < kAbrasionFissionRegionCount; ++i) UseHint(i);
    AcceptSettings();
    PlotAbrasionFissionExcitation(this);
  });
  OnCommand(kAfPlotButton, [this] { PlotAbrasionFissionExcitation(this); });
  OnCommand(kAfRestoreButton, [this] { Restore(); });
  OnCommand(kAfLoadButton, [this] { Load(); });
  OnCommand(kAfFissionPropertiesButton, [this] { RunModelDialog(kFissionPropertiesDialog); });
  OnCommand(kAfEvaporationButton, [this] { RunModelDialog(kEvaporationSettingsDialog); });
  OnCommand(kAfPrefragmentButton, [this] {
    // The dialog starts from the projectile less one proton and one neutron: Z = 92, N = 146 gives
    // 91 and 145.
    if (gProjectile && gSelectedNucleus) gSelectedNucleus->Set(gProjectile->GetZ() - 1, gProjectile->GetN() - 1, 0);
    RunModelDialog(kPrefragmentExcitationDialog);
  });
  OnCommand(kAfAnalyserButton, [this] {
    if (gSettingNucleus) RunRegisteredDialog(kInitialFissileNucleiDialog, this, *gSettingNucleus);
  });
}

TAbrasionFissionDlg::~TAbrasionFissionDlg() { gAbrasionFissionDlgOpen = false; }  // closed however

void TAbrasionFissionDlg::SetupWindow() {
  ProgramOptions& o = *gOptions;
  gAbrasionFissionDlgOpen = true;
  // Taken before the controls are set, because ApplyPrimaryRegion below can already change the
  // mask and the main mechanism just by opening the dialog.
  saved_ = {o.AbrasionFissionRegions, o.MainMechanism, o.AbrasionFissionEboundary, o.AbrasionFissionZbCoef,
            o.AbrasionFissionNbCoef};
  // Has to precede RefreshCells, which ends in ApplyUseMask and rewrites the mask from the boxes;
  // boxes not yet set would clear it.
  ControlsFromOptions();
  std::string reaction;
  if (gProjectile) reaction = BeamText(*gProjectile, gProjectile->GetEnergy());
  if (gTargetBlock) reaction += gTargetBlock->Material().GetFusionComponentName();
  SetText(kAfReactionText, reaction);
  for (int i = 0; i < 2; ++i) {
    SetText(kAfBoundaryCell + i, TidyNumber("%.1f", o.AbrasionFissionEboundary[i]));
    SetText(kAfBoundaryEcho + i, TidyNumber("%.1f", o.AbrasionFissionEboundary[i]));
  }
  SetText(kAfZbCoefCell, Format("%.3f", o.AbrasionFissionZbCoef));
  SetText(kAfNbCoefCell, Format("%.3f", o.AbrasionFissionNbCoef));
  if (gAfFissileRegion) gAfFissileRegion->Ensure(true);
  RefreshCells();
  SetChecked(kAfVelocityBox, o.AbrasionFissionVelocity != 0);
  EnableControl(kAfRestoreButton, gAfFissileRegion && gAfFissileRegion->Saved(0));
  // Comes after the cells are filled, so filling them stores nothing, and before
  // ApplyPrimaryRegion, which returns at once while the dialog is not ready.
  SetReady(true);
  ShowStopNumbers();
  RefreshHints();
  ApplyPrimaryRegion();
}

void TAbrasionFissionDlg::ControlsFromOptions() {
  const ProgramOptions& o = *gOptions;
  // Mechanisms 4..6 become regions 0..2, so 5 selects the middle one. With another main mechanism
  // the low region is selected.
  const int primary = o.MainMechanism - kAbrasionFissionLow;
  SetChecked(kAfPrimaryRadio + (primary >= 0 && primary < kAbrasionFissionRegionCount ? primary : 0));
  // Bit i stands for region i: a mask of 5 checks the first and third boxes.
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i)
    SetChecked(kAfUseBox + i, (o.AbrasionFissionRegions & (1 << i)) != 0);
}

void TAbrasionFissionDlg::RefreshCells() {
  if (!gAfFissileRegion) return;
  // The earlier state is put back rather than set to true, so a call from SetupWindow leaves the
  // dialog not ready.
  const bool ready = IsReady();
  SetReady(false);
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) ShowRegion(*this, i, gAfFissileRegion->Nucleus(i));
  SetReady(ready);
  ApplyUseMask();
}

// Makes the boxes the source of the mask: with mask 7 and the middle box cleared, 7 & ~2 gives 5.
// Bits above the three regions are kept. The sum is taken from the stored nuclei, not the cell
// texts, and counts just the used regions.
void TAbrasionFissionDlg::ApplyUseMask() {
  int& mask = gOptions->AbrasionFissionRegions;
  double sum = 0;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    const bool used = IsChecked(kAfUseBox + i);
    mask = used ? mask | (1 << i) : mask & ~(1 << i);
    EnableControl(kAfNucleusButton + i, used);
    EnableControl(kAfExcitationCell + i, used);
    ShowControl(kAfCrossSectionCell + i, used);
    if (used && gAfFissileRegion) sum += gAfFissileRegion->Nucleus(i).GetCrossSection();
  }
  SetText(kAfCrossSectionSum, TidyNumber("%.1f", sum));
}

void TAbrasionFissionDlg::ApplyPrimaryRegion() {
  if (!IsReady()) return;
  int primary = 0;
  // Starts at 1 because region 0 is the fallback when no other radio is checked.
  for (int i = 1; i < kAbrasionFissionRegionCount; ++i)
    if (IsChecked(kAfPrimaryRadio + i)) primary = i;
  gOptions->MainMechanism = kAbrasionFissionLow + primary;
  gOptions->AbrasionFissionRegions |= 1 << primary;
  // The primary region must stay in use, so its box is locked. It also has to be checked before
  // ApplyUseMask, which would otherwise remove the bit set above.
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) EnableControl(kAfUseBox + i, i != primary);
  SetChecked(kAfUseBox + primary);
  ApplyUseMask();
}

void TAbrasionFissionDlg::ReadRegionCells() {
  if (!gAfFissileRegion) return;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    AF_FissileNucleus& nucleus = gAfFissileRegion->Nucleus(i);
    // A cell without a valid number leaves the stored value as it was. The cells are not rewritten
    // afterwards, so text being typed is not reformatted under the cursor.
    nucleus.SetValues(FieldNumber(kAfCrossSectionCell + i).value_or(nucleus.GetCrossSection()),
                      FieldNumber(kAfExcitationCell + i).value_or(nucleus.GetExcitationEnergy()),
                      nucleus.GetSecondEnergy());
  }
  ApplyUseMask();
}

// An unreadable boundary shows "-" in the echo while the options keep the last good value. Either
// way the estimate counts as outdated, which enables Calculate and disables the plot.
void TAbrasionFissionDlg::ReadBoundaries() {
  for (int i = 0; i < 2; ++i) {
    const std::optional<double> boundary = FieldNumber(kAfBoundaryCell + i);
    if (boundary) gOptions->AbrasionFissionEboundary[i] = *boundary;
    SetText(kAfBoundaryEcho + i, boundary ? TidyNumber("%.1f", *boundary) : "-");
  }
  calculated_ = false;
  RefreshHints();
}

void TAbrasionFissionDlg::ReadCoefficients() {
  const std::optional<double> zb = FieldNumber(kAfZbCoefCell);
  const std::optional<double> nb = FieldNumber(kAfNbCoefCell);
  if (zb) gOptions->AbrasionFissionZbCoef = *zb;
  if (nb) gOptions->AbrasionFissionNbCoef = *nb;
  // Writes both texts from the options, so the dashes for unreadable cells have to follow it.
  ShowStopNumbers();
  if (!zb) SetText(kAfZstopText, "Z_stop =   -");
  if (!nb) SetText(kAfNstopText, "N_stop =   -");
  // The main window is told just on the first edit after a calculation; later edits refresh the
  // hints alone. The flag is cleared before NotifyMainWindow because that call ends in
  // RefreshHints, which reads it.
  if (!calculated_) return RefreshHints();
  calculated_ = false;
  NotifyMainWindow();
}

void TAbrasionFissionDlg::ShowStopNumbers() {
  const int Z = gProjectile ? gProjectile->GetZ() : 0;
  const int N = gProjectile ? gProjectile->GetN() : 0;
  SetText(kAfZstopText, Format("Z_stop = %3d", StopNumber(Z, gOptions->AbrasionFissionZbCoef)));
  SetText(kAfNstopText, Format("N_stop = %3d", StopNumber(N, gOptions->AbrasionFissionNbCoef)));
}

// Callers set calculated_ beforehand, since the closing RefreshHints derives the button states
// from it.
void TAbrasionFissionDlg::NotifyMainWindow() {
  for (int id : {kCmClearModelCaches, kCmRefreshSetupAndMenus, kCmClearCalculations})
    Send(gMainWindowTarget, id);
  RefreshHints();
}

void TAbrasionFissionDlg::RefreshHints() {
  const AF_FissileRegion* region = gAfFissileRegion;
  // Both flags start from the presence of the region set: one hint is enough to enable the use
  // buttons, but the sums need the complete set of hints.
  bool all = region != nullptr;
  bool any = false;
  double sum = 0;
  for (int i = 0; i < kHintCount; ++i) {
    const AF_FissileNucleus* hint = region ? region->Computed(i) : nullptr;
    all = all && hint;
    any = any || hint;
    SetText(kAfHintNucleus + i, hint ? hint->GetText() : " ");
    SetText(kAfHintExcitation + i, hint ? Format("%.1f", hint->GetExcitationEnergy()) : " ");
    SetText(kAfHintCrossSection + i, hint ? Format("%.1f", hint->GetCrossSection()) : " ");
    // The extra last entry stays out of this sum and is added just for the total over all entries.
    if (hint && i < kAbrasionFissionRegionCount) sum += hint->GetCrossSection();
  }
  SetText(kAfStatusText, any ? "probably settings have been changed" : "no calculations were found");
  ShowControl(kAfStatusText, !calculated_);
  EnableControl(kAfCalculateButton, !calculated_);
  EnableControl(kAfPlotButton, calculated_);
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) EnableControl(kAfUseHint + i, any);
  EnableControl(kAfUseAllHints, any);
  RefreshCells();
  SetText(kAfHintSumLMH, all ? Format("%.1f", sum) : "");
  // When all is true, region is not null and its last computed entry exists, so the dereference is
  // covered.
  SetText(kAfHintSumAll, all ? Format("%.1f", sum + region->Computed(kAbrasionFissionRegionCount)->GetCrossSection()) : "");
  for (int id : {int(kAfHintSumLabels), kAfHintSumLabels + 1, int(kAfHintFrame)}) ShowControl(id, all);
}

void TAbrasionFissionDlg::Calculate() {
  if (!gAfFissileRegion) return;
  // Fills the computed nuclei; the regions in use change when UseHint takes them over.
  gAfFissileRegion->Calculate(true);
  calculated_ = true;
  RefreshHints();
  update();
}

void TAbrasionFissionDlg::UseHint(int region) {
  if (!gAfFissileRegion) return;
  gAfFissileRegion->TakeComputed(region);
  RefreshCells();
}

void TAbrasionFissionDlg::ChooseNucleus(int region) {
  if (!gAfFissileRegion) return;
  AF_FissileNucleus& nucleus = gAfFissileRegion->Nucleus(region);
  // The choice is made on a copy, so leaving the dialog without OK keeps the region's nucleus. On
  // OK the nucleus changes while its cross section and energies stay.
  Celement chosen(nucleus);
  if (TCNSDlg(this, chosen, "Choose Fissile nucleus", 10, nullptr, false, kChooseNucleusDialog).Execute() != kIdOk)
    return;
  nucleus.Set(chosen, nucleus.GetCrossSection(), nucleus.GetExcitationEnergy(), nucleus.GetSecondEnergy());
  RefreshCells();
}

void TAbrasionFissionDlg::Restore() {
  if (!gAfFissileRegion || TAbrasionFissionRestoreDlg(this).Execute() != kIdOk) return;
  gAfFissileRegion->Ensure(true);
  gAfFissileRegion->Restore(gOptions);
  // With the ready flag off, setting the boxes cannot start ApplyUseMask halfway through. The
  // boxes must match the options before RefreshCells, and the flag must be on again for
  // ApplyPrimaryRegion.
  SetReady(false);
  ControlsFromOptions();
  SetReady(true);
  RefreshCells();
  RefreshHints();
  ApplyPrimaryRegion();
}

void TAbrasionFissionDlg::Load() {
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter = "ZEFA++ files (*.zpp)|*.zpp|";
  data.defaultExtension = "zpp";
  data.initialFolder = JoinPath(gWorkDir, "files");
  if (!ChooseFileToOpen(data)) return;
  // A negative code means refusal: the reason is shown and the controls are left as they are.
  if (const DocumentReadResult read = ReadPartialSettings(data.fileName); read.code < 0) {
    User().MessageBox(data.fileName + "\n" + read.error, "Abrasion-Fission: the file is refused", mb::kIconError);
    return;
  }
  SetReady(false);
  ControlsFromOptions();
  SetReady(true);
  RefreshCells();
  RefreshHints();
  ApplyPrimaryRegion();
  SetChecked(kAfVelocityBox, gOptions->AbrasionFissionVelocity != 0);
}

void TAbrasionFissionDlg::RunModelDialog(int resourceId) {
  // Leaving the model dialog without OK keeps the estimate valid; OK marks it outdated and tells
  // the main window.
  if (gSelectedNucleus == nullptr || RunRegisteredDialog(resourceId, this, *gSelectedNucleus) != kIdOk) return;
  calculated_ = false;
  NotifyMainWindow();
}

void TAbrasionFissionDlg::AcceptSettings() {
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    int& mask = gOptions->AbrasionFissionRegions;
    mask = IsChecked(kAfUseBox + i) ? mask | (1 << i) : mask & ~(1 << i);
  }
  if (IsChecked(kAfMakeDefault)) {
    MarkOptionGroupChanged(kAbrasionFissionOptionGroup);
    // Unchecked after use, because the plot button also comes through here and a later OK would
    // mark the group again.
    SetChecked(kAfMakeDefault, false);
  }
  NotifyMainWindow();
}

void TAbrasionFissionDlg::CmOk() {
  // Settings outside their limits keep the dialog open.
  if (!AbrasionFissionLimitsValid(*gOptions)) return;
  AcceptSettings();
  CloseWindow(kIdOk);
  if (gAfFissileRegion) {
    gAfFissileRegion->Update(gOptions);
    gAfFissileRegion->CaptureBeam();
    gAfFissileRegion->ClearDefaultFlags();
  }
  gAbrasionFissionDlgOpen = false;
  // The box is read after CloseWindow, so closing must leave the dialog object and its controls
  // alive.
  gOptions->AbrasionFissionVelocity = IsChecked(kAfVelocityBox) ? 1 : 0;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    // Brings the mechanisms in line with the final mask: 5 activates the low and high regions and
    // deactivates the middle one.
    if (gOptions->AbrasionFissionRegions & (1 << i))
      ActivateMechanism(kAbrasionFissionLow + i);
    else
      DeactivateMechanism(kAbrasionFissionLow + i);
  }
}

// Puts the options and regions back from the two snapshots before the base class closes the
// window.
void TAbrasionFissionDlg::CmCancel() {
  ProgramOptions& o = *gOptions;
  o.AbrasionFissionZbCoef = saved_.zb;
  o.AbrasionFissionNbCoef = saved_.nb;
  o.AbrasionFissionEboundary = saved_.boundary;
  o.AbrasionFissionRegions = saved_.mask;
  o.MainMechanism = saved_.reaction;
  if (gAfFissileRegion) gAfFissileRegion->Assign(*copy_);
  Dialog::CmCancel();
  gAbrasionFissionDlgOpen = false;
}

void TAbrasionFissionDlg::CmHelp() { OpenHelpDocument("7_5/zefa++_7_5.pdf"); }

TAbrasionFissionRestoreDlg::TAbrasionFissionRestoreDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId) {}

void TAbrasionFissionRestoreDlg::SetupWindow() {
  const AF_FissileRegion* region = gAfFissileRegion;
  // Without a saved set the window opens with its controls unfilled.
  if (region == nullptr || region->Saved(0) == nullptr) return;
  double sum = 0;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    const AF_FissileNucleus& nucleus = *region->Saved(i);
    // Taken from the saved set's own mask, not from gOptions, whose mask belongs to the current
    // settings.
    const bool used = (region->RegionMask() & (1 << i)) != 0;
    SetChecked(kAfPrimaryRadio + i, i == region->SavedRegionIndex());
    SetChecked(kAfUseBox + i, used);
    // Nothing can be edited here: the caller looks just at whether the dialog ended with OK.
    for (int id : {kAfPrimaryRadio + i, kAfUseBox + i, kAfNucleusButton + i}) EnableControl(id, false);
    ShowRegion(*this, i, nucleus);
    SetReadOnly(kAfCrossSectionCell + i);
    SetReadOnly(kAfExcitationCell + i);
    if (used) sum += nucleus.GetCrossSection();
  }
  SetText(kAfCrossSectionSum, Format("%.3f", sum));
  // The beam and target stored with the saved regions, which may differ from the current
  // projectile and target.
  const BeamState& beam = region->SavedBeam();
  SetText(kAfReactionText, BeamText(beam.Beam(), beam.Energy()) + TargetSymbol(beam.TargetZ()));
}

}  // namespace zefa::ui
