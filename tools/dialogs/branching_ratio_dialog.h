#pragma once
// TIsotopBranchDlg (resource 1065, "Decay branching ratio"): the chart state
// of the chosen nucleus and, for a state of two decays, the shares of both
// branches in percent; Save writes the branching-ratio table, and
// "Generate Z-wallet" shows the branching report of the element.

#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa::ui {

enum BranchingRatioControl : int {
  kWalletButton = 7170,
  kSaveBranchButton = 7171,
  kFirstBranchEdit = 7172,
  kSecondBranchEdit = 7173,
  kFirstDecayName = 7174,
  kSecondDecayName = 7175,
  kSecondPercentSign = 7177,
};

class TIsotopBranchDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TIsotopBranchDlg(QWidget* parent, Celement& nucleus);

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;

 private:
  void BranchTyped(int typed, int other);
  void Save();
  void ChangeState();
  void ShowWallet();

  bool twoDecays_ = false;
  double firstPercent_ = 100;
};

// Puts the branching-ratio dialog into the dialog registry.
void RegisterBranchingRatioDialog();

}  // namespace zefa::ui
