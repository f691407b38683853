#pragma once
// The optical 6 x 6 matrix dialogs over x, a, y, b, l, delta:
// - TOpticMatrixSimpleDlg: a matrix with its length unit (mm or cm), editable
//   where a mid-plane-symmetric system has elements (unless read-only), and a
//   modeless view of its inverse; the caller's matrix is never changed;
// - TOpticMatrixSimpleCancelDlg: the same with OK and Cancel, writing the
//   matrix back on OK; mode 1 read-only, mode 2 only the lower triangle;
// - TWienMatrixDlg: the read-only Wien filter matrix and its dispersion
//   coefficient, which "Accept the Coefficient" marks accepted (-777);
// - TOpticMatrixAndBeamDlg: the matrix with the beam sizes it makes of the
//   line's start beam.

#include "beamline/beam.h"
#include "editors/design_matrices/matrix_dialog.h"

namespace zefa::ui {

inline constexpr int kSimpleMatrixDialog = 1499;
inline constexpr int kSimpleMatrixOkCancelDialog = 14952;
inline constexpr int kWienMatrixDialog = 14951;
inline constexpr int kSpectrometerMatrixDialog = 1498;

enum OpticMatrixControl : int {
  kUnitGroup = 1273,
  kCentimetreRadio = 1274,
  kMillimetreRadio = 1275,
  kWienCoefficientText = 1256,
  kAcceptCoefficientButton = 1292,
  kBeamSizeFirst = 1293,
};

// 1 where a mid-plane-symmetric system has the element (row: output, column: input).
bool IsSymmetricElement(int i, int j);

class TOpticMatrixSimpleDlg : public TMatrixBaseDlg {
  Q_OBJECT

 public:
  TOpticMatrixSimpleDlg(QWidget* parent, const MATRIX& matrix, const std::string& caption, bool readOnly,
                        int resourceId = kSimpleMatrixDialog, int matrixCount = 1);

  int Unit() const { return unit_; }

 protected:
  void SetupWindow() override;
  void ShowCells(int grid) override;
  void Invert(int grid) override;
  void ReadFile(int grid) override;
  // Radios 1274/1275: converts every matrix of the dialog to the unit chosen.
  virtual void UnitChanged();
  void UpdateUnitLabels();
  // Converts every matrix to the unit, refills their grids and sets the radios.
  void ConvertMatrices(int unit);
  virtual bool Editable(int grid, int i, int j) const;

  std::string caption_;
  bool readOnly_;
  int unit_ = kUnitMm;
  int side_ = 0;
};

class TOpticMatrixSimpleCancelDlg : public TOpticMatrixSimpleDlg {
  Q_OBJECT

 public:
  enum Mode : int { kAllEditable = 0, kReadOnlyMode = 1, kLowerTriangle = 2 };
  // unitFree 0 fixes the unit to that of the matrix.
  TOpticMatrixSimpleCancelDlg(QWidget* parent, MATRIX& matrix, const std::string& caption, int mode, int unitFree,
                              int resourceId = kSimpleMatrixOkCancelDialog);
  // The matrix is the second-order one of this output: its cells take that matrix's ranges.
  void SetSecondOrderOutput(int output) { SetCellRanges(0, kSecondOrderMatrix, output); }

 protected:
  void SetupWindow() override;
  void ShowCells(int grid) override;
  void CmOk() override;

 private:
  MATRIX& destination_;
  int mode_;
  int unitFree_;
};

class TWienMatrixDlg : public TOpticMatrixSimpleDlg {
  Q_OBJECT

 public:
  TWienMatrixDlg(QWidget* parent, const MATRIX& matrix, double& coefficient, int resourceId = kWienMatrixDialog);

 protected:
  void SetupWindow() override;

 private:
  double& coefficient_;
};

class TOpticMatrixAndBeamDlg : public TOpticMatrixSimpleDlg {
  Q_OBJECT

 public:
  TOpticMatrixAndBeamDlg(QWidget* parent, const MATRIX& matrix, const BEAM& startBeam, const std::string& caption,
                         bool readOnly, int resourceId = kSpectrometerMatrixDialog, int matrixCount = 1);

  const BEAM& OwnBeam() const { return beam_; }

 protected:
  void SetupWindow() override;
  void UnitChanged() override;
  // The start beam (in the dialog's unit) through the last matrix, shown.
  void UpdateBeam();

  const BEAM& startBeam_;
  BEAM beam_;
};

}  // namespace zefa::ui
