/*
 * Shows and edits how a nuclide's decay divides between one or two branches. CheckNucleus refills
 * the window whenever the nucleus or its state changes, BranchTyped keeps the two percentages
 * adding up to 100, and Save writes the first one as held in firstPercent_. The fields are
 * rewritten with notifications suspended, so that only the user's typing counts as an edit.
 */
#include "tools/dialogs/branching_ratio_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/chart_tables.h"
#include "foundation/element_names.h"
#include "foundation/half_lives.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "settings/program_paths.h"
#include "tools/dialogs/isotopes_dialog.h"
#include "tools/nucleardata/branching_ratios.h"
#include "tools/nucleardata/radiation_model.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kBranchPickInPlace = 1;
constexpr int kBranchTextLimit = 50;
// The last index, not a count: the list holds 19 states, 0 to 18, hence the + 1 where it is
// filled.
constexpr int kLastChartState = 18;

std::string PercentText(double percent) {
  std::string text = Format("%.4f", percent);
  TrimNumberText(text);
  return text;
}

}  // namespace

TIsotopBranchDlg::TIsotopBranchDlg(QWidget* parent, Celement& nucleus)
    : TCNSDlg(parent, nucleus, "Decay branching ratio", kBranchPickInPlace, nullptr, true, kBranchingRatioDialog) {
  SetNumberField(kFirstBranchEdit, "First branch", {0, 100, true, true, "%"});
  SetNumberField(kSecondBranchEdit, "Second branch", {0, 100, true, true, "%"});
  for (int id : {kFirstBranchEdit, kSecondBranchEdit}) SetTextLimit(id, kBranchTextLimit);
  // Each edit passes itself first and its partner second, so one handler serves both directions.
  OnChange(kFirstBranchEdit, [this] { BranchTyped(kFirstBranchEdit, kSecondBranchEdit); });
  OnChange(kSecondBranchEdit, [this] { BranchTyped(kSecondBranchEdit, kFirstBranchEdit); });
  OnCommand(kSaveBranchButton, [this] { Save(); });
  OnCommand(kIsotopeChangeButton, [this] { ChangeState(); });
  OnCommand(kWalletButton, [this] { ShowWallet(); });
}

void TIsotopBranchDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  ShowControl(kStateText, false);
  ShowControl(kIdCancel, false);
  FillList(kIsotopeStateCombo, {gNuclideStateText.begin(), gNuclideStateText.begin() + kLastChartState + 1});
  // CheckNucleus and the edit handlers stop early until this is set, so the state list must be
  // filled before it.
  SetReady(true);
  FinishSetup();
}

void TIsotopBranchDlg::CheckNucleus(bool forceError) {
  TCNSDlg::CheckNucleus(forceError);
  if (!IsReady()) return;
  // Otherwise filling the edits could run BranchTyped, which would offer unchanged values for
  // saving.
  auto quiet = SuspendNotifications();
  const int Z = edited_.GetZ();
  SetText(kIsotopeElementName, Z >= 0 && Z < static_cast<int>(gElementNames.size()) ? gElementNames[Z] : "");
  int state = GetNuclideState();
  // An unknown state is displayed as entry 0; the nucleus itself is not changed.
  if (state < 0 || state > kLastChartState) state = 0;
  SelectIndex(kIsotopeStateCombo, state);
  const auto& [first, second] = gDecayPairs[state];
  // A negative second decay marks a state with a single branch, shown as a fixed 100 % with the
  // second row hidden.
  twoDecays_ = second >= 0;
  SetText(kFirstDecayName, gDecayNames[first]);
  SetReadOnly(kFirstBranchEdit, !twoDecays_);
  for (int id : {kSecondBranchEdit, kSecondDecayName, kSecondPercentSign}) ShowControl(id, twoDecays_);
  // The table gives a fraction: a share of 0.25 is shown as 25 and leaves 75 for the second
  // branch.
  firstPercent_ = twoDecays_ ? 100 * FirstBranchShare(edited_) : 100;
  SetText(kFirstBranchEdit, PercentText(firstPercent_));
  if (twoDecays_) {
    SetText(kSecondBranchEdit, PercentText(100 - firstPercent_));
    SetText(kSecondDecayName, gDecayNames[second]);
  }
  EnableControl(kSaveBranchButton, false);
}

// A share above 100 % is shown as 100 % in the edit typed in too.
void TIsotopBranchDlg::BranchTyped(int typed, int other) {
  if (!IsReady() || !twoDecays_) return;
  auto quiet = SuspendNotifications();
  const std::optional<double> percent = FieldNumber(typed);
  // Text that is no number puts a dash in the partner and leaves firstPercent_ at its last valid
  // value.
  if (!percent) {
    SetText(other, "-");
    return;
  }
  SetText(other, PercentText(100 - *percent));
  // The first branch is kept whichever edit was used: typing 30 in the second stores 70.
  firstPercent_ = typed == kFirstBranchEdit ? *percent : 100 - *percent;
  EnableControl(kSaveBranchButton, true);
}

void TIsotopBranchDlg::Save() {
  if (!twoDecays_ || !NumbersValid()) return;
  if (!SaveFirstBranch(edited_, firstPercent_))
    User().MessageBox("The branching ratios could not be written to \"" +
                          gHalfLifeTableFiles[kBranchingRatioTable] + "\".",
                      "Error!", mb::kOk | mb::kIconError);
  EnableControl(kSaveBranchButton, false);
}

void TIsotopBranchDlg::ChangeState() {
  const int state = SelectedIndex(kIsotopeStateCombo);
  // A negative nuclide state means there is nothing to change, even though the list then shows
  // entry 0.
  if (!IsReady() || state < 0 || GetNuclideState() < 0) return;
  StoreChartState(edited_, state);
  activateWindow();
  // The new state may have other decays, so names, shares and visible fields are built again.
  CheckNucleus(false);
}

void TIsotopBranchDlg::ShowWallet() {
  // Without a parent the window does not close with this dialog, so it is set to delete itself.
  auto* window = new TListWin(nullptr, "", false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle("Decay Branching Ratio");
  // The report is asked for by Z alone, so it does not depend on the chosen isotope.
  for (const std::string& line : BranchingReport(edited_.GetZ())) window->AddLine(line);
  window->UpdateExtents();
  window->show();
}

void RegisterBranchingRatioDialog() {
  RegisterModelessDialog<TIsotopBranchDlg>(kBranchingRatioDialog, ModelessCount::kOneAtATime);
}

}  // namespace zefa::ui
