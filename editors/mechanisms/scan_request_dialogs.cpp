/*
 * Runs the choose-nucleus dialogs that also collect the parameters of a scan or an optimisation.
 * Each one lets TCN2Dlg set up first and then fills its own controls. The scan, pressure and
 * optimum-target dialogs hold references to the caller's variables and write them in CmOk, only if
 * the nucleus is valid and before the base class handles the OK. The reaction dialog instead
 * stores each selection at once in gChosenReaction. Ready flags keep handlers idle until the
 * controls are filled.
 */
#include "editors/mechanisms/scan_request_dialogs.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kRangeLimit = 14;
constexpr double kSecondaryReactionEnergy = 200;  // MeV/u: above it secondary reactions always count
constexpr int kLastMainMechanism = kTwoBodyReaction;

// The range cells of the two scans: numbers not below 0, 14 characters.
void ShowRange(Dialog& dialog, double low, double high) {
  dialog.SetNumberField(kRangeMinCell, "Minimum", kNonNegativeRange);
  dialog.SetNumberField(kRangeMaxCell, "Maximum", kNonNegativeRange);
  for (int id : {kRangeMinCell, kRangeMaxCell}) dialog.SetTextLimit(id, kRangeLimit);
  dialog.SetText(kRangeMinCell, TidyNumber("%.3f", low));
  dialog.SetText(kRangeMaxCell, TidyNumber("%.3f", high));
}

void ReadRange(const Dialog& dialog, double& low, double& high) {
  low = CellDouble(dialog.Text(kRangeMinCell));
  high = CellDouble(dialog.Text(kRangeMaxCell));
}

std::string CornerText(const Celement& corner) { return corner.GetText(); }

// An OK that the choose-nucleus check will accept.
bool WillAccept(const TCNSDlg& dialog) { return dialog.GetNuclideState() != kInvalidNucleus; }

}  // namespace

// TCNscanDlg

TCNscanDlg::TCNscanDlg(QWidget* parent, Creglage& nucleus, int mode, int* result, double& brhoMin,
                       double& brhoMax, ScanArea& area, int resourceId)
    : TCN2Dlg(parent, nucleus, nullptr, mode, result, resourceId),
      brhoMin_(brhoMin),
      brhoMax_(brhoMax),
      area_(area),
      copy_(area),
      corners_{Celement(area[0], area[1]), Celement(area[2], area[3])} {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kBackgroundBox, [this] { BackgroundChanged(); });
  OnCommand(kFirstCornerButton, [this] { ChooseCorner(1); });
  OnCommand(kSecondCornerButton, [this] { ChooseCorner(2); });
  OnCommand(kOptionsButton, [this] { TOptTargetDlg(this).Execute(); });
}

// Works from copy_, so the caller's rectangle stays unchanged unless OK is accepted. areaReady_
// must be set before the last two calls, because both return at once without it.
void TCNscanDlg::SetupWindow() {
  TCN2Dlg::SetupWindow();
  ShowRange(*this, brhoMin_, brhoMax_);
  SetChecked(kBackgroundBox, copy_[4] > 0);
  SetChecked(kPrimaryBeamBox, copy_[5] > 0);
  areaReady_ = true;
  ShowArea();
  BackgroundChanged();
}

// Copies the corners into copy_ as they were picked and sorts only the displayed limits. Corners
// (Z 20, N 28) and (Z 12, N 30) are stored in that order but shown as Z 12..20 and N 28..30.
void TCNscanDlg::ShowArea() {
  if (!areaReady_) return;
  SetText(kFirstCornerButton, CornerText(corners_[0]));
  SetText(kSecondCornerButton, CornerText(corners_[1]));
  for (int i = 0; i < 2; ++i) {
    copy_[2 * i] = corners_[i].GetZ();
    copy_[2 * i + 1] = corners_[i].GetN();
  }
  SetText(kZMinText, std::to_string(std::min(copy_[0], copy_[2])));
  SetText(kNMinText, std::to_string(std::min(copy_[1], copy_[3])));
  SetText(kZMaxText, std::to_string(std::max(copy_[0], copy_[2])));
  SetText(kNMaxText, std::to_string(std::max(copy_[1], copy_[3])));
}

