#pragma once
// TFisDlgPlotDlg (resource 10600): the options of the two-dimensional fragment
// plot of a two-body reaction or break-up: plot kind, acceptances, target
// thickness, the excitation source and the fragment shown. For a break-up it
// shows the expected final fragments, their mean evaporated nucleons, the TKE
// from systematics and from the kinematics and the broadenings by particle
// emission (ComputeFinalFragments). OK stores the choices into the settings
// record; in a batch Cancel asks the batch to stop and goes on as OK.

#include <string>

#include "deexcitation/fission_kinematics_mc_settings.h"
#include "platform/ui/dialog.h"
#include "tools/calculators/fission_fragment_plot.h"

namespace zefa {
class distribution;
}

namespace zefa::ui {

inline constexpr int kFragmentPlotDialog = 10600;

enum FragmentPlotControl : int {
  kFpFirstParticipant = 10605,
  kFpTargetName = 10606,
  kFpKindFirst = 10610,  // 10610..10625 by plot kind
  kFpEllipse = 10631,
  kFpRectangle = 10632,
  kFpHorizontalAcceptance = 10641,  // 10641..10650: the ten edits
  kFpStraggling = 10646,
  kFpBeamSpreadX = 10647,
  kFpBeamSpreadY = 10648,
  kFpBeamEnergySpreadUnit = 10651,  // MeV/u, MeV for a beam without charge
  kFpModeText = 10661,
  kFpTkeCalculated = 10663,
  kFpFinalD = 10664,
  kFpTargetNo = 10671,
  kFpTargetYes = 10672,
  kFpTargetIncluded = 10673,
  kFpStragglingLabel = 10674,
  kFpStragglingUnit = 10675,
  kFpStragglingWarning = 10676,
  kFpQValue = 10677,
  kFpSystematics = 10681,
  kFpCalculatorExcitations = 10682,
  kFpTkeSystematics = 10690,
  kFpExcitationC = 10691,
  kFpExcitationD = 10692,
  kFpTkePlot = 10693,
  kFpNameD = 10694,
  kFpFinalFragment = 10695,
  kFpExcitedFragment = 10696,
  kFpEnergyBroadening = 10698,
  kFpAngleBroadening = 10699,
  kFpEvaporatedC = 19631,
  kFpEvaporatedD = 19632,
  kFpNameC = 29606,
  kFpFinalC = 29607,
  kFpAddPartner = 29608,
  kFpBothMustPass = 29609,
  kFpIsotropicPicture = 7394,
  kFpUserPicture = 7395,
};

class TFisDlgPlotDlg : public Dialog {
  Q_OBJECT

 public:
  // reaction: the caller's copy, changed by the computation; reactionType as
  // the kinematics calculator numbers them (2 break-up); cmAngles: the user's
  // angular distribution or null; batchMode 0 interactive, 1 first nucleus of
  // a batch, 2 further ones (confirms itself).
  TFisDlgPlotDlg(QWidget* parent, FissionKinematicsMCSettings& settings, ReactionCinematiqueDistribution& reaction,
                 std::string modeText, int reactionType, distribution* cmAngles, int batchMode,
                 int resourceId = kFragmentPlotDialog);

  const FinalFragmentReport& Report() const { return report_; }
  int FragmentChoice() const { return finalChosen_ ? 1 : 0; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void CmTargetThickness();
  void ComputeFinalFragments();
  void UpdateFragmentChoice();
  void UpdateBroadening();
  void CmTKEPlot();
  void ShowNumber(int id, const char* format, double value);
  bool HasTarget() const;

  FissionKinematicsMCSettings& settings_;
  ReactionCinematiqueDistribution& reaction_;
  std::string modeText_;
  int reactionType_;
  distribution* cmAngles_;
  int batchMode_;
  double calculatorExcitationC_;
  double calculatorExcitationD_;
  int requestedMass_ = 0;
  bool targetIncluded_ = false;
  int excitationSource_ = 0;
  bool finalChosen_ = true;
  double tkeSystematics_ = 0;
  EmissionBroadening broadening_;
  bool systematicsAvailable_ = true;
  FinalFragmentReport report_;
};

}  // namespace zefa::ui
