#pragma once
// TApfExDlg: the excitation energy of prefragments. A choose-nucleus dialog
// on the prefragment that shows its mean excitation E* and width under the
// four models (A geometrical abrasion, B hole energies, C parametrised
// Gaussian, D exponential) side by side on gFireball, and E* of the chosen
// model as the code uses it. The fireball settings, the abrasion factor and the
// limiting-temperature switch are live while the dialog is open (Cancel
// restores them); the method, the hole depth, the mean temperature and the
// model-C record are private copies, stored when OK is accepted. Two buttons
// draw the models as functions of the prefragment's mass and charge.

#include <array>

#include "deexcitation/prefragment_excitation.h"
#include "editors/mechanisms/prefragment_excitation_plots.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa::ui {

inline constexpr int kPrefragmentExcitationDialog = 11600;

enum PrefragmentExcitationControl : int {
  kExcitationReaction = 534,
  kExcitationInCode = 11608,
  kThermalizationFactorText = 6734,
  kThermalizationTimeLabel = 6735,
  kThermalizationTimeUnit = 6736,
  kThermalizationTime = 6737,
  kMethodFirst = 41605,  // 41605..41608: A..D
  kAbrasionFactor = 41610,
  kGeometricCorrection = 11430,
  kThermalization = 11632,
  kLimitTemperature = 11863,
  kSurfaceGamma = 11610,
  kSigmaCoefficientA = 11630,
  kFactorCoefficient1 = 11611,
  kFactorCoefficient2 = 11612,
  kFrictionCoefficient1 = 11613,
  kFrictionCoefficient2 = 11614,
  kFrictionUse = 11618,
  kHoleDepth = 11622,
  kEnergyCoefficientFirst = 6725,  // 6725..6727: CB0..CB2
  kSigmaCoefficientFirst = 6730,   // 6730..6732: CB0..CB2
  kMeanTemperature = 41104,
  kMeanA = 11609,
  kFactorA = 11615,
  kSigmaA = 11631,
  kChordP = 11616,
  kChordT = 11617,
  kFrictionEnergy = 11619,
  kMeanB = 11620,
  kSigmaB = 11621,
  kMeanPerHoleB = 13233,
  kSigmaPerHoleB = 13234,
  kMeanC = 6710,
  kSigmaC = 6711,
  kMeanD = 41113,
  kSigmaD = 41114,
  kMeanPerNucleonD = 41108,
  kSigmaPerNucleonD = 41107,
  kExcitationMakeDefault = 10519,
  kExcitationMassPlot = 11603,
  kExcitationChargePlot = 11604,
};

class TApfExDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TApfExDlg(QWidget* parent, Celement& prefragment, int mode, int* result,
            int resourceId = kPrefragmentExcitationDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  void OnNucleusValid() override { ShowAllModels(); }

 private:
  // The live settings saved for Cancel.
  struct LiveSettings {
    FireballSettings fireball;
    double abrasionFactor = 1;
    int limitTemperature = 0;
  };

  void FillCells();
  void MethodChosen(int method);
  void ReadOnlyStates();
  void LiveSettingChanged();
  void PrivateSettingChanged();
  void ShowAllModels();
  void ShowModelA();
  void ShowModelB();
  void ShowModelC();
  void ShowModelD();
  void ShowExcitationInCode();
  // Abraded nucleons |Ap - A_pf|.
  int AbradedNucleons() const;
  // The private settings the plots use.
  ExcitationModelChoice Choice() const;

  int method_ = 2;
  double holeDepth_ = 40;
  double meanTemperature_ = 13;
  PrefragmentSettings record_;
  LiveSettings saved_;
  std::array<double, 4> means_{};
};

}  // namespace zefa::ui
