// The main window's side of the view refresh protocol: views are brought up
// to date by command ids, the calculation state is reset after model
// changes, and the clearing commands of the Calculations menu.

#include <QMenuBar>
#include <algorithm>
#include <utility>


#include "app/app.h"
#include "app/command_actions.h"
#include "platform/ui/command_ids.h"
#include "app/main_window.h"
#include "app/view_pane.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/calc_block.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/shared_models.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/dialog_watch.h"
#include "platform/ui/wait.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "platform/ui/scroller.h"
#include "views/iso_table.h"
#include "views/navigation_map.h"
#include "views/dialog_flags.h"
#include "views/optional_views.h"
#include "views/setup_panel.h"

namespace zefa {

namespace {

constexpr int kMaxMatterProductionBlocks = 4;  // the target and three secondary targets

// Texts of the menu items that follow the main mechanism.
struct MechanismItemTexts {
  const char* options;     // 18021
  const char* excitation;  // 19976
  const char* velocity;    // 18979
};

// The texts follow from numeric ranges of the mechanism constants, so a mechanism added inside a
// range takes that range's texts. The doubled ampersand shows as a single one, since Qt reads one
// alone as a shortcut mark.
MechanismItemTexts TextsForMechanism(int mechanism) {
  const bool prefragments = mechanism == kProjectileFragmentation || (mechanism >= kAbrasionFissionLow &&
                                                                      mechanism <= kAbrasionFissionHigh);
  const bool fission = mechanism >= kFusionFission && mechanism <= kAbrasionFissionHigh;
  return {prefragments ? "Prefragment Search and Evaporation options" : "Evaporation options",
          prefragments ? "Excitation energy of prefragment" : "Excitation energy (for abrasion process only)",
          fission ? "Fission TKE && Emitted nucleons" : "Velocity after reaction"};
}

// An id without a menu item is passed over.
void Rename(const QMenuBar& bar, int id, const char* text) {
  if (QAction* action = FindCommand(bar, id)) action->setText(text);
}

}  // namespace

// Searches from the top-level window down, since this object may itself be a child of it. Null
// when there is no menu bar.
QMenuBar* TMainWindow::MenuBar() const { return window()->findChild<QMenuBar*>(); }

void TMainWindow::RefreshIsoTable() { ui::Send(isoTable_, kCmChartRefresh); }

// Without a chart this gives a default position, and ScrollChartTo then does nothing, so saving
// and restoring a position needs no check by the caller.
ChartPosition TMainWindow::ChartScrollPosition() const {
  if (isoTable_ == nullptr) return {};
  return {isoTable_->GetScroller()->XPos(), isoTable_->GetScroller()->YPos()};
}

void TMainWindow::ScrollChartTo(ChartPosition position) {
  if (isoTable_ != nullptr) isoTable_->GetScroller()->ScrollTo(position.column, position.row);
}

// An existing map is removed whatever the option says; one is created only when the option is 1,
// no map exists and there is a chart to attach it to. The chart's pointer is cleared along with
// the map, so it does not keep a deleted one.
void TMainWindow::ToggleNavigation() {
  if (gOptions->Navigation != 1 || navigationMap_ != nullptr) {
    delete navigationMap_;
    navigationMap_ = nullptr;
    if (isoTable_) isoTable_->SetNavigationMap(nullptr);
  } else if (isoTable_) {
    CreateNavigationMap();
  }
  ArrangeViews();
}

// All measures come from the chart's cells and position, so nothing can be arranged before the
// chart exists.
void TMainWindow::ArrangeViews() {
  if (isoTable_ == nullptr) return;
  const int cellWidth = isoTable_->CellWidth();
  const int cellHeight = isoTable_->CellHeight();
  const int left = 2 * gViewMarginX + gSetupPanelWidth + 1;
  const int top = gViewMarginY + 1;
  // Leaves room for two rows of cells: with a cell height of 20 and a margin of 3, top is 4 and
  // bottom is 45.
  const int bottom = 2 * cellHeight + gViewMarginY + 2;
  // Up to the chart's scroll bar, which its client area leaves out already.
  const int right = std::max(left + 1, isoTable_->x() + isoTable_->ClientRect().right);
  // A map that exists while its option is off is left out of the arrangement and is not handed to
  // the chart.
  QWidget* map = navigationMap_ && gOptions->Navigation == 1 ? navigationMap_ : nullptr;
  if (OptionalViews* views = FindOptionalViews(*this))
    views->Arrange({left, top, right, bottom, cellWidth, cellHeight}, map);
  if (map) isoTable_->SetNavigationMap(navigationMap_);
}

void TMainWindow::RefreshSetupPanel() { ui::Send(setupPanel_, kCmRefreshSetupPanel); }

// The map's scroll ids lie a fixed offset above the chart's, so subtracting it gives the command
// the chart knows.
void TMainWindow::ForwardScrollCommand(int id) { ui::Send(isoTable_, id - kCmMapToChartOffset); }

// The line is checked before the panel lays itself out, so that the panel shows the checked line.
void TMainWindow::RefreshSetupAndMenus() {
  if (gCalcBlock) gCalcBlock->CheckLine();
  ui::Send(setupPanel_, kCmSetupLayout);
  RenameMechanismItems();
}

// The mechanism of the last renaming is remembered, which spares the menu search on the many
// refreshes that do not change it.
void TMainWindow::RenameMechanismItems() {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == renamedMechanism_) return;
  renamedMechanism_ = mechanism;
  const QMenuBar* bar = MenuBar();
  if (bar == nullptr) return;
  const MechanismItemTexts texts = TextsForMechanism(mechanism);
  Rename(*bar, kCmPrefragmentOptions, texts.options);
  Rename(*bar, kCmPrefragmentExcitation, texts.excitation);
  Rename(*bar, kCmVelocityAfterReaction, texts.velocity);
}

