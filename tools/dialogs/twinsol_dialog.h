#pragma once
// TTwinsolDlg (14700): the two-solenoid separator utility. It holds one set-up
// of up to three solenoids with an absorber, lets the user switch and edit
// its parts, the projectile, the initial ray and the integration, computes the
// transport, shows the results at a chosen place, opens the plots and matrix
// views and keeps set-ups in ".twnsl" files (the program-wide gTwinsolFile).

#include <memory>
#include <string>
#include <vector>

#include "beamline/twin_solenoid.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_places.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {
class BLOCK_Sol;
class Celement;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kTwinsolDialog = 14700;

enum TwinsolDialogControl : int {
  kTwSecondSolenoidCheck = 14703,
  kTwAntiparallelRadio = 14706,
  kTwParallelRadio = 14707,
  kTwDefocusingCheck = 14709,
  kTwAbsorberCheck = 14708,
  kTwSoftEdgeCheck = 14794,
  kTwGlobalMatrixButton = 14798,
  kTwSchemeButton = 14799,
  kTwTotalLengthText = 14702,
  kTwDistanceEdit = 14705,
  kTwStepEdit = 14858,
  kTwFirstSettingsButton = 14714,  // then solenoids 2 and 3
  kTwFirstMatrixButton = 14710,
  kTwFirstBlockLengthText = 14720,
  kTwFirstFieldText = 14717,
  kTwFirstSolenoidLabel = 14780,  // solenoid k's four: 14780 + (k - 1) + 3 j
  kTwAbsorberButton = 14732,
  kTwAbsorberText = 14736,
  kTwAbsorberDistanceEdit = 14731,
  kTwChargeChangeEdit = 14730,
  kTwFileNameText = 14761,
  kTwSaveAsButton = 14762,
  kTwLoadButton = 14763,
  kTwComparisonButton = 14764,
  kTwProjectileButton = 14740,
  kTwProjectileText = 14741,
  kTwFirstSigmaText = 14750,  // X, T, Y, P, R, A
  kTwFirstRayEdit = 14950,    // X, T, Y, P
  kTwRayRadiusText = 14954,
  kTwRayAngleText = 14955,
  kTwMomentumText = 14756,
  kTwTrackPlaceList = 14940,
  kTwTrackPlaceText = 14774,
  kTwFirstTrackedSigma = 14960,  // then 14970 rays, 14980 ray trace; rows X, T, Y, P, R, A
  kTwTrackEnergyText = 14941,
  kTwTrackTimeText = 14942,
  kTwMatrixAtPlaceButton = 14996,
  kTwFirstShowCheck = 14775,  // beam sigmas, ray values, ray trace, comparison
  kTwCoordinateList = 14795,
  kTwQuantityList = 14881,
  kTwParameterList = 14882,
  kTwScanPlaceList = 14883,
  kTwScanPlaceText = 14884,
  kTwScanButton = 14880,
  kTwCalculateButton = 14771,
  kTwPlotButton = 14770,
  kTwSaveAndExitButton = 14796,
};

class TTwinsolDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TTwinsolDlg(QWidget* parent, int resourceId = kTwinsolDialog);

  const G_twinsol& Model() const { return model_; }
  bool Calculated() const { return calculated_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { CmCalculate(); }  // Enter computes
  void CmHelp() override;

 private:
  void ShowWholeModel();
  void FillPlaceLists();
  void UpdateResults();
  void ShowResultsAt(double z);
  void ShowBeam();
  void ShowInitialRay();
  void ShowRayRadiusAndAngle();
  void ShowStepAndDistance();
  void ShowFileName();
  void SetQuietly(int id, const std::string& text);
  void MarkStale();
  double PlaceZ(int index);

  // False, after telling the user why, when TwinsolRunFault refuses the model's run.
  bool RunAllowed() const;
  void CmCalculate();
  void CmPlot();
  void CmScanPlot();
  void CmUseSecondSolenoid();
  void CmUseDefocusingSolenoid();
  void EnableSolenoidButtons(int coil);
  void CmUseAbsorber();
  void CmPolarity();
  void CmSoftEdge();
  void CmPlotOptions();
  void EvPlotCoordinateChange();
  void EvTrackPlaceChange();
  void EvScanPlaceChange();
  void EvStepChange();
  void EvRayChange();
  void EvAbsorberChange();
  void EditSolenoid(int coil);
  void ShowSolenoidMatrix(int coil);
  void CmGlobalMatrix();
  void CmMatrixAtPlace();
  void CmScheme();
  void CmAbsorberSettings();
  void CmProjectile();
  void CmLoadFile();
  void CmSaveFileAs();
  void CmSaveAndExit();
  void CmSaveForComparison();
  bool ChooseTwinsolFile(bool save);
  // The reader's or writer's fault when it named one.
  void ShowFileError(const std::string& caption, const std::string& fault = {});

  G_twinsol model_ = NewTwinsolModel();
  std::unique_ptr<G_twinsol> comparison_;
  TwinsolCurves curves_;
  TwinsolCurves comparisonCurves_;
  TwinsolPlotOptions options_;
  bool calculated_ = false;
  int trackPlace_ = 100;
  int scanPlace_ = 100;
  int scanParameter_ = 0;
  int scanQuantity_ = 0;
  std::vector<TwinsolPlace> places_;
  FileDialogData fileRecord_;
};

// Registers 14700: opens the utility as a modeless dialog.
void RegisterTwinsolDialog();

// The hand-over from a solenoid block: the block's set-up for the fragment at
// the energy in front of it is written to a new "SolBlock_..." file in the
// files folder, which becomes the program-wide twinsol file, and the utility
// runs modally on it. Nothing opens when the file cannot be written (the user
// is told); returns how the dialog closed, or kIdCancel.
int RunTwinsolForSolenoidBlock(QWidget* parent, BLOCK_Sol& block, const Celement& fragment, double energy);

}  // namespace zefa::ui
