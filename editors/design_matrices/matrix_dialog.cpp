/*
 * Keeps one or two square matrices in step with grids of edit cells and with matrix files. Values
 * go from matrix to cells through FillGrid and come back through ReadGrid, and both finish by
 * refreshing the stored determinant. Inversion and writing read the grid first, so that typed
 * values count. Loading a file may change the dimension, which resets the matrices of both grids
 * before the file's values are copied in.
 */
#include "editors/design_matrices/matrix_dialog.h"

#include <algorithm>
#include <cmath>

#include "foundation/text_format.h"

#include "beamline/matrix_file.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"

namespace zefa::ui {

namespace {

constexpr int kGridSize = 6;

std::string CellText(double v) {
  const double a = std::fabs(v);
  // Small and large values get an exponent so that digits survive: 0.00512 is formatted with %.3e,
  // where five decimals would keep three digits. Zero and magnitudes up to 1e-8 take the plain
  // form and show as zero.
  return TidyNumber(a > 1000 || (a > 1e-8 && a < 0.01) ? "%.3e" : "%.5f", v);
}

}  // namespace

TMatrixBaseDlg::TMatrixBaseDlg(QWidget* parent, int dimension, const MATRIX* matrix, int resourceId,
                               int matrixCount)
    : Dialog(parent, resourceId), n_(std::clamp(dimension, 1, kGridSize)), matrixCount_(matrixCount) {
  // Both matrices are allocated even when one grid is shown, so the second has a valid size as
  // well.
  for (MATRIX& m : matrices_) {
    m.Allocate(n_, n_, kUnitMm);
    m.SetIdentity();
  }
  if (matrix != nullptr) matrices_[0].CopyFrom(*matrix);
  for (int grid = 0; grid < matrixCount_; ++grid) {
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) SetTextLimit(CellId(grid, i, j), 40);
    // Comes after the copy above because the ranges depend on the unit flag of the matrix.
    SetCellRanges(grid);
  }
  matrixFiles_.filter = "Matrices (*.mat)|*.mat|";
  matrixFiles_.defaultExtension = "*";
  OnCommand(kInvertFirstButton, [this] { Invert(0); });
  OnCommand(kReadFirstButton, [this] { ReadFile(0); });
  OnCommand(kWriteFirstButton, [this] { WriteFile(0); });
  if (matrixCount_ == 2) {
    OnCommand(kInvertSecondButton, [this] { Invert(1); });
    OnCommand(kReadSecondButton, [this] { ReadFile(1); });
    OnCommand(kWriteSecondButton, [this] { WriteFile(1); });
  }
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TMatrixBaseDlg::SetupWindow() {
  for (int grid = 0; grid < matrixCount_; ++grid) ShowCells(grid);
  FillGrid(0);
}

void TMatrixBaseDlg::ShowCells(int grid) {
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) ShowControl(CellId(grid, i, j), i < n_ && j < n_);
}

void TMatrixBaseDlg::SetCellRanges(int grid, int kind, int output) {
  // What one of the grid's unit is in mm, element by element.
  MATRIX perMillimetre(kGridSize, kGridSize);
  // Starting from ones, the conversion to mm leaves in each element its own factor. For a
  // first-order grid in cm, x against a becomes 10 and x against x stays 1, so the range kept in
  // mm is scaled by 1/10 for the first and by 1 for the second.
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) perMillimetre(i, j) = 1;
  perMillimetre.SetUnitFlag(matrices_[grid].UnitFlag());
  MATRIX::SetLengthUnit(perMillimetre, kUnitMm, kind, output);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j)
      SetNumberField(CellId(grid, i, j), Format("Element %d%d", i + 1, j + 1),
                     InUnit(kMatrixElementRange, "", 1 / perMillimetre(i, j)));
}

void TMatrixBaseDlg::ReadGrid(int grid) {
  if (!IsReady()) return;
  MATRIX& m = matrices_[grid];
  // A cell that still shows its element keeps it to full precision: an OK that changed nothing changes nothing.
  for (int i = 0; i < n_; ++i)
    for (int j = 0; j < n_; ++j) {
      const int id = CellId(grid, i, j);
      // An element 0.123456 shows as 0.12346; reading that back would round it, so only a text
      // that differs is parsed. When no number comes out, the element keeps its value.
      if (Text(id) != CellText(m(i, j))) m(i, j) = FieldNumber(id).value_or(m(i, j));
    }
  ShowDeterminant(grid);
}

