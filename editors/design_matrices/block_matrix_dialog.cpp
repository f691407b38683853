/*
 * Edits the local and the cumulative matrix of one block as a linked pair. Reconcile is the
 * centre: it reads the grid of the chosen side, computes the other one and refreshes the beam, and
 * it runs from the timer, on a change of side and before results are used. The first-order
 * matrices live in the dialog in its current length unit, while second-order data, higher terms
 * and the file link are changed in the block itself. That is why the constructor takes copies of
 * them, which CmCancel puts back.
 */
#include "editors/design_matrices/block_matrix_dialog.h"

#include <cmath>

#include "beamline/cosy_map.h"
#include "beamline/drift_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/transport_listing.h"
#include "documents/experiment_reader.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

enum : int {
  kBlinkPicture = 1283,
  kKindText = 1276,
  kLocalRadio = 1271,
  kGlobalRadio = 1272,
  kNoSecondOrderRadio = 1521,
  kSecondOrderRadio = 1522,
  kLocalSecondFirst = 1530,   // 1530..1535, 1536 "view"
  kGlobalSecondFirst = 1540,  // 1540..1545, 1546 "view"
  kImportLinkButton = 1393,
  kImportButton = 1394,
  kSpectrometerMatrixButton = 1279,
  kSecondOrderButton = 1395,
  kLinkBox = 1396,
  kLinkText = 1397,
  kCmMatricesChanged = 26208,
  kTickMs = 500,
};

std::string FilesFolder() { return JoinPath(gWorkDir, "files"); }

// An inverse may hold infinities or NaN when the matrix is nearly singular; a single such element
// rejects it.
bool IsFinite(const MATRIX& m) {
  for (int i = 0; i < m.Rows(); ++i)
    for (int j = 0; j < m.Cols(); ++j)
      if (!std::isfinite(m(i, j))) return false;
  return true;
}

// Rotation blocks and standard drifts cannot be edited, nor can an RF separator that uses the
// element method. For other kinds it depends on whether the document keeps the matrices.
bool ReadOnlyBlock(const BLOCK_Optic& block) {
  switch (block.GetKind()) {
    case kDriftBlock:
      return static_cast<const BLOCK_Drift&>(block).DriftType() == kStandardDrift;
    case kRFseparBlock:
      return block.GetSEMethod() == kElementMethod;
    case kRotateBlock:
      return true;
    default:
      return !DocumentKeepsMatrices(block);
  }
}

}  // namespace

TBlockOpticMatrixDlg::TBlockOpticMatrixDlg(QWidget* parent, BLOCK_Optic& block, const BEAM& startBeam, int resourceId)
    : TOpticMatrixAndBeamDlg(parent, block.OwnMatrix(), startBeam, Format("Optical matrix - %s", block.GetLabel().c_str()),
                             block.GetKind() == kRotateBlock, resourceId, 2),
      block_(block),
      savedOwn_(block.OwnMatrix()),
      savedSecond_(block.OwnSecondOrder()),
      savedMapFile_(block.MatrixFileName()),
      savedSecondOrder_(block.HasSecondOrder()),
      savedThirdOrder_(block.HasThirdOrder()),
      kept_(DocumentKeepsMatrices(block)),
      secondOrder_(block.HasSecondOrder()),
      timer_(new QTimer(this)) {
  if (savedThirdOrder_) savedTerms_ = block.HighOrderTerms();
  // Disabled and non-optical blocks are passed over, since they have no part in the product. With
  // no optical block upstream, previous_ keeps its default value.
  BLOCK* upstream = block.PrevEnabled();
  while (upstream != nullptr && !upstream->IsOptical()) upstream = upstream->PrevEnabled();
  if (upstream != nullptr) previous_ = static_cast<BLOCK_Optic*>(upstream)->CumulativeMatrix();
  matrices_[1].CopyFrom(block.CumulativeMatrix());
  mapFiles_.filter = "COSY log file (*.*)|*.*|";
  mapFiles_.flags = ofn::kFileMustExist | ofn::kPathMustExist;

  OnCommand(kLocalRadio, [this] { SideChanged(); });
  OnCommand(kGlobalRadio, [this] { SideChanged(); });
  OnCommand(kNoSecondOrderRadio, [this] { SecondOrderChanged(); });
  OnCommand(kSecondOrderRadio, [this] { SecondOrderChanged(); });
  OnCommand(kImportLinkButton, [this] { ImportCosyMap(); });
  OnCommand(kSpectrometerMatrixButton, [this] { ShowSpectrometerMatrix(); });
  for (int side = 0; side < 2; ++side) {
    const int first = side == 0 ? kLocalSecondFirst : kGlobalSecondFirst;
    for (int k = 0; k < kPhaseSpaceSize; ++k) OnCommand(first + k, [this, side, k] { EditSecondOrder(side, k); });
    OnCommand(first + kPhaseSpaceSize, [this, side] { ShowListing(side); });
  }
  // The picture blinks on each 500 ms tick, and the grids are reconciled only on even ticks: at
  // 1000 ms, 2000 ms and so on.
  connect(timer_, &QTimer::timeout, this, [this] {
    const bool shown = ++ticks_ % 2 == 0;
    ShowControl(kBlinkPicture, shown);
    if (shown) Reconcile();
  });
}

