#pragma once
// TFitDlg (resource 18525): the dialog of a fitting-constraint block: the
// element or beam size constrained (a first-order element, one of the seven
// beam sizes or a second-order element T(a | b c)), equal / lower / upper
// limit, value, accuracy, whether it is active and its name, shown as a
// TRANSPORT type-10 line beside the line's cumulative matrix and beam at the
// block. Changes go into the block at once; Cancel restores the numbers (a
// new name stays).

#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_Fit;
}

namespace zefa::ui {

enum FitDialogControl : int {
  kFitElementFirst = 11401,  // + constraint 0..43
  kFitTypeList = 11307,
  kFitCodeFirst = 11463,  // + 0..2: a, b, c
  kFitValueCell = 11300,
  kFitAccuracyCell = 11301,
  kFitNameCell = 11305,
  kFitActiveCheck = 11450,
  kFitLineText = 11302,
  kFitSecondOrderText = 11461,
  kFitAberrationText = 11462,
  kFitRadiusText = 1299,
  kFitRadiusUnit = 1255,
  kFitTypicalButton = 11304,
  kFitAberrationsButton = 11467,
  kFitMapsButton = 11468,
  kFitBeamButton = 11469,
};

// Whether a first-order element (i, j) is trivial where it has its usual value:
// 0 where a mid-plane-symmetric, time-independent line has none, 1 for (l|l).
bool TrivialFitElement(int i, int j, double value);

class TFitDlg : public TOpticMatrixAndBeamDlg {
  Q_OBJECT

 public:
  TFitDlg(QWidget* parent, BLOCK_Fit& fit, int resourceId = kFitDialog);

 protected:
  void SetupWindow() override;
  void UnitChanged() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void UpdateLine();
  void ConstraintChanged();
  void CodeChanged();
  // The second-order maps, or with aberrations the elements weighted by the beam.
  void ShowListing(bool aberrations);
  // The start beam of the optics, edited; the beam at the block follows.
  void OptimizationBeam();

  BLOCK_Fit& fit_;
  int savedConstraint_ = 0;
  int savedOperand_ = 0;
  int savedActive_ = 0;
  int savedCode_ = 0;
  double savedValue_ = 0;
  double savedPrecision_ = 0;
};

}  // namespace zefa::ui