void TMatrixBaseDlg::ShowDeterminant(int grid) {
  const double det = MATRIX::Determinant(matrices_[grid]);
  // Stored for Invert, which tests it for zero; hence each Invert calls ReadGrid first.
  determinants_[grid] = det;
  SetText(grid == 0 ? kFirstDeterminant : kSecondDeterminant, TidyNumber(std::fabs(det) >= 100 ? "%.4e" : "%.5f", det));
}

void TMatrixBaseDlg::FillGrid(int grid) {
  const MATRIX& m = matrices_[grid];
  for (int i = 0; i < n_; ++i)
    for (int j = 0; j < n_; ++j) SetText(CellId(grid, i, j), CellText(m(i, j)));
  ShowDeterminant(grid);
}

void TMatrixBaseDlg::ReportSingular() {
  User().MessageBox("It is impossible to create the inverse matrix!", "Determinant is equal to 0!",
                    mb::kOk | mb::kIconError);
}

void TMatrixBaseDlg::Invert(int grid) {
  ReadGrid(grid);
  bool invertible = false;
  MATRIX inverse = MATRIX::Invert(matrices_[grid], &invertible);
  // Returning here leaves the matrix as read from the grid, with nothing inverted.
  if (determinants_[grid] == 0 || !invertible) return ReportSingular();
  matrices_[grid] = inverse;
  FillGrid(grid);
}

void TMatrixBaseDlg::Resize(int n) {
  n = std::clamp(n, kMatrixFileMinimumDimension, kMatrixFileMaximumDimension);
  // An unchanged size keeps the matrices as they are; only a new size resets them to the unit
  // matrix.
  if (n == n_) return;
  auto quiet = SuspendNotifications();
  n_ = n;
  for (MATRIX& m : matrices_) {
    // Each matrix is reallocated with its own unit flag, so a new size does not change its length
    // unit.
    m.Allocate(n_, n_, m.UnitFlag());
    m.SetIdentity();
  }
  for (int grid = 0; grid < matrixCount_; ++grid) {
    ShowCells(grid);
    FillGrid(grid);
  }
  changed_ = false;
}

void TMatrixBaseDlg::WriteFile(int grid) {
  // Typed values are taken in before the file is chosen, so they stay in the matrix even when the
  // user cancels.
  ReadGrid(grid);
  matrixFiles_.initialFolder = gLastDirectory;
  matrixFiles_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  if (!ChooseFileToSave(matrixFiles_)) return;
  const std::string& path = matrixFiles_.fileName;
  StoreLastDirectory(path);
  if (!WriteFileAtomically(path, FormatMatrixFile(matrices_[grid])))
    User().MessageBox("Can't open the matrix file to write!", path, mb::kOk | mb::kIconError);
}

bool TMatrixBaseDlg::LoadMatrixFile(int grid) {
  matrixFiles_.initialFolder = gLastDirectory;
  matrixFiles_.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  if (!ChooseFileToOpen(matrixFiles_)) return false;
  const std::string& path = matrixFiles_.fileName;
  StoreLastDirectory(path);
  const auto text = ReadFileText(path, kMatrixFileLimit);
  if (!text) {
    User().MessageBox("Can't open the matrix file to read!", path, mb::kOk | mb::kIconError);
    return false;
  }
  // Parsed into a local matrix, so a refused file leaves the grid and its matrix untouched.
  MATRIX read;
  const MatrixFileError error = ParseMatrixFile(*text, opticalOnly_, read);
  if (error != MatrixFileError::kNone) {
    User().MessageBox(MatrixFileMessage(error), "Error", mb::kOk | mb::kIconError);
    return false;
  }
  // Stays true until the function returns, which covers both the resize and the refill.
  auto reading = ScopedValue<bool>(reading_, true);
  Resize(read.Rows());
  // Must follow Resize, which would overwrite the loaded values with the unit matrix whenever the
  // dimension changes.
  matrices_[grid].CopyFrom(read);
  changed_ = false;
  auto quiet = SuspendNotifications();
  FillGrid(grid);
  return true;
}

// Drops the result; overrides that need to react to a successful load call LoadMatrixFile
// themselves.
void TMatrixBaseDlg::ReadFile(int grid) { LoadMatrixFile(grid); }

}  // namespace zefa::ui
