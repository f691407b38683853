/*
 * Runs the two dialogs that offer a best combination of charge states and stores the accepted one
 * as the setting. One lets the user pick a fragment, calculates its best combination on request
 * and accepts it. The other shows a result found elsewhere beside the current combination and
 * accepts it by button or, if left alone, by timer. Both go through StoreCombination, can switch
 * the charge state option on, and then ask the main window to reset the calculation.
 */
#include "editors/mechanisms/charge_combination_dialogs.h"

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/mechanisms/reaction_text.h"
#include "engine/charge_state_search.h"
#include "engine/result_registry.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/setting_nucleus_restore.h"

namespace zefa::ui {

namespace {

constexpr std::size_t kListTextLength = 190;
constexpr int kTimerMs = 5000;
constexpr int kAutomaticTimerMs = 50;

void FillCombinationList(Dialog& dialog, int id, const Creglage& nucleus) {
  dialog.FillList(id, ChargeStateLines(nucleus));
  dialog.SelectIndex(id, 0);
}

}  // namespace

std::string ChargeStateListText(const Creglage& nucleus) {
  std::string text;
  // The length is tested before an entry is added, so the text may end a little past the limit: at
  // 189 characters one more "12+ " makes 193.
  for (int i = 0; i < nucleus.GetChargeStateCount() && text.size() <= kListTextLength; ++i)
    text += Format("%d+ ", nucleus.GetChargeState(i));
  return text;
}

void StoreCombination(const Creglage& combination) {
  {
    // StoreChargeChanges takes the combination from gSettingNucleus, so it is placed there only
    // for this block. The guard's scope has to end before the electrons are turned back into
    // charge states.
    const SettingNucleusRestore restore;
    gSettingNucleus->Assign(combination);
    StoreChargeChanges();
  }
  gSettingNucleus->SetChargeStatesFromElectrons();
}

void TurnChargeStateOptionOn() {
  gOptions->ChargeStateMode = 1;
  // The point count depends on the mode, so it is applied after the mode is set.
  ApplyPointCountOfChargeStateMode();
}

// TCN2chargeDlg

TCN2chargeDlg::TCN2chargeDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
                             int resourceId)
    : TCN2Dlg(parent, nucleus, caption, mode, result, resourceId), best_(nucleus) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kCalculateButton, [this] { CmCalculate(); });
}

void TCN2chargeDlg::SetupWindow() {
  ShowControl(kSetChargeStatesButton, false);
  TCN2Dlg::SetupWindow();
}

void TCN2chargeDlg::CheckNucleus(bool forceError) {
  if (!checkReady_) return;
  TCN2Dlg::CheckNucleus(forceError);
  const Creglage& edited = EditedFragment();
  // A calculated result holds for one Z and A only. Changing either disables OK and empties the
  // best list until the next calculation.
  if (edited.GetZ() != best_.GetZ() || edited.GetA() != best_.GetA()) calculated_ = false;
  EnableControl(kCalculateButton, !calculated_);
  EnableControl(kIdOk, calculated_);
  EnableControl(kBestChargeStateList, calculated_);
  SetText(kCurrentChargeStates, ChargeStateListText(edited));
  if (calculated_) {
    FillCombinationList(*this, kBestChargeStateList, best_);
    SetText(kBestChargeStates, ChargeStateListText(best_));
  } else {
    FillList(kBestChargeStateList, {});
    SetText(kBestChargeStates, " ");
  }
}

void TCN2chargeDlg::CmCalculate() {
  best_.Assign(EditedFragment());
  // A result of zero or less leaves calculated_ unset, so OK stays disabled although best_ was
  // overwritten.
  if (OptimizeChargeStates(best_, false) > 0) calculated_ = true;
  CheckNucleus(false);
}

void TCN2chargeDlg::CmAccept() {
  if (!calculated_ || !checkReady_) return;
  Creglage& edited = Fragment();
  edited.Assign(best_);
  StoreCombination(edited);
  if (gOptions->ChargeStateMode == 0) {
    TurnChargeStateOptionOn();
    ClearResults();
    User().MessageBox("Charge state option has been turned on!", "Option is changed!",
                      mb::kOk | mb::kIconInformation);
  }
  Send(gMainWindowTarget, kCmResetCalculation);
  edited.SetChargeStatesFromElectrons();
  FillChargeStates();
  CheckNucleus(false);
  // The dialog stays open after accepting. CheckNucleus has just enabled OK again, so this must
  // come last to prevent a second accept of the same result.
  EnableControl(kIdOk, false);
}

