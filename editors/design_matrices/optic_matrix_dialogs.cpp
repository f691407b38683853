/*
 * Shows 6 x 6 optical matrices in mm or cm and keeps values, cell ranges, labels and radios in the
 * same unit. Typed cells are read in the old unit before a conversion, and the conversion then
 * covers every grid of the dialog. The variants differ in which cells they open and in what they
 * do with the result: write it back on OK, mark a coefficient accepted, or carry a start beam
 * through the matrix. The ones that keep references to the caller's data need that data to outlive
 * the dialog.
 */
#include "editors/design_matrices/optic_matrix_dialogs.h"

#include <cmath>

#include "platform/ui/cell_numbers.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"

namespace zefa::ui {

namespace {

// Rows x, y, l and their columns carry the length unit.
constexpr int kRowUnitLabels[2][3] = {{1249, 1251, 1253}, {1250, 1252, 1254}};
constexpr int kColumnUnitLabels[2][3] = {{1237, 1239, 1241}, {1243, 1245, 1247}};

constexpr int kSymmetricMask[6][6] = {
    {1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 1},
    {0, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 2, 1}, {0, 0, 0, 0, 0, 1},
};

}  // namespace

// Only 1 counts: row x accepts columns x, a and delta, while the diagonal element of l is marked 2
// and so stays read-only.
bool IsSymmetricElement(int i, int j) { return kSymmetricMask[i][j] == 1; }

TOpticMatrixSimpleDlg::TOpticMatrixSimpleDlg(QWidget* parent, const MATRIX& matrix, const std::string& caption,
                                             bool readOnly, int resourceId, int matrixCount)
    : TMatrixBaseDlg(parent, kPhaseSpaceSize, &matrix, resourceId, matrixCount),
      caption_(caption),
      readOnly_(readOnly) {
  opticalOnly_ = true;
  SetCaption(caption);
  OnCommand(kCentimetreRadio, [this] { UnitChanged(); });
  OnCommand(kMillimetreRadio, [this] { UnitChanged(); });
}

void TOpticMatrixSimpleDlg::SetupWindow() {
  FillGrid(0);
  // The matrix decides the unit at the start; the radios and labels that follow depend on unit_.
  unit_ = matrices_[0].UnitFlag();
  SetChecked(unit_ == kUnitMm ? kMillimetreRadio : kCentimetreRadio);
  UpdateUnitLabels();
  side_ = 0;
  for (int grid = 0; grid < matrixCount_; ++grid) ShowCells(grid);
}

bool TOpticMatrixSimpleDlg::Editable(int grid, int i, int j) const {
  // With two grids, only the one selected by side_ can be edited.
  return !readOnly_ && grid == side_ && IsSymmetricElement(i, j);
}

// Unlike the base, hides no cell, since the matrix is always 6 x 6; it only switches cells between
// editable and read-only. The Read button appears only for a grid with an editable cell.
void TOpticMatrixSimpleDlg::ShowCells(int grid) {
  bool any = false;
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) {
      const bool editable = Editable(grid, i, j);
      SetReadOnly(CellId(grid, i, j), !editable);
      any = any || editable;
    }
  ShowControl(grid == 0 ? kReadFirstButton : kReadSecondButton, any);
}

void TOpticMatrixSimpleDlg::Invert(int grid) {
  ReadGrid(grid);
  bool invertible = false;
  MATRIX inverse = MATRIX::Invert(matrices_[grid], &invertible);
  if (determinants_[grid] == 0 || !invertible) return ReportSingular();
  const std::string caption = Format("Inverse %s", caption_.c_str()) + (grid == 1 ? " (Global)" : "");
  // The matrix of this dialog is not replaced. The view copies the inverse, so the local may go
  // out of scope, and it deletes itself when closed.
  auto* view = new TOpticMatrixSimpleDlg(this, inverse, caption, true, kSimpleMatrixDialog);
  view->SetDeleteOnClose();
  view->Create();
}

void TOpticMatrixSimpleDlg::ConvertMatrices(int unit) {
  auto quiet = SuspendNotifications();
  for (int grid = 0; grid < matrixCount_; ++grid) {
    MATRIX::SetLengthUnit(matrices_[grid], unit, kFirstOrderMatrix);
    // Follows SetLengthUnit because the ranges are worked out from the matrix's new unit flag.
    SetCellRanges(grid);
    FillGrid(grid);
  }
  unit_ = unit;
  SetChecked(kMillimetreRadio, unit == kUnitMm);
  SetChecked(kCentimetreRadio, unit == kUnitCm);
  UpdateUnitLabels();
}

void TOpticMatrixSimpleDlg::UnitChanged() {
  if (!IsReady()) return;
  auto reading = ScopedValue<bool>(reading_, true);
  const int unit = IsChecked(kMillimetreRadio) ? kUnitMm : kUnitCm;
  // The cells still hold values in the old unit, so they are read before converting: 1.5 typed in
  // cm for x against a becomes 15 in mm. Read afterwards, it would be taken as 1.5 mm.
  ReadGrid(side_);
  if (matrices_[side_].UnitFlag() != unit) ConvertMatrices(unit);
}

