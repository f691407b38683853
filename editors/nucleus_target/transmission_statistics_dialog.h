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

inline constexpr int kReactionList = 5695;
inline constexpr int kRateBlockList = 693;
inline constexpr int kPreviousBlockButton = 23250;
inline constexpr int kNextBlockButton = 23251;
inline constexpr int kQuantityList = 23700;
inline constexpr int kQuantityUnit = 23705;
inline constexpr int kEnergyLossPlotButton = 23715;
inline constexpr int kRateAfter = 23217;
inline constexpr int kChargeSumAfter = 23216;
inline constexpr int kReactionSumAfter = 23242;
inline constexpr int kTotalAfter = 23215;
inline constexpr int kSpaceAfter = 23214;
inline constexpr int kAngularAfter = 23213;
inline constexpr int kUnreactedAfter = 23212;
inline constexpr int kUnstoppedAfter = 23211;
inline constexpr int kChargeRatioAfter = 23210;
inline constexpr int kSecondaryAfter = 23218;
inline constexpr int kLostEvents = 23209;
inline constexpr int kLostChargeStates = 23208;
inline constexpr int kLostReactions = 23243;
inline constexpr int kTotalInto = 23207;
inline constexpr int kXSpaceInto = 23206;
inline constexpr int kYSpaceInto = 23205;
inline constexpr int kXAngleInto = 23204;
inline constexpr int kYAngleInto = 23200;
inline constexpr int kUnreactedInto = 23203;
inline constexpr int kUnstoppedInto = 23202;
inline constexpr int kChargeRatioInto = 23201;
inline constexpr int kSecondaryInto = 23219;
inline constexpr int kFirstQuantityStatistic = 23701;  // mean, maximum, FWHM, rms width
inline constexpr int kFirstEnergyLossStatistic = 23708;
inline constexpr int kRateShare = 23732;
inline constexpr int kChargeShare = 23731;
inline constexpr int kChargeShareLabel = 23733;
inline constexpr int kEnergyLossFrame = 23725;
inline constexpr int kReactionShare = 23730;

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
  void ShowEnergyLoss(BLOCK& block, const Ccalc& entry, double rateIn);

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
