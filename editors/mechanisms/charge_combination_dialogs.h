#pragma once
// The dialogs that show the best combination of charge states of a fragment
// (OptimizeChargeStates) and make it the separator's setting:
// - TCN2chargeDlg (resource 1052, command 29708): choose a nucleus, calculate
//   its best combination, accept it. Stays open after Accept; Quit closes it.
// - TOptChargeShowResultsDlg (resource 1053): the optimum-target command's
//   second step, with the current and the best combination; it accepts and
//   closes by itself after 5 s (50 ms in the automatic mode).

#include <QTimer>
#include <functional>
#include <string>

#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kOptimumChargeStatesDialog = 1052;
inline constexpr int kOptimumChargeResultsDialog = 1053;

enum ChargeCombinationControl : int {
  kCurrentChargeStates = 7161,
  kBestChargeStates = 7162,
  kBestChargeStateList = 7164,
  kCalculateButton = 7160,
  kReactionText = 7700,
  kFragmentText = 7701,
  kOptimumThicknessText = 7702,
  kMaximumRateText = 7703,
  kAcceptAndRepeatButton = 7710,
  kAcceptButton = 7711,
};

// The state word that asks TOptChargeShowResultsDlg to accept at once.
inline constexpr int kAutomaticAcceptance = -777;

// "<q>+ " for each charge state; stops growing once longer than 190 characters.
std::string ChargeStateListText(const Creglage& nucleus);

// The charge states the accepted combination gives the separator: with
// gSettingNucleus set to the combination for the while, the electron counts
// of the options and the field elements' setting charge states.
void StoreCombination(const Creglage& combination);

// Turns the charge-state option on, with its own point count.
void TurnChargeStateOptionOn();

class TCN2chargeDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TCN2chargeDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
                int resourceId = kOptimumChargeStatesDialog);

  bool IsCalculated() const { return calculated_; }
  const Creglage& Best() const { return best_; }

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;
  void CmOk() override { CmAccept(); }
  void CmCalculate();
  void CmAccept();

 private:
  Creglage best_;
  bool calculated_ = false;
};

// Command 29708 on gSelectedNucleus (which first takes gSettingNucleus): the
// table button runs pickOnChart (true when a nucleus was picked, then
// gSelectedNucleus) and the dialog opens again on it.
void RunOptimumChargeCombination(QWidget* parent, const std::function<bool()>& pickOnChart);

class TOptChargeShowResultsDlg : public Dialog {
  Q_OBJECT

 public:
  // state: in, kAutomaticAcceptance for the automatic mode; out, 1 after an
  // accepted combination, 2 when closed by Accept and Repeat with the
  // combinations equal. maxRate in pps, optimumThickness in mg/cm2.
  TOptChargeShowResultsDlg(QWidget* parent, Creglage& current, Creglage& best, int& state, double maxRate,
                           double optimumThickness, int resourceId = kOptimumChargeResultsDialog);

  int TimerInterval() const { return timer_.interval(); }
  bool IsTimerRunning() const { return timer_.isActive(); }

 protected:
  void SetupWindow() override;
  void CmOk() override { CmAcceptAndRepeat(); }
  void ShowCombinations();
  void CmAccept();
  void CmAcceptAndRepeat();

 private:
  Creglage& current_;
  Creglage& best_;
  int& state_;
  double maxRate_;
  double optimumThickness_;
  bool sameCombination_ = false;
  QTimer timer_;
};

}  // namespace zefa::ui