void TCNscanDlg::BackgroundChanged() {
  if (!areaReady_) return;
  // Reduces the flag to exactly 0 or 1, which the comparisons with 1 here and in CmOk rely on.
  copy_[4] = IsChecked(kBackgroundBox) ? 1 : 0;
  for (int id : {kFirstCornerButton, kSecondCornerButton, kPrimaryBeamBox}) EnableControl(id, copy_[4] == 1);
}

void TCNscanDlg::ChooseCorner(int corner) {
  if (corner != 1 && corner != 2) return;
  Celement& chosen = corners_[corner - 1];
  // The inner dialog edits a separate nucleus, so cancelling it leaves the corner as it was.
  Celement pick(chosen.GetZ(), chosen.GetN());
  Creglage* selected = gSelectedNucleus;
  // The contents of the selected nucleus are saved, not just the pointer, because the inner dialog
  // is of the same family and may overwrite them. They are put back whether it ends with OK or
  // Cancel.
  const Creglage kept = selected != nullptr ? *selected : Creglage();
  hide();
  if (TCNSDlg(this, pick, "Choose nucleus", 10, nullptr, false, kChooseNucleusDialog).Execute() == kIdOk) {
    chosen.Assign(pick);
    ShowArea();
  }
  if (selected != nullptr) selected->Assign(kept);
  show();
  activateWindow();
}

// An invalid nucleus skips the storing but still reaches the base class, which deals with the
// refused OK.
void TCNscanDlg::CmOk() {
  if (WillAccept(*this)) {
    ReadRange(*this, brhoMin_, brhoMax_);
    copy_[5] = IsChecked(kPrimaryBeamBox) ? 1 : 0;
    area_ = copy_;
    // The shared area corners change only when a background is wanted. They are sorted here, since
    // copy_ may hold the corners in either order.
    if (copy_[4] == 1) {
      gPreviousAreaUpper.Set(std::max(copy_[0], copy_[2]), std::max(copy_[1], copy_[3]), -1);
      gPreviousAreaLower.Set(std::min(copy_[0], copy_[2]), std::min(copy_[1], copy_[3]), -1);
    }
  }
  TCN2Dlg::CmOk();
}

// TCNpresureDlg

std::vector<std::string> GasSeparatorLabels() {
  std::vector<std::string> labels;
  // The search starts behind the stripper, so without a stripper the list is empty.
  BLOCK* b = gStripperBlock != nullptr ? gStripperBlock->NextEnabled() : nullptr;
  for (; b != nullptr; b = b->NextEnabled())
    if (b->IsGasFilledSeparator()) labels.push_back(b->GetLabel());
  return labels;
}

TCNpresureDlg::TCNpresureDlg(QWidget* parent, Creglage& nucleus, int mode, int* result, double& pMin,
                             double& pMax, int& separatorIndex, int resourceId)
    : TCN2Dlg(parent, nucleus, nullptr, mode, result, resourceId),
      pMin_(pMin),
      pMax_(pMax),
      separatorIndex_(separatorIndex) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TCNpresureDlg::SetupWindow() {
  TCN2Dlg::SetupWindow();
  ShowRange(*this, pMin_, pMax_);
  FillList(kGasSeparatorList, GasSeparatorLabels());
  SelectIndex(kGasSeparatorList, 0);
}

void TCNpresureDlg::CmOk() {
  if (WillAccept(*this)) {
    ReadRange(*this, pMin_, pMax_);
    // The index counts gas-filled separators only, in the order of GasSeparatorLabels, not all
    // blocks of the line: the second such separator gives 1.
    separatorIndex_ = SelectedIndex(kGasSeparatorList);
  }
  TCN2Dlg::CmOk();
}

// TCNoptimalDlg

TCNoptimalDlg::TCNoptimalDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
                             int& useSecondaryReactions, int& energyDependentCrossSections, int& chargeStateSearch,
                             int resourceId)
    : TCN2Dlg(parent, nucleus, caption, mode, result, resourceId),
      useSecondary_(useSecondaryReactions),
      energyDependent_(energyDependentCrossSections),
      chargeSearch_(chargeStateSearch) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kChargeSearchBox, [this] { ChargeSearchChanged(); });
  OnCommand(kOptionsButton, [this] { TOptTargetDlg(this).Execute(); });
}

