/*
 * Edits a private copy of one gate and hands it back only on OK. SetupWindow fills the controls
 * from the copy and from the blocks of the current line, then marks the dialog ready. From then on
 * the handlers write into choice_ or copy_ and end in UpdateControls, which turns choice_ into the
 * component type and decides which controls are enabled or shown. The block lists and the two
 * limits are read only in CmOk.
 */
#include "app/monte_carlo_gate_dialog.h"

#include <algorithm>

#include "app/monte_carlo_dialog.h"
#include "platform/ui/cell_numbers.h"
#include "montecarlo/parameter_names.h"
#include "platform/system/user_channel.h"

namespace zefa::ui {

namespace {

// The counts close the id ranges used below: 8106 + 20 - 1 = 8125, just under the velocity list at
// 8126, and 8341 + 3 - 1 = 8343.
constexpr int kChoiceCount = 20, kConditionCount = 3;
constexpr int kLimitLength = 60;

// Returns its own argument so that the validation can run inside the initializer list, before
// copy_ is built from the gate.
o_gate& Validated(o_gate& gate) {
  gate.Validate(true);
  return gate;
}

}  // namespace

TGateDlg::TGateDlg(QWidget* parent, o_gate& gate)
    : Dialog(parent, kMcGateDialog), gate_(gate), copy_(Validated(gate)) {
  SetNumberField(kGateLowCell, "Low limit", kAnyNumber);
  SetNumberField(kGateHighCell, "High limit", kAnyNumber);
  for (int id : {kGateLowCell, kGateHighCell}) SetTextLimit(id, kLimitLength);
  // Handlers get the offset within the range, not the id: control 8108 arrives as EvParameter(2).
  OnCommandRange(kGateChoiceFirst, kGateChoiceFirst + kChoiceCount - 1,
                 [this](int id) { EvParameter(id - kGateChoiceFirst); });
  OnCommandRange(kGateConditionFirst, kGateConditionFirst + kConditionCount - 1,
                 [this](int id) { EvCondition(id - kGateConditionFirst); });
  OnCommand(kGateRfCheck, [this] { EvRfSignal(); });
  OnChange(kGateVelocityList, [this] {
    choice_.velocity = SelectedIndex(kGateVelocityList);
    UpdateControls();
  });
  OnChange(kGateIonList, [this] {
    choice_.ion = SelectedIndex(kGateIonList);
    UpdateControls();
  });
}

void TGateDlg::SetupWindow() {
  blocks_ = CurrentMcLineBlocks();
  const TransPlot_component& c = copy_.component;
  FillList(kGateBlockList, BlockLabels(blocks_.line));
  // A negative index from the lookup becomes 0, so the first entry is selected instead of none.
  SelectIndex(kGateBlockList, std::max(BlockIndex(blocks_.line, c.block), 0));
  const std::vector<std::string> matter = BlockLabels(blocks_.matter);
  FillList(kGateStartList, matter);
  SelectIndex(kGateStartList, std::max(BlockIndex(blocks_.matter, c.start), 0));
  FillList(kGateStopList, matter);
  SelectIndex(kGateStopList, std::max(BlockIndex(blocks_.matter, c.stop), 0));
  SetChecked(kGateRfCheck, c.rf != 0);
  // The radio button and the velocity and ion lists below are all set from choice_, so it has to
  // be derived from the stored type first.
  choice_ = McChoiceOfType(c.type);
  SetChecked(kGateChoiceFirst + choice_.choice);
  SetChecked(kGateConditionFirst + std::clamp(copy_.Condition(), 0, kConditionCount - 1));
  FillList(kGateVelocityList, McVelocityTexts());
  SelectIndex(kGateVelocityList, choice_.velocity);
  FillList(kGateIonList, McIonParameterTexts());
  SelectIndex(kGateIonList, choice_.ion);
  SetText(kGateLowCell, TidyNumber("%.4g", copy_.low));
  SetText(kGateHighCell, TidyNumber("%.4g", copy_.high));
  // Comes after the controls are filled: until then EvParameter, EvCondition and EvRfSignal return
  // at once, so checking the buttons above cannot alter copy_ through them.
  SetReady(true);
  UpdateControls();
}

void TGateDlg::UpdateControls() {
  TransPlot_component& c = copy_.component;
  // This is also where the edited type reaches copy_, so a handler that changes choice_ must call
  // this method.
  c.type = McParameterType(choice_);
  const bool on = copy_.Condition() != kGateAbsent;
  const bool between = IsBetweenBlocksType(c.type);
  // The envelope and deposition choices stay disabled for a gate whatever its condition; the
  // others follow the condition.
  for (int i = 0; i < kChoiceCount; ++i)
    EnableControl(kGateChoiceFirst + i, on && i != kMcEnvelopeChoice && i != kMcDepositionChoice);
  for (int id : {kGateLowCell, kGateHighCell, kGateRfCheck}) EnableControl(id, on);
  EnableControl(kGateVelocityList, on && choice_.choice == kMcVelocityChoice);
  EnableControl(kGateIonList, on && choice_.choice == kMcIonChoice);
  SetText(kGateBlockLabel, McBlockLabel(IsIntoBlockType(c.type)));
  ShowControl(kGateBlockLabel, !between);
  EnableControl(kGateBlockList, on && !between);
  EnableControl(kGateStartList, on && between);
  EnableControl(kGateStopList, on && between && !(c.type == kMCTimeOfFlight && c.rf));
  ShowControl(kGateRfCheck, c.type == kMCTimeOfFlight);
}

void TGateDlg::EvParameter(int choice) {
  // Only a checked button counts, so a command for a button that is not the selected one changes
  // nothing.
  if (!IsReady() || !IsChecked(kGateChoiceFirst + choice)) return;
  choice_.choice = choice;
  if (choice == kMCTimeOfFlight) EvRfSignal();
  UpdateControls();
}

void TGateDlg::EvCondition(int condition) {
  if (!IsReady() || !IsChecked(kGateConditionFirst + condition)) return;
  copy_.SetCondition(condition);
  UpdateControls();
}

void TGateDlg::EvRfSignal() {
  if (!IsReady()) return;
  copy_.component.rf = IsChecked(kGateRfCheck) ? 1 : 0;
  // The RF signal takes the place of the stop block, so the list goes back to its first entry
  // while UpdateControls disables it.
  if (copy_.component.rf) SelectIndex(kGateStopList, 0);
  UpdateControls();
}

void TGateDlg::CmOk() {
  TransPlot_component& c = copy_.component;
  // The block lists have no change handlers, so their selections are collected here. They go to
  // copy_ only; a refusal below leaves gate_ untouched and the dialog open.
  c.block = BlockAtIndex(blocks_.line, SelectedIndex(kGateBlockList));
  c.start = BlockAtIndex(blocks_.matter, SelectedIndex(kGateStartList));
  c.stop = BlockAtIndex(blocks_.matter, SelectedIndex(kGateStopList));
  // Time of flight against the RF signal has no stop block.
  if (copy_.Condition() != kGateAbsent && IsBetweenBlocksType(c.type) && c.start == c.stop &&
      !(c.type == kMCTimeOfFlight && c.rf)) {
    User().MessageBox("START and STOP\nare identical blocks!", "Check settings!", mb::kIconError);
    return;
  }
  const double a = CellDouble(Text(kGateLowCell).substr(0, kLimitLength));
  const double b = CellDouble(Text(kGateHighCell).substr(0, kLimitLength));
  // The limits may be typed in either order: 5 and 2 are stored as low 2 and high 5.
  copy_.low = std::min(a, b);
  copy_.high = std::max(a, b);
  gate_ = copy_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
