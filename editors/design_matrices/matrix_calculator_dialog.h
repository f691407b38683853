#pragma once
// TCalculatorMatrixDlg: a calculator of square matrices of dimension 2 to 6
// (resource 1497, modeless). A is the matrix in the grid, B a memory; each
// operation keeps the former A and B for one level of Undo. The scaling
// coefficient is kept while the program runs.

#include <QTimer>

#include "editors/design_matrices/matrix_dialog.h"

namespace zefa::ui {

inline constexpr int kMatrixCalculatorDialog = 1497;

enum MatrixCalculatorControl : int {
  kDimensionCell = 1351,
  kTransposeButton = 1350,
  kUpTriangularButton = 1353,
  kDownTriangularButton = 1352,
  kUnitButton = 1389,
  kZeroButton = 1390,
  kExchangeButton = 1380,
  kSumButton = 1381,
  kDifferenceButton = 1384,
  kProductButton = 1383,
  kMultiplyButton = 1382,
  kDivideButton = 1385,
  kUndoButton = 1361,
};

class TCalculatorMatrixDlg : public TMatrixBaseDlg {
  Q_OBJECT

 public:
  explicit TCalculatorMatrixDlg(QWidget* parent, int resourceId = kMatrixCalculatorDialog);

  const MATRIX& Memory() const { return memory_; }
  bool CanUndo() const { return undoable_; }
  // The timer's step (every 2 s): typed values reach A and the determinant.
  void ReadTyped();

 protected:
  void SetupWindow() override;
  void Invert(int grid) override;
  void ReadFile(int grid) override;
  void FillGrid(int grid) override;

 private:
  // Reads the grid, keeps A and B, applies the operation, allows Undo.
  void Run(const std::function<void(MATRIX& a, MATRIX& b)>& operation);
  void Triangular(bool upper);
  // Asks the coefficient; false when the user cancelled.
  bool AskCoefficient(const char* title);
  void Undo();
  void DimensionChanged();
  void ResetMemory();

  MATRIX memory_;
  MATRIX previousA_;
  MATRIX previousB_;
  bool undoable_ = false;
  QTimer* timer_;
};

}  // namespace zefa::ui
