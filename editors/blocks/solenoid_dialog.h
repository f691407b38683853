#pragma once
// TSolDlg (resource 18515): the dialog of a solenoid block. The field is given
// as the peak field on axis B(0) (tuned row 0, T) or as the coil current (row
// 1, A), the other following from the coil geometry; it edits the geometry,
// field direction, soft-edge and drift options and the tuning target (a beam
// size, ray coordinate or matrix element after a chosen block), shows the
// setting fragment's beam in front of the solenoid, tunes the block and
// plots the tuning quantities against the peak field (solenoid_tuning_plot.h).
// Only cells the user edits are written into the block; Cancel restores the
// block as it was, its global-matrix flag included.

#include <string>
#include <vector>

#include "beamline/block.h"
#include "beamline/solenoid_coil.h"
#include "editors/blocks/block_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_Sol;
}

namespace zefa::ui {

enum SolenoidDialogControl : int {
  kSolBlockLengthText = 14857,
  kSolCoilLengthCell = 14865,
  kSolEffectiveRadiusCell = 14866,
  kSolFirstPartCell = 14867,
  kSolSecondPartCell = 14868,
  kSolMaConstantCell = 14875,
  kSolMaText = 14876,
  kSolPositiveRadio = 14891,
  kSolNegativeRadio = 14892,
  kSolSoftEdgeCheck = 14794,
  kSolGlobalMatrixCheck = 14888,
  kSolTuningList = 14887,
  kSolDriftModeCheck = 14889,
  kSolTargetList = 2838,
  kSolVText = 2871,
  kSolVOverBrhoText = 2872,
  kSolMeanFirst = 2850,   // X, T, Y, P, E
  kSolSigmaFirst = 2860,  // X, T, Y, P, E
  kSolMethodText = 2870,
  kSolPlotButton = 14886,
};

// The 28 lines of the tuning-parameter list: beam sigmas, beam rays, matrix elements.
std::vector<std::string> SolenoidTuningLines();
// The peak fields (T) over which the tuning is plotted for the peak field b0.
struct FieldRange {
  double min = 0;
  double max = 0;
};
FieldRange SolenoidScanRange(double b0);
// Whether each part of the block holds half of the coil.
bool SolenoidGeometryConsistent(const o_solenoid& coil);
// The same, telling the user when it does not.
bool CheckSolenoidGeometry(const o_solenoid& coil);

class TSolDlg : public TDOB {
  Q_OBJECT

 public:
  TSolDlg(QWidget* parent, BLOCK_Sol& block, int resourceId = kSolenoidDialog);

 protected:
  void SetupWindow() override;
  void SelectTunedParameter() override;
  void TunedValueChanged(int row) override;
  void ShowTunedValues() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void ShowDerivedValues();
  void GeometryChanged(int id);
  void DriftModeChanged();
  void Tune();
  void TargetChanged();
  void ShowEntranceBeam();
  void OpticalMatrix();

  BLOCK_Sol& sol_;
  o_solenoid savedCoil_;
  int savedDirection_ = 1;
  int savedSoftEdge_ = 1;
  int savedGlobalMatrix_ = 1;
  int savedTuning_ = 0;
  int savedDriftMode_ = 0;
  ClassCalculateForBlock savedTarget_{nullptr};
  double energy_ = 0;  // MeV/u, in front of the solenoid
  double energySpread_ = 0;
  double momentum_ = 0;  // MeV/c
  double momentumSpread_ = 0;
};

}  // namespace zefa::ui