void TCNoptimalDlg::SetupWindow() {
  TCN2Dlg::SetupWindow();
  // While the flag is false, changes to the boxes do not reach ChargeSearchChanged; the call at
  // the end then sets the button once from the final state.
  optionsReady_ = false;
  // A fast beam only ticks the box at the start, and the user can still clear it. Exactly 200
  // MeV/u does not count as fast.
  const bool fast = gProjectile != nullptr && gProjectile->GetEnergy() > kSecondaryReactionEnergy;
  SetChecked(kSecondaryReactionsBox, gUseSecondaryReactions == 1 || fast);
  const bool offered = chargeSearch_ != kChargeSearchNotOffered;
  EnableControl(kChargeSearchBox, offered);
  SetChecked(kChargeSearchBox, offered && chargeSearch_ == 1);
  // The dialog opens with fixed cross sections whatever the caller's variable holds; the
  // alternative can be chosen only when Coulomb fission is the main mechanism.
  SetChecked(kFixedCrossSections, true);
  SetChecked(kEnergyDependentCrossSections, false);
  EnableControl(kEnergyDependentCrossSections, gOptions->MainMechanism == kCoulombFission);
  optionsReady_ = true;
  ChargeSearchChanged();
}

void TCNoptimalDlg::ChargeSearchChanged() {
  if (!optionsReady_ || chargeSearch_ == kChargeSearchNotOffered) return;
  // Charge states can be set by hand only while the search is off and the charge-state mode is
  // active.
  EnableControl(kSetChargeStatesButton, !IsChecked(kChargeSearchBox) && gOptions->ChargeStateMode != 0);
}

void TCNoptimalDlg::CmOk() {
  if (WillAccept(*this)) {
    useSecondary_ = IsChecked(kSecondaryReactionsBox) ? 1 : 0;
    energyDependent_ = IsChecked(kEnergyDependentCrossSections) ? 1 : 0;
    // If the search was not offered, its box is clear, so an accepted OK replaces the marker
    // kChargeSearchNotOffered with 0.
    chargeSearch_ = IsChecked(kChargeSearchBox) ? 1 : 0;
  }
  TCN2Dlg::CmOk();
}

// TCN2reactDlg

std::vector<int> ReactionChoiceIds() {
  std::vector<int> ids;
  for (int id = 0; id <= kLastMainMechanism; ++id) ids.push_back(id);
  const int n = MatterIndexOf(nullptr);
  // n = 3 adds two secondary targets; from n = 4 on, the limit of three applies.
  for (int j = 0; j < 3 && j + 1 < n; ++j) ids.push_back(kSecondaryTarget1 + j);
  return ids;
}

TCN2reactDlg::TCN2reactDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
                           int resourceId)
    : TCN2Dlg(parent, nucleus, caption, mode, result, resourceId) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnChange(kMechanismChoiceList, [this] { StoreReactionChoice(); });
}

void TCN2reactDlg::SetupWindow() {
  TCN2Dlg::SetupWindow();
  if (gChosenReaction == -1) gChosenReaction = gOptions->MainMechanism;
  ids_ = ReactionChoiceIds();
  std::vector<std::string> names;
  for (int id : ids_) names.push_back(gMechanismNames[id]);
  FillList(kMechanismChoiceList, names);
  const auto line = std::find(ids_.begin(), ids_.end(), gChosenReaction);
  // A remembered secondary target may no longer be in the list when the line has changed; the
  // choice then falls back to mechanism 0, the first line.
  if (line == ids_.end()) gChosenReaction = 0;
  SelectIndex(kMechanismChoiceList, line == ids_.end() ? 0 : static_cast<int>(line - ids_.begin()));
  // StoreReactionChoice and CheckNucleus do nothing before this point. The nucleus is therefore
  // checked only once the reaction is settled.
  listReady_ = true;
  StoreReactionChoice();
  CheckNucleus(false);
}

void TCN2reactDlg::StoreReactionChoice() {
  const int line = SelectedIndex(kMechanismChoiceList);
  // The range test also covers a list without a selection, which leaves the previous choice in
  // place.
  if (listReady_ && line >= 0 && line < static_cast<int>(ids_.size())) gChosenReaction = ids_[line];
}

void TCN2reactDlg::CheckNucleus(bool forceError) {
  if (listReady_) TCN2Dlg::CheckNucleus(forceError);
}

}  // namespace zefa::ui