void TOpticMatrixSimpleDlg::UpdateUnitLabels() {
  const char* row = unit_ == kUnitMm ? "[mm]" : "[cm]";
  const char* column = unit_ == kUnitMm ? "/[mm]" : "/[cm]";
  for (int grid = 0; grid < matrixCount_; ++grid) {
    for (int id : kRowUnitLabels[grid]) SetText(id, row);
    for (int id : kColumnUnitLabels[grid]) SetText(id, column);
  }
}

void TOpticMatrixSimpleDlg::ReadFile(int grid) {
  if (!LoadMatrixFile(grid)) return;
  const int unit = matrices_[grid].UnitFlag();
  // The whole dialog moves to the unit of the file, other grid included, instead of converting the
  // loaded matrix back.
  if (unit != unit_) ConvertMatrices(unit);
}

TOpticMatrixSimpleCancelDlg::TOpticMatrixSimpleCancelDlg(QWidget* parent, MATRIX& matrix, const std::string& caption,
                                                         int mode, int unitFree, int resourceId)
    : TOpticMatrixSimpleDlg(parent, matrix, caption, mode == kReadOnlyMode, resourceId),
      destination_(matrix),
      mode_(mode),
      unitFree_(unitFree) {}

void TOpticMatrixSimpleCancelDlg::SetupWindow() {
  TOpticMatrixSimpleDlg::SetupWindow();
  // Needs unit_ from the base set-up: the radio of the other unit is disabled, which pins the
  // current one.
  if (unitFree_ == 0) EnableControl(unit_ == kUnitMm ? kCentimetreRadio : kMillimetreRadio, false);
}

// Ignores the mid-plane mask of the base. In the lower-triangle mode row 2 opens columns 0 to 2,
// and the diagonal is included.
void TOpticMatrixSimpleCancelDlg::ShowCells(int grid) {
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) {
      bool editable = mode_ != kReadOnlyMode && grid == side_;
      if (mode_ == kLowerTriangle) editable = editable && j <= i;
      SetReadOnly(CellId(grid, i, j), !editable);
    }
  ShowControl(kReadFirstButton, mode_ != kReadOnlyMode);
}

void TOpticMatrixSimpleCancelDlg::CmOk() {
  ReadGrid(0);
  // The caller's matrix is written only here, so any other way of closing leaves it alone. The
  // values go back in the unit shown at that moment.
  destination_.CopyFrom(matrices_[0]);
  CloseWindow(kIdOk);
}

TWienMatrixDlg::TWienMatrixDlg(QWidget* parent, const MATRIX& matrix, double& coefficient, int resourceId)
    : TOpticMatrixSimpleDlg(parent, matrix, "Wien Filter Matrix", true, resourceId), coefficient_(coefficient) {
  OnCommand(kAcceptCoefficientButton, [this] {
    EnableControl(kAcceptCoefficientButton, false);
    // Overwrites the caller's coefficient with the accepted mark. The text keeps showing the
    // number, because it is printed only in SetupWindow.
    coefficient_ = kAbsentValue;
  });
}

void TWienMatrixDlg::SetupWindow() {
  TOpticMatrixSimpleDlg::SetupWindow();
  SetText(kWienCoefficientText, TidyNumber("%.4e", coefficient_));
}

TOpticMatrixAndBeamDlg::TOpticMatrixAndBeamDlg(QWidget* parent, const MATRIX& matrix, const BEAM& startBeam,
                                               const std::string& caption, bool readOnly, int resourceId,
                                               int matrixCount)
    : TOpticMatrixSimpleDlg(parent, matrix, caption, readOnly, resourceId, matrixCount), startBeam_(startBeam) {}

void TOpticMatrixAndBeamDlg::SetupWindow() {
  TOpticMatrixSimpleDlg::SetupWindow();
  UpdateBeam();
}

void TOpticMatrixAndBeamDlg::UnitChanged() {
  // Repeated here although the base tests it too, since UpdateBeam would otherwise still run
  // before the dialog is ready.
  if (!IsReady()) return;
  TOpticMatrixSimpleDlg::UnitChanged();
  UpdateBeam();
}

void TOpticMatrixAndBeamDlg::UpdateBeam() {
  // A fresh copy is converted at each call, so the caller's beam keeps its unit and repeated unit
  // changes do not add up.
  MATRIX start(startBeam_);
  MATRIX::SetLengthUnit(start, unit_, kFirstOrderMatrix);
  // Takes the last grid's matrix: index 0 with one grid, index 1 with two. Its unit must match
  // that of start, which is why the matrices are converted first.
  MATRIX::PropagateSigma(beam_, matrices_[matrixCount_ - 1], start);
  for (int k = 0; k < kPhaseSpaceSize; ++k)
    SetText(kBeamSizeFirst + k, TidyNumber(std::fabs(beam_[k]) >= 10000 ? "%.2e" : "%.3f", beam_[k]));
}

}  // namespace zefa::ui