// Converts a copy each time, because the user may switch units while the dialog is open and
// previous_ has to stay in the unit it was stored in.
MATRIX TBlockOpticMatrixDlg::PreviousInUnit() const {
  MATRIX previous(previous_);
  MATRIX::SetLengthUnit(previous, unit_, kFirstOrderMatrix);
  return previous;
}

void TBlockOpticMatrixDlg::SetupWindow() {
  TOpticMatrixAndBeamDlg::SetupWindow();
  MATRIX::SetLengthUnit(matrices_[1], unit_, kFirstOrderMatrix);
  FillGrid(1);
  SetChecked(kLocalRadio);
  SetChecked(secondOrder_ ? kSecondOrderRadio : kNoSecondOrderRadio);
  const char* why =
      MatricesFollowSettings(block_) ? ": built from its settings, read only" : ": not kept in the document, read only";
  SetText(kKindText, std::string(block_.LongName()) + (kept_ ? "" : why));
  ShowControl(kSecondOrderButton, false);
  ShowControl(kImportButton, false);
  ShowSecondOrderButtons();
  // Keeps a read-only state already set by the base dialog and can only add to it.
  readOnly_ = readOnly_ || ReadOnlyBlock(block_);
  for (int id : {kNoSecondOrderRadio, kSecondOrderRadio}) EnableControl(id, kept_);
  SetReady(true);
  Reconcile();
  for (int grid = 0; grid < 2; ++grid) ShowCells(grid);
  ShowControl(kImportLinkButton, side_ == 0 && kept_);
  ShowLink();
  timer_->start(kTickMs);
}

// On a drift the two local dispersion cells, x and y against delta, stay locked even where the
// base dialog would allow typing.
bool TBlockOpticMatrixDlg::Editable(int grid, int i, int j) const {
  const bool driftDispersion = block_.GetKind() == kDriftBlock && grid == 0 && j == kDelta && (i == kX || i == kY);
  return TOpticMatrixSimpleDlg::Editable(grid, i, j) && !driftDispersion;
}

void TBlockOpticMatrixDlg::ShowLink() {
  const std::string& name = block_.MatrixFileName();
  const bool linked = !name.empty();
  if (linked) {
    SetChecked(kLinkBox, true);
    SetText(kLinkBox, ExtractFileName(NativeSeparators(name), true));
  } else {
    block_.ClearMapFileLink();
  }
  ShowControl(kLinkBox, linked);
  ShowControl(kLinkText, linked);
}

void TBlockOpticMatrixDlg::Reconcile() {
  // A COSY import shows message boxes, during which the timer goes on ticking; a half-imported
  // matrix must not be overwritten from the grid.
  if (reading_) return;
  ReadGrid(side_);
  const MATRIX previous = PreviousInUnit();
  if (side_ == 0) {
    matrices_[1] = MATRIX::Multiply(matrices_[0], previous);
    if (secondOrder_ && kept_) {
      block_.OwnMatrix() = matrices_[0];
      block_.UpdateCumulativeSecondOrder();
    }
  } else {
    // Solves G = L x G(previous) for L by multiplying with the inverse from the right; the order
    // matters, as matrices do not commute. In a one-number picture, G = 6 and G(previous) = 2 give
    // L = 3. If no finite inverse exists, the local matrix keeps its last value.
    bool invertible = false;
    const MATRIX local = MATRIX::Multiply(matrices_[1], MATRIX::Invert(previous, &invertible));
    if (invertible && IsFinite(local)) {
      matrices_[0] = local;
    } else if (!singularReported_) {
      // The flag is set before the report, so that a later tick cannot repeat the message every
      // second.
      singularReported_ = true;
      ReportSingular();
    }
  }
  {
    // Only the side that follows is rewritten, quietly, so the cells being typed in are left
    // alone.
    auto quiet = SuspendNotifications();
    FillGrid(1 - side_);
  }
  UpdateBeam();
}

