#pragma once
// TFragmentationDlg: the options of projectile fragmentation on three pages:
// the model of the mean fragment velocity, the model of the parallel momentum
// width with its corrections and asymmetry and the perpendicular width, and
// the production cross section with the modified EPAX 2.15 coefficients. It
// shows the results of every model for the setting fragment. The velocity and
// width settings are live (Cancel restores them); the cross-section settings
// are written on OK. The velocity and width convolution models go together.

#include <array>

#include "platform/ui/dialog.h"
#include "reactions/fragmentation_settings.h"

namespace zefa::ui {

enum FragmentationControl : int {
  kFragmentationReactionLine = 16949,
  kFragmentationPages = 16666,
  kVelocityMethodFirst = 655,  // 655..660: constant, A..E
  kVelocityRatioCell = 16673,
  kBindingEnergyCell = 16674,
  kVelocityShiftCell = 16678,
  kSurfaceCell = 16706,
  kRamiPrefragment = 16714,
  kMorrisseyCell = 15472,
  kMorrisseyHalfCell = 15473,
  kVelocityExceed = 16658,
  kVelocitySymmetry = 16682,
  kPfaff = 16683,
  kChargeExchangePfaff = 16659,
  kConvolutionSettings = 16711,
  kWriteVelocityFile = 672,
  kRatioA = 16681,
  kRatioB = 16703,
  kRatioC = 16713,
  kRatioE = 674,
  kRamiPrefragmentMass = 16715,
  kRamiExcitation = 16707,
  kTwoBodyRatio = 16722,
  kTwoBodyAngle = 19216,
  kCentreOfMassRatio = 16724,
  kRatioMean = 12670,
  kRatioPeak = 12671,
  kWidthMethodFirst = 16733,  // 16733..16736: [1]..[4]
  kSigma0Cell = 22745,
  kSigmaMCell = 22746,
  kSigmaConvolutionCell = 22747,
  kSigmaDCell = 22748,
  kFriedmanSettings = 16768,
  kWidthConvolutionSettings = 16767,
  kAsymmetryCell = 12678,
  kWidthHelp = 12680,
  kCoulombCorrection = 18700,
  kMassCorrection = 18701,
  kWidthFirst = 22750,  // 22750, 22752, 22753, 22754
  kCorrectedCoefficient = 18711,
  kPerpendicularWidth = 22755,
  kWidthUsed = 16764,
  kWidthUsedWithGamma = 19764,
  kCrossSectionCombo = 16773,
  kEpaxCellFirst = 12715,  // 12715..12719
  kEpaxLightFragments = 12721,
  kAbrasionAblationFast = 3828,
  kEvaporationOptions = 16787,
  kExcitationOptions = 16786,
  kFragmentationMakeDefault = 10519,
};

class TFragmentationDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFragmentationDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  // The live settings Cancel puts back.
  struct Saved {
    int velocityMethod = 0;
    int momentumMethod = 0;
    int ramiPrefragment = 0;
    double kMorr = 0;
    double kMorrHalf = 0;
    int symmetry = 0;
    int pfaff = 0;
    int chargeExchangePfaff = 0;
    double asymmetry = 0;
    std::array<int, 2> sigmaCorrections{};
    FragmentationSettings fragmentation;
    double surface = 0;
  };

  void FillCells();
  void ShowTwoBody();
  void VelocityDependents();
  void WidthDependents();
  void CrossSectionDependents();
  void VelocityMethodChanged();
  void WidthMethodChanged();
  void SwitchesChanged();
  void CellsChanged();
  void BindingEnergyChanged();
  void AsymmetryChanged();
  void ComputeResults();
  void ShowModelARatio();
  void CmConvolutionSettings();
  void CmFriedmanSettings();
  void CmEvaporationOptions();
  void CmExcitationOptions();
  void CmWriteVelocityFile();
  void NotifyParent();
  int CheckedIndex(int first, int count) const;

  Saved saved_;
  bool setUp_ = false;
};

}  // namespace zefa::ui