void RunOptimumChargeCombination(QWidget* parent, const std::function<bool()>& pickOnChart) {
  if (!gSelectedNucleus || !gSettingNucleus) return;
  // The dialog edits gSelectedNucleus, which starts as a copy of the setting; the setting itself
  // changes only on accept.
  gSelectedNucleus->Assign(*gSettingNucleus);
  RunWithChartPick(
      [parent](int& flag) {
        TCN2chargeDlg(parent, *gSelectedNucleus, "Optimum charge state combination", 0, &flag).Execute();
      },
      pickOnChart, [] { gSelectedNucleus->SetChargeStatesFromElectrons(); });
}

// TOptChargeShowResultsDlg

TOptChargeShowResultsDlg::TOptChargeShowResultsDlg(QWidget* parent, Creglage& current, Creglage& best, int& state,
                                                   double maxRate, double optimumThickness, int resourceId)
    : Dialog(parent, resourceId),
      current_(current),
      best_(best),
      state_(state),
      maxRate_(maxRate),
      optimumThickness_(optimumThickness) {
  SetButtonGlyphs(*this, {{kAcceptButton, 18593}, {kIdCancel, 18594}});
  OnCommand(kAcceptButton, [this] { CmAccept(); });
  OnCommand(kAcceptAndRepeatButton, [this] { CmAcceptAndRepeat(); });
  // Without a click the timer accepts and repeats, after 5000 ms or, with automatic acceptance,
  // after 50 ms.
  connect(&timer_, &QTimer::timeout, this, [this] { CmAcceptAndRepeat(); });
}

void TOptChargeShowResultsDlg::SetupWindow() {
  SetText(kReactionText, BeamOnTargetText());
  SetText(kFragmentText, current_.GetText());
  SetText(kOptimumThicknessText, Format("%.2e", optimumThickness_));
  SetText(kMaximumRateText, Format("%.2e", maxRate_));
  ShowCombinations();
  int interval = kTimerMs;
  if (state_ == kAutomaticAcceptance) {
    interval = kAutomaticTimerMs;
    // The request is used up here, so state_ can afterwards report this dialog's outcome: 1 for
    // accepted, 2 for accepted and repeat.
    state_ = 0;
  }
  timer_.start(interval);
}

void TOptChargeShowResultsDlg::ShowCombinations() {
  if (current_.IsSame(best_)) sameCombination_ = true;
  EnableControl(kAcceptButton, !sameCombination_);
  SetText(kCurrentChargeStates, ChargeStateListText(current_));
  SetText(kBestChargeStates, ChargeStateListText(best_));
  FillCombinationList(*this, kChargeStateList, current_);
  FillCombinationList(*this, kBestChargeStateList, best_);
}

void TOptChargeShowResultsDlg::CmAccept() {
  // The timer stops first; otherwise it could fire while the question below waits for an answer
  // and accept a second time.
  timer_.stop();
  if (gOptions->ChargeStateMode == 0 && !current_.IsSame(best_)) {
    if (User().MessageBox("The Charge State option is not turned on!\nDo you want to turn that on?", "Turn on ?!",
                          mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return;
    TurnChargeStateOptionOn();
  }
  StoreCombination(best_);
  BLOCK* next = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr;
  // Every enabled field element behind the stripper saves the new setting charge state, so this
  // runs after StoreCombination. Without a stripper block the loop makes no pass.
  for (BLOCK* b = next ? next->NextFieldElement(false) : nullptr; b;) {
    static_cast<BLOCK_Optic*>(b)->SaveSettingChargeState();
    next = b->NextEnabled();
    b = next ? next->NextFieldElement(false) : nullptr;
  }
  state_ = 1;
  Send(gMainWindowTarget, kCmResetCalculation);
  current_.Assign(best_);
  ShowCombinations();
}

void TOptChargeShowResultsDlg::CmAcceptAndRepeat() {
  CmAccept();
  // CmAccept returns nothing, so a refused question shows only in the two combinations still
  // differing. The dialog then stays open with its timer stopped.
  if (!current_.IsSame(best_)) return;
  state_ = 2;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