void TBlockOpticMatrixDlg::SideChanged() {
  if (!IsReady()) return;
  side_ = IsChecked(kLocalRadio) ? 0 : 1;
  Reconcile();
  ShowSecondOrderButtons();
  ShowControl(kImportLinkButton, side_ == 0 && kept_);
  for (int grid = 0; grid < 2; ++grid) ShowCells(grid);
}

// At most one set of six buttons shows, that of the side being edited, and none while the block is
// first order.
void TBlockOpticMatrixDlg::ShowSecondOrderButtons() {
  for (int k = 0; k < kPhaseSpaceSize; ++k) {
    ShowControl(kLocalSecondFirst + k, secondOrder_ && side_ == 0);
    ShowControl(kGlobalSecondFirst + k, secondOrder_ && side_ == 1);
  }
}

void TBlockOpticMatrixDlg::SecondOrderChanged() {
  if (!IsReady()) return;
  const bool was = secondOrder_;
  secondOrder_ = IsChecked(kSecondOrderRadio);
  ShowSecondOrderButtons();
  // Only the step from second to first order erases data; switching second order on just shows the
  // buttons. Cancel can still bring the erased values back from the saved copies.
  if (was && !secondOrder_) {
    block_.ClearMatrices();
    User().MessageBox("This block: Second and High order values have been erased.",
                      "Attention: Now this block is 1-st order!", mb::kOk | mb::kIconInformation);
  }
}