// Drops the results unconditionally; ClearChangedCalculations first asks the result keeper whether
// they still stand. Both end with the check of the line.
void TMainWindow::ClearCalculations() {
  DropResults();
  CheckChangedLine();
}

void TMainWindow::ClearChangedCalculations() {
  // Settings are derived before the keeper judges, so that a change made by deriving them counts
  // as well.
  DeriveSettings();
  if (resultKeeper_.ClearWanted(ui::ModalDialogRunning())) DropResults();
  CheckChangedLine();
}

// Not while a modal dialog runs: the abrasion-fission dialog keeps regions of
// its own, and the change is judged when the outermost dialog has closed.
void TMainWindow::DeriveSettings() {
  if (ui::ModalDialogRunning() || ui::gAbrasionFissionDlgOpen || ResultStampPinned() || gAfFissileRegion == nullptr)
    return;
  const int m = gSetupShownMechanism;
  // The call comes first in the condition because it does the work: regions are brought up to date
  // for any mechanism, while the message appears only when an abrasion-fission mechanism is shown.
  if (gAfFissileRegion->EnsureChangesRegions() && m >= kAbrasionFissionLow && m <= kAbrasionFissionHigh)
    User().MessageBox(kRegionsRemadeText, kRegionsRemadeCaption, mb::kIconInformation);
}

void TMainWindow::DropResults() {
  ClearResults();
  if (TApp* app = TheApp()) app->ShowChargeStates();
  gDocumentModified = 1;
}

// Brings the line, the result sizes and the chart into step, then chooses one follow-up. A changed
// number of matter blocks asks for a full refresh, which recalculates the optics itself; otherwise
// the optics are recalculated only when marked changed.
void TMainWindow::CheckChangedLine() {
  gCalcBlock->CheckLine();
  gCalc->ResizeResults();
  RefreshIsoTable();

  int matterBlocks = MatterIndexOf(nullptr);
  bool changed = matterBlocks != lastMatterBlockCount_;
  // The limit of 4 counts the target, hence the 3 in the message. With 5 blocks the line is cut
  // and the count is taken again from the correction.
  if (matterBlocks > kMaxMatterProductionBlocks) {
    matterBlocks = LimitProductionTargets();
    User().MessageBox("Number of secondary targets\n\rexceeds the maximum (3)!\n\rZEFA++ has corrected that",
                      "\"ZEFA++\" -  Attention!", mb::kIconInformation);
    changed = true;
  }
  CheckEffectiveLengths();
  if (changed) {
    // Stored before the refresh is scheduled: the refresh comes back through this method and must
    // find the count unchanged.
    lastMatterBlockCount_ = matterBlocks;
    ScheduleFullRefresh();
  } else if (gOpticsChanged) {
    RecalculateOptics();
  }
}

void TMainWindow::CmClearAllCalculations() {
  // The index is that of the last result, so 4 means 5 results and -1 means none. With none there
  // is no question, but the clearing still runs.
  const int count = gLastResultIndex + 1;
  if (count > 0 && User().MessageBox(Format("Clear all previous calculations (%d results)?", count),
                                     "Clear all rate calculations", mb::kYesNo | mb::kIconQuestion) != kIdYes)
    return;
  ClearCalculations();
}

// Only the one block returned by the search is reported, with the reason the search left in
// gEffectiveLengthProblem.
void TMainWindow::CheckEffectiveLengths() {
  const BLOCK* block = FindEffectiveLengthProblem();
  if (block == nullptr) return;
  User().MessageBox(std::string(EffectiveLengthProblemText(gEffectiveLengthProblem)) +
                        "\n\nThe current block uses effective value length approach!",
                    "Block \"" + block->GetLabel() + "\": Check it!", mb::kIconError);
}

