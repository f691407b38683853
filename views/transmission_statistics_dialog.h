#pragma once
// TShowRateDlg: the rate, transmission and losses of one setting (a nucleus with
// its charge states under a reaction) after and inside a chosen block, the
// statistics of a chosen distribution at the block and, for matter blocks, the
// energy loss in the block. The nucleus and charge states are edited in place;
// every change recalculates the setting. While the dialog is open the main
// mechanism follows its reaction list; closing restores it.

#include <vector>

#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "views/dialog_registry.h"

namespace zefa {
class BLOCK;
class Ccalc;
class distribution2;
}  // namespace zefa

namespace zefa::ui {

// Set while the dialog is open: the charge-state set-up then leaves the calculation alone.
inline bool gRateDialogOpen = false;
// The distribution quantity last chosen.
inline int gRateDistributionChoice = 0;

enum TransmissionStatisticsControl : int {
  kReactionList = 5695,
  kBlockList = 693,
  kPreviousBlockButton = 23250,
  kNextBlockButton = 23251,
  kQuantityList = 23700,
  kQuantityUnit = 23705,
  kEnergyLossPlotButton = 23715,
  kRateAfter = 23217,
  kChargeSumAfter = 23216,
  kReactionSumAfter = 23242,
  kTotalAfter = 23215,
  kSpaceAfter = 23214,
  kAngularAfter = 23213,
  kUnreactedAfter = 23212,
  kUnstoppedAfter = 23211,
  kChargeRatioAfter = 23210,
  kSecondaryAfter = 23218,
  kLostEvents = 23209,
  kLostChargeStates = 23208,
  kLostReactions = 23243,
  kTotalInto = 23207,
  kXSpaceInto = 23206,
  kYSpaceInto = 23205,
  kXAngleInto = 23204,
  kYAngleInto = 23200,
  kUnreactedInto = 23203,
  kUnstoppedInto = 23202,
  kChargeRatioInto = 23201,
  kSecondaryInto = 23219,
  kFirstQuantityStatistic = 23701,  // mean, maximum, FWHM, rms width
  kFirstEnergyLossStatistic = 23708,
  kRateShare = 23732,
  kChargeShare = 23731,
  kReactionShare = 23730,
};

class TShowRateDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TShowRateDlg(QWidget* parent, Creglage& setting, int resourceId = kTransmissionStatisticsDialog);
  ~TShowRateDlg() override;

  // The values of the chosen block, from the shown registry entry (gCalc when none).
  void Refresh();

 protected:
  void SetupWindow() override;
  void OnNucleusValid() override;
  void CmOk() override { CmClose(); }
  void CmCancel() override { CmClose(); }
  virtual void CmClose();

 private:
  void StepBlock(int step);
  void EvQuantityChosen();
  void ShowRows(BLOCK& block);
  void ShowQuantity(BLOCK& block, const Ccalc& entry, double rateOut);
  void ShowEnergyLoss(BLOCK& block, const Ccalc& entry);

  int savedMechanism_ = 0;
  int shownIndex_ = -1;
  std::vector<int> reactionEntries_;
  std::vector<int> chargeEntries_;
  bool plotRequested_ = false;
  bool setUp_ = false;
  bool closed_ = false;
};

// Registers the dialog under its resource id (the per-nucleus report and the main
// window open it through the dialog registry).
void RegisterTransmissionStatisticsDialog();

}  // namespace zefa::ui
