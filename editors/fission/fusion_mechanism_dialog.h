#pragma once
// TMechanismFusionDlg (resource 11581): the options of the fusion model shared
// by fusion-residue (variant 0) and fusion-fission (variant 1). Every cell is
// stored in gOptions when the user leaves it with an accepted number (and on
// OK), so the private reaction model and the plots see the current values;
// Cancel puts back the block saved at set-up. It runs
// the compound de-excitation channels and the partial cross sections, lists
// them ("Fusion Details") and draws the fusion model plots.

#include <memory>
#include <string>
#include <vector>

#include "editors/fission/fission_barrier_dialog.h"
#include "platform/ui/dialog.h"
#include "reactions/fusion_partial_cross_sections.h"

namespace zefa {
class ReactionNew;
class Celement;
struct ProgramOptions;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kFusionSettingsDialog = 11581;
inline constexpr int kReactionCharacteristicsDialog = 24300;

enum FusionControl : int {
  kFusReactionText = 3890,
  kFusClassical = 18321,
  kFusQuantum = 18322,
  kFusHOmegaCell = 18323,
  kFusHOmegaHelp = 23116,
  kFusPcnBox = 3474,
  kFusVanishingBox = 3874,
  kFusVanishBarfit = 3875,
  kFusVanishFisRot = 3876,
  kFusBass = 3881,
  kFusWoodsSaxon = 3882,
  kFusV0Cell = 3883,
  kFusR0Cell = 3884,
  kFusACell = 3885,
  kFusDiffusenessCell = 3886,
  kFusLvanishText = 3895,
  kFusLgrazingText = 3896,
  kFusLcriticalText = 3897,
  kFusLmaxRintText = 3898,
  kFusLdirectText = 3855,
  kFusLdirectHelp = 3856,
  kFusBlankText = 3894,
  kFusWarningPicture = 12683,
  kFusDetailsButton = 3893,
  kFusBarrierPlot = 3899,
  kFusPartialPlot = 3892,
  kFusProbabilityPlot = 3887,
  kFusPotentialPlot = 3888,
  kFusMapPlot = 3889,
  kFusBassPlot = 3891,
  kFusEvaporationButton = 16784,
  kFusFissionPropertiesButton = 3385,
  kFusFissionBarrierButton = 3870,
  kFusCharacteristicsButton = 3871,
  kFusInformationButton = 3872,
  kFusPartnerFusion = 3862,
  kFusPartnerOther = 3863,
  kFusMakeDefault = 10519,
};

// The option block of the fusion model that the dialog saves and Cancel restores.
struct FusionOptionBlock {
  int BarrierShape = 0;
  int PCN = 0;
  int UseVanishing = 0;
  int VanishMode = 0;
  int Potential = 0;
  double HOmega = 0;
  double WSV0 = 0;
  double WSR0 = 0;
  double WSa = 0;
  double FusionDiffuseness = 0;

  static FusionOptionBlock Of(const ProgramOptions& options);
  friend bool operator==(const FusionOptionBlock&, const FusionOptionBlock&) = default;
  void PutInto(ProgramOptions& options) const;
};

// The angular momenta the dialog holds beside the reaction model.
struct FusionMomenta {
  int LvanishBarfit = 0;
  int LvanishFisRot = 0;
  int Lvanish = 0;  // the chosen one
  int Lcritical = 0;
  double LdirectGeometric = 0;
};

class TMechanismFusionDlg : public Dialog {
  Q_OBJECT

 public:
  TMechanismFusionDlg(QWidget* parent, int variant, int resourceId = kFusionSettingsDialog);
  ~TMechanismFusionDlg() override;

  // The first de-excitation step of the compound nucleus by L (with progress).
  void ComputeChannels();
  // The partial cross sections; the channel run first when it is missing or stale.
  const FusionPartialCrossSections& ComputePartialCrossSections();
  // The lines of the "Fusion Details" window (runs the partial cross sections).
  std::vector<std::string> DetailsLines();

  const FusionMomenta& Momenta() const { return momenta_; }
  const ReactionNew* Reaction() const { return reaction_.get(); }
  int Variant() const { return variant_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void BarrierShapeChanged();
  void VanishingChanged();
  void PotentialChanged();
  void UpdateDerived();
  void UpdateWarning();
  void ShowDetails();
  void PlotPartialCrossSections();
  void PlotBassFusion();
  void PlotPotentials();
  void PlotBarrier();
  void PlotProbabilities();
  void PlotPotentialMap();
  void SettingsChangedByDialog(bool ok);
  void NotifyMainWindow();
  void OpenPartnerPage(bool fusionPage);
  FusionPartialInput PartialInput() const;
  std::string ReactionNote(bool withHOmega) const;
  std::string MomentumNote(int level) const;

  int variant_;
  std::unique_ptr<ReactionNew> reaction_;
  FusionOptionBlock saved_;
  FusionMomenta momenta_;
  std::string reactionText_;
  FusionChannelCurves channels_;
  bool channelsValid_ = false;
  bool settingsChanged_ = false;
  FusionPartialCrossSections partial_;
};

}  // namespace zefa::ui