// Rebuilds the calculation state from the options in dependency order: the number of charge
// states, the setting nucleus and its charges, the calculation block, then results and optics. The
// sizes come first because the later steps fill them.
void TMainWindow::ResetCalculation() {
  if (TApp* app = TheApp()) app->SetStatusCheckBox(gOptions->ChargeStateMode == 1);
  // The distributions' count follows the mode, as on opening the document.
  ApplyPointCountOfChargeStateMode();
  gSettingNucleus->ResizeChargeStates();
  // With this mechanism the setting nucleus is the projectile itself, with the projectile's charge
  // in every charge state.
  if (gOptions->MainMechanism == kIsolMethod) {
    gSettingNucleus->SetNucleus(*gProjectile);
    gSettingNucleus->SetAllChargeStates(gProjectile->GetQ());
    StoreChargeChanges();
  }
  AssignChargeStateSteps();
  gSettingNucleus->SetChargeStatesFromElectrons();
  gCalcBlock->Rebuild();
  ClearChangedCalculations();
  RecalculateOptics();
  RefreshSetupAndMenus();
}

// Requests are merged: one made while a refresh is pending or running is dropped. The queued call
// runs from the event loop, after the present change has finished, not in the middle of it.
void TMainWindow::ScheduleFullRefresh() {
  if (fullRefreshRunning_ || fullRefreshPending_) return;
  fullRefreshPending_ = true;
  QMetaObject::invokeMethod(this, [this] { RunScheduledFullRefresh(); }, Qt::QueuedConnection);
}

void TMainWindow::RunScheduledFullRefresh() {
  // A direct ResetAndRefreshAll may have done the work already and cleared the flag; the queued
  // call then has nothing left to do.
  if (!fullRefreshPending_) return;
  // The change that asked for it has marked the document when it was the user's.
  const uint8_t modified = gDocumentModified;
  ResetAndRefreshAll();
  gDocumentModified = modified;
}

void TMainWindow::ResetAndRefreshAll() {
  fullRefreshPending_ = false;
  // While this flag is set, ScheduleFullRefresh ignores requests, so the line check inside the
  // reset cannot start an endless chain. Restoring the former value keeps the flag set when calls
  // are nested.
  const bool wasRunning = std::exchange(fullRefreshRunning_, true);
  ResetCalculation();
  ui::Send(setupPanel_, kCmResetAndRefreshAll);
  RebuildPlotMenu();
  ui::Send(this, kCmRefreshScheme);
  ui::Send(setupPanel_, kCmSetupSecondStage);
  // Rebuilt panels mark the optics changed; they were recalculated by the reset.
  gOpticsChanged = 0;
  fullRefreshRunning_ = wasRunning;
}

// Sends the setup panel the same two commands as ResetAndRefreshAll, but without ResetCalculation.
void TMainWindow::AfterRateDialog() {
  // Rebuilt panels mark the optics changed, which would reset the calculation;
  // a rebuild changes no optics.
  const uint8_t opticsChanged = gOpticsChanged;
  RefreshSetupAndMenus();
  ui::Send(setupPanel_, kCmResetAndRefreshAll);
  ui::Send(setupPanel_, kCmSetupSecondStage);
  gOpticsChanged = opticsChanged;
}

void TMainWindow::CmClearSelectedNucleus() {
  // Any answer other than 1 leaves the results alone; the chart is redrawn only when something was
  // removed.
  if (ChooseNucleus("Erase trans.calculations for:") != 1) return;
  if (RemoveNucleusResults(*gSelectedNucleus) > 0) RefreshIsoTable();
}

void TMainWindow::CmClearModelCaches() {
  FreeModelCaches();
  // The menu's command clears the results; a dialog's (a model's settings
  // accepted) asks for it.
  if (ui::ModalDialogRunning())
    ClearChangedCalculations();
  else
    ClearCalculations();
  ClearSecondaryReactions();
}

// Either store may be absent and is then skipped. The panel and menus are refreshed in any case.
void TMainWindow::ClearSecondaryReactions() {
  for (Base_SR* store : {gSecondaryReactions1.get(), gSecondaryReactions0.get()})
    if (store) store->Reset();
  RefreshSetupAndMenus();
}

void TMainWindow::CmChargeStateBox() {
  const TApp* app = TheApp();
  if (app == nullptr) return;
  const int state = app->IsStatusCheckBoxChecked() ? 1 : 0;
  // ResetCalculation sets the check box from the option, so this comparison also ends the round
  // should that setting come back as a command.
  if (state == gOptions->ChargeStateMode) return;
  gOptions->ChargeStateMode = state;
  ResetCalculation();
}

void TMainWindow::Wait(int ms) { ui::Wait(ms); }

}  // namespace zefa