void TBlockOpticMatrixDlg::ReadFile(int grid) {
  if (secondOrder_) {
    // Refusing here leaves both the block and the radio buttons as they were.
    if (User().MessageBox("Warning!\nSecond and High order values will be erased.\nContinue?", "Only 1-st order!",
                          mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return;
    SetChecked(kNoSecondOrderRadio);
    secondOrder_ = false;
    ShowSecondOrderButtons();
  }
  block_.ClearMatrices();
  TOpticMatrixSimpleDlg::ReadFile(grid);
  UpdateBeam();
}

void TBlockOpticMatrixDlg::ImportCosyMap() {
  // Set for the whole import; the early returns below rely on the scope to put the old value back.
  auto reading = ScopedValue<bool>(reading_, true);
  mapFiles_.initialFolder = gLastDirectory;
  if (!block_.MatrixFileName().empty()) {
    std::string linked = block_.MatrixFileName();
    // A link may be stored relative to the files folder, so it is made absolute before it serves
    // as the proposed file and starting folder.
    MakeAbsolutePath(linked, FilesFolder());
    mapFiles_.fileName = linked;
    mapFiles_.initialFolder = DirectoryPart(linked);
  }
  if (!ChooseFileToOpen(mapFiles_)) return;
  std::string path = mapFiles_.fileName;
  StoreLastDirectory(path);
  const auto text = ReadFileText(path, kMapFileLimit);
  if (!text) {
    User().MessageBox("Can't open the matrix file to read!", path, mb::kOk | mb::kIconError);
    return;
  }
  const CosyMap map = ReadCosyMap(*text, path);
  if (map.result != kCosyRead) {
    User().MessageBox(map.fault, path, mb::kOk | mb::kIconError);
    return;
  }
  // The map is put into the grid matrix in cm, so the dialog is switched to that unit first and
  // stays in it afterwards.
  if (unit_ != kUnitCm) ConvertMatrices(kUnitCm);
  PutCosyMap(map, block_, matrices_[0], 0);
  if (User().MessageBox("Do you want to keep this link for following updates?", "Link ?",
                        mb::kYesNo | mb::kIconQuestion) == kIdYes) {
    MakeRelativePath(path, FilesFolder());
    block_.SetMatrixFileName(path.c_str());
    ShowLink();
  }
  // An import can raise the block to second order but does not lower it: a map without
  // second-order values leaves the choice as it is.
  if (!secondOrder_ && map.nonZeroSecond > 0) {
    secondOrder_ = true;
    SetChecked(kNoSecondOrderRadio, false);
    SetChecked(kSecondOrderRadio);
    ShowSecondOrderButtons();
  }
  if (map.nonZeroSecond > 0 && map.nonZeroHigher > 0) block_.SetThirdOrder(true);
  {
    auto quiet = SuspendNotifications();
    FillGrid(0);
  }
  // Cleared by hand before the scope ends, because Reconcile returns at once while the flag is set
  // and the global side would not follow the new map.
  reading_ = false;
  Reconcile();
}

// Lends the edited matrix to the block, recalculates the line, shows the result and then puts the
// block's own matrix back. The second recalculation is needed too; without it the blocks
// downstream would keep cumulative matrices from values not yet accepted.
void TBlockOpticMatrixDlg::ShowSpectrometerMatrix() {
  Reconcile();
  if (unit_ != kUnitMm) ConvertMatrices(kUnitMm);
  const OPTICAL_MATRIX own = block_.OwnMatrix();
  block_.OwnMatrix() = matrices_[0];
  RecalculateOptics();
  // Starts from this block's cumulative matrix, which is the answer when no enabled optical block
  // follows; otherwise the last one found wins.
  MATRIX last = matrices_[1];
  for (BLOCK* b = block_.NextEnabled(); b != nullptr; b = b->NextEnabled())
    if (b->IsOptical()) last = static_cast<BLOCK_Optic*>(b)->CumulativeMatrix();
  TOpticMatrixAndBeamDlg(this, last, startBeam_, "Spectrometer matrix", true, kSpectrometerMatrixDialog).Execute();
  block_.OwnMatrix() = own;
  RecalculateOptics();
}

void TBlockOpticMatrixDlg::EditSecondOrder(int side, int k) {
  SecondOrderMap& map = side == 0 ? block_.OwnSecondOrder() : block_.CumulativeSecondOrder();
  MATRIX matrix(map[k]);
  MATRIX::SetLengthUnit(matrix, unit_, kSecondOrderMatrix, k);
  const std::string caption = Format("Second order matrix: %s  %d (d[%c]/dd)", side == 0 ? "local" : "global", k + 1,
                                     kTransportLetters[k]);
  using Mode = TOpticMatrixSimpleCancelDlg::Mode;
  // The global second-order matrices are derived from the blocks, so they are shown but not
  // edited.
  const bool editable = side == 0 && kept_;
  TOpticMatrixSimpleCancelDlg dialog(this, matrix, caption, editable ? Mode::kLowerTriangle : Mode::kReadOnlyMode, 0);
  dialog.SetSecondOrderOutput(k);
  if (dialog.Execute() == kIdOk && editable) map[k] = matrix;
}

void TBlockOpticMatrixDlg::ShowListing(int side) {
  Reconcile();
  TransportListingInput input;
  input.label = block_.GetLabel();
  input.local = side == 0;
  input.unit = unit_;
  input.first = &matrices_[side];
  // A copy, so the change of unit below does not touch the block. The input holds pointers to it
  // and to the grid matrix, so both must live until the listing has been made.
  SecondOrderMap second = side == 0 ? block_.OwnSecondOrder() : block_.CumulativeSecondOrder();
  for (int k = 0; k < kPhaseSpaceSize; ++k) MATRIX::SetLengthUnit(second[k], unit_, kSecondOrderMatrix, k);
  input.second = &second;
  // Higher-order terms belong to the block's own map, so they are listed on the local side only.
  if (side == 0 && block_.HasThirdOrder()) input.terms = &block_.HighOrderTerms();
  const std::vector<std::string> lines = TransportListing(input);
  auto* window = new TListWin(nullptr, "", false);
  // The list window has no parent and outlives this dialog, so it deletes itself when closed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QString::fromStdString(lines.front()));
  for (const std::string& line : lines) window->AddLine(line);
  window->UpdateExtents();
  window->show();
}

void TBlockOpticMatrixDlg::CmOk() {
  // For a block whose matrices are not kept, OK only closes the dialog and writes nothing.
  if (!kept_) {
    CloseWindow(kIdOk);
    return;
  }
  // Picks up what was typed since the last tick. The conversion to mm must come before the matrix
  // is stored, as the block holds it in that unit.
  Reconcile();
  if (unit_ != kUnitMm) ConvertMatrices(kUnitMm);
  block_.SetSecondOrder(secondOrder_);
  block_.OwnMatrix() = matrices_[0];
  RecalculateOptics();
  CloseWindow(kIdOk);
  Post(gMainWindowTarget, kCmMatricesChanged);
}

// The saved values go back first and the recalculation follows, so that the cumulative matrices of
// the line are rebuilt from the restored block before the dialog closes.
void TBlockOpticMatrixDlg::CmCancel() {
  block_.SetMatrixFileName(savedMapFile_.c_str());
  block_.OwnSecondOrder() = savedSecond_;
  block_.OwnMatrix() = savedOwn_;
  block_.SetSecondOrder(savedSecondOrder_);
  block_.SetThirdOrder(savedThirdOrder_);
  block_.HighOrderTerms() = savedTerms_;
  RecalculateOptics();
  TOpticMatrixAndBeamDlg::CmCancel();
}

}  // namespace zefa::ui
