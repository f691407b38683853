#pragma once
// TMatrixBaseDlg: one or two grids of up to 6 x 6 edit cells showing square
// matrices (cells 1300 + 6i + j and 1400 + 6i + j, determinants in 1280 and
// 1281), with inversion and the ".mat" matrix files. The dialog owns copies of
// the matrices; the caller's matrix is never written by the base.
//
// Every operation reads its grid first (when the dialog is ready): a cell that
// is not a number reads 0. Refused files and singular matrices are reported
// and change nothing.

#include <string>

#include "beamline/matrix.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"

namespace zefa::ui {

enum MatrixDialogControl : int {
  kFirstGridCell = 1300,
  kSecondGridCell = 1400,
  kFirstDeterminant = 1280,
  kSecondDeterminant = 1281,
  kInvertFirstButton = 1277,
  kInvertSecondButton = 1278,
  kReadFirstButton = 1364,
  kWriteFirstButton = 1365,
  kReadSecondButton = 1391,
  kWriteSecondButton = 1392,
};

class TMatrixBaseDlg : public Dialog {
  Q_OBJECT

 public:
  // A null matrix starts the first grid as the unit matrix.
  TMatrixBaseDlg(QWidget* parent, int dimension, const MATRIX* matrix, int resourceId, int matrixCount = 1);

  const MATRIX& Matrix(int grid) const { return matrices_[grid]; }
  int Dimension() const { return n_; }
  double Determinant(int grid) const { return determinants_[grid]; }

  static int CellId(int grid, int i, int j) { return (grid == 0 ? kFirstGridCell : kSecondGridCell) + 6 * i + j; }

 protected:
  void SetupWindow() override;

  // Shows the cells inside N x N and hides the others.
  virtual void ShowCells(int grid);
  virtual void Invert(int grid);
  virtual void WriteFile(int grid);
  virtual void ReadFile(int grid);
  // Prints the matrix into its grid and shows its determinant.
  virtual void FillGrid(int grid);

  // The cells of the grid take the document's range of matrix elements (kept in mm), in the
  // unit of the grid's matrix: kind and output as in MATRIX::SetLengthUnit.
  void SetCellRanges(int grid, int kind = kFirstOrderMatrix, int output = 0);
  // Grid -> matrix (only when ready; a refused cell keeps its element), then the determinant.
  void ReadGrid(int grid);
  void ShowDeterminant(int grid);
  // N clamped to 2..6; a new N makes every matrix the unit matrix of that size.
  void Resize(int n);
  // Reads a chosen ".mat" file into the matrix of the grid; false when the user
  // cancelled or the file was refused (and reported).
  bool LoadMatrixFile(int grid);
  // The message for a singular matrix.
  static void ReportSingular();

  MATRIX matrices_[2];
  double determinants_[2] = {0, 0};
  int n_;
  int matrixCount_;
  bool opticalOnly_ = false;
  bool reading_ = false;
  bool changed_ = false;
  FileDialogData matrixFiles_;
};

}  // namespace zefa::ui
