#pragma once
// TAbrasionFissionDlg (resource 3302): the three abrasion-fission excitation
// regions (fissile nucleus, cross section, excitation energy), the primary
// region (the main mechanism 4..6) and the regions used in transmission, the
// boundary energies and the coefficients where the abrasion-ablation estimate
// stops, the estimate itself ("hints") and its plot. Works in place on
// gAfFissileRegion and gOptions; Cancel puts back what the dialog found.
// TAbrasionFissionRestoreDlg (resource 3303) shows the previous settings.

#include <array>
#include <memory>

#include "platform/ui/dialog.h"
#include "views/dialog_flags.h"
#include "views/dialog_registry.h"

namespace zefa {
class AF_FissileRegion;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kAbrasionFissionRestoreDialog = 3303;
inline constexpr int kInitialFissileNucleiDialog = 11582;

enum AbrasionFissionControl : int {
  kAfReactionText = 3800,
  kAfPrimaryRadio = 4350,    // 4350..4352
  kAfUseBox = 4372,          // 4372..4374
  kAfNucleusButton = 4364,   // 4364..4366
  kAfExcitationCell = 4353,  // 4353..4355
  kAfCrossSectionCell = 4357,  // 4357..4359
  kAfCrossSectionSum = 3848,
  kAfRestoreButton = 3849,
  kAfBoundaryCell = 3821,    // 3821, 3822
  kAfBoundaryEcho = 3824,    // 3824, 3825
  kAfZbCoefCell = 3833,
  kAfNbCoefCell = 3834,
  kAfZstopText = 3835,
  kAfNstopText = 3836,
  kAfVelocityBox = 3852,
  kAfCalculateUsePlotButton = 3817,
  kAfCalculateButton = 3818,
  kAfPlotButton = 3802,
  kAfStatusText = 3814,
  kAfHintNucleus = 4360,     // 4360..4363: low, middle, high, EM fission
  kAfHintExcitation = 3803,  // 3803..3806
  kAfHintCrossSection = 3810,  // 3810..3813
  kAfHintSumLMH = 3840,
  kAfHintSumAll = 3841,
  kAfHintSumLabels = 3844,   // 3844, 3845
  kAfHintFrame = 3847,
  kAfUseAllHints = 4367,
  kAfUseHint = 4368,         // 4368..4370
  kAfLoadButton = 3850,
  kAfFissionPropertiesButton = 3385,
  kAfEvaporationButton = 16784,
  kAfPrefragmentButton = 4375,
  kAfAnalyserButton = 34334,
  kAfMakeDefault = 10519,
};

class TAbrasionFissionDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TAbrasionFissionDlg(QWidget* parent, int resourceId = kAbrasionFissionSettingsDialog);
  ~TAbrasionFissionDlg() override;

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  struct Saved {
    int mask = 0;
    int reaction = 0;
    std::array<double, 2> boundary{};
    double zb = 0;
    double nb = 0;
  };

  void RefreshCells();
  void ApplyUseMask();
  void ApplyPrimaryRegion();
  void ControlsFromOptions();
  void ReadRegionCells();
  void ReadBoundaries();
  void ReadCoefficients();
  void ShowStopNumbers();
  void RefreshHints();
  void NotifyMainWindow();
  void Calculate();
  void UseHint(int region);
  void ChooseNucleus(int region);
  void Restore();
  void Load();
  void RunModelDialog(int resourceId);
  void AcceptSettings();

  std::unique_ptr<AF_FissileRegion> copy_;
  Saved saved_;
  bool calculated_ = false;
};

class TAbrasionFissionRestoreDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TAbrasionFissionRestoreDlg(QWidget* parent, int resourceId = kAbrasionFissionRestoreDialog);

 protected:
  void SetupWindow() override;
};

}  // namespace zefa::ui
