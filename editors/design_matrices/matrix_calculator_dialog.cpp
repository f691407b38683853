/*
 * Runs a calculator on two square matrices, one shown in the grid and one held in memory. A button
 * hands its operation to Run, which reads the grid, snapshots both matrices, applies the operation
 * and prints the result. Undo swaps the snapshots back once. A change of dimension restarts the
 * memory and the snapshots, so that the matrices stay the same size. Between clicks a timer reads
 * typed cells so that the determinant follows them.
 */
#include "editors/design_matrices/matrix_calculator_dialog.h"

#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/slit_limit_dialog.h"

namespace zefa::ui {

namespace {

constexpr int kTimerMs = 2000;
// The scaling coefficient, kept from one calculator to the next.
double gMatrixCoefficient = 1.0;

void NegateLastRow(MATRIX& a) { MATRIX::ScaleRow(a, a.Rows() - 1, -1); }

}  // namespace

TCalculatorMatrixDlg::TCalculatorMatrixDlg(QWidget* parent, int resourceId)
    : TMatrixBaseDlg(parent, 6, nullptr, resourceId), timer_(new QTimer(this)) {
  ResetMemory();
  SetTextLimit(kDimensionCell, 40);
  OnCommand(kTransposeButton, [this] { Run([](MATRIX& a, MATRIX&) { a = MATRIX::Transpose(a); }); });
  OnCommand(kUpTriangularButton, [this] { Triangular(true); });
  OnCommand(kDownTriangularButton, [this] { Triangular(false); });
  OnCommand(kUnitButton, [this] { Run([](MATRIX& a, MATRIX&) { a.SetIdentity(); }); });
  OnCommand(kZeroButton, [this] { Run([](MATRIX& a, MATRIX&) { a.Zero(); }); });
  OnCommand(kExchangeButton, [this] { Run([](MATRIX& a, MATRIX& b) { std::swap(a, b); }); });
  OnCommand(kSumButton, [this] { Run([](MATRIX& a, MATRIX& b) { a = MATRIX::Add(a, b); }); });
  OnCommand(kDifferenceButton, [this] { Run([](MATRIX& a, MATRIX& b) { a = MATRIX::Subtract(a, b); }); });
  OnCommand(kProductButton, [this] { Run([](MATRIX& a, MATRIX& b) { a = MATRIX::Multiply(a, b); }); });
  OnCommand(kMultiplyButton, [this] {
    if (AskCoefficient("Matrix coefficient"))
      Run([](MATRIX& a, MATRIX&) { MATRIX::ScaleInPlace(a, gMatrixCoefficient); });
  });
  OnCommand(kDivideButton, [this] {
    if (!AskCoefficient("Matrix Coefficient")) return;
    // Tested before Run, so a refused division leaves both matrices and the Undo snapshots as they
    // were.
    if (gMatrixCoefficient == 0) {
      User().MessageBox("Division to 0!", "Error", mb::kOk | mb::kIconError);
      return;
    }
    Run([](MATRIX& a, MATRIX&) { MATRIX::ScaleInPlace(a, 1 / gMatrixCoefficient); });
  });
  OnCommand(kUndoButton, [this] { Undo(); });
  OnChange(kDimensionCell, [this] { DimensionChanged(); });
  connect(timer_, &QTimer::timeout, this, [this] { ReadTyped(); });
}

// The snapshots are renewed with the memory, so none keeps the former dimension. Needs n_ and
// matrices_[0] already at their new size.
void TCalculatorMatrixDlg::ResetMemory() {
  memory_.Allocate(n_, n_, kUnitMm);
  memory_.SetIdentity();
  previousB_ = memory_;
  previousA_ = matrices_[0];
}

void TCalculatorMatrixDlg::SetupWindow() {
  TMatrixBaseDlg::SetupWindow();
  SetText(kDimensionCell, TidyNumber("%d", n_));
  timer_->start(kTimerMs);
}

void TCalculatorMatrixDlg::ReadTyped() {
  // LoadMatrixFile sets reading_ while it resizes and refills the grid; a tick then must not read
  // half-changed cells.
  if (!reading_) ReadGrid(0);
}

void TCalculatorMatrixDlg::FillGrid(int grid) {
  TMatrixBaseDlg::FillGrid(grid);
  EnableControl(kUndoButton, undoable_);
}

void TCalculatorMatrixDlg::Run(const std::function<void(MATRIX& a, MATRIX& b)>& operation) {
  // Read before the snapshot, so that values typed since the last reading are what Undo brings
  // back.
  ReadGrid(0);
  previousA_ = matrices_[0];
  previousB_ = memory_;
  operation(matrices_[0], memory_);
  // Set before FillGrid, which enables the Undo button from this flag.
  undoable_ = true;
  auto quiet = SuspendNotifications();
  FillGrid(0);
}

void TCalculatorMatrixDlg::Triangular(bool upper) {
  Run([upper](MATRIX& a, MATRIX&) {
    const int sign = upper ? MATRIX::EliminateForward(a) : MATRIX::EliminateBackward(a);
    // Multiplying one row by -1 flips the sign of the determinant, which makes up for a negative
    // sign returned by the elimination.
    if (sign < 0) NegateLastRow(a);
  });
}

void TCalculatorMatrixDlg::Invert(int) {
  ReadGrid(0);
  bool invertible = false;
  const MATRIX inverse = MATRIX::Invert(matrices_[0], &invertible);
  // ReadGrid has just refreshed determinants_[0]. A singular matrix returns before Run, so the
  // earlier Undo stays available.
  if (determinants_[0] == 0 || !invertible) return ReportSingular();
  Run([&inverse](MATRIX& a, MATRIX&) { a = inverse; });
}

bool TCalculatorMatrixDlg::AskCoefficient(const char* title) {
  return TAccLimitDlg(this, gMatrixCoefficient, std::nullopt, std::nullopt, title).Execute() == kIdOk;
}

void TCalculatorMatrixDlg::Undo() {
  if (!undoable_) return;
  ReadGrid(0);
  matrices_[0] = previousA_;
  memory_ = previousB_;
  undoable_ = false;
  auto quiet = SuspendNotifications();
  FillGrid(0);
}

void TCalculatorMatrixDlg::DimensionChanged() {
  const std::string text = Text(kDimensionCell);
  undoable_ = false;
  EnableControl(kUndoButton, false);
  if (text.empty()) return;
  const int typed = CellInt(text);
  const int before = n_;
  Resize(typed);
  if (n_ != before) ResetMemory();
  // Resize clamps the dimension: typing 9 gives n_ = 6, and the cell is blanked because it no
  // longer tells the size in use.
  if (typed != n_) {
    auto quiet = SuspendNotifications();
    SetText(kDimensionCell, "");
  }
}

void TCalculatorMatrixDlg::ReadFile(int) {
  timer_->stop();
  const int before = n_;
  LoadMatrixFile(0);
  if (n_ != before) {
    auto quiet = SuspendNotifications();
    SetText(kDimensionCell, TidyNumber("%d", n_));
    ResetMemory();
  }
  timer_->start(kTimerMs);
}

}  // namespace zefa::ui
