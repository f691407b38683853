/*
 * Runs the fast optics table as an editor whose changes go straight into the blocks, so leaving
 * without OK does not undo them. FillList takes the blocks from FastTableBlocks, and rows_ keeps
 * them in the order of the list, indexed by selectedRow_. Handlers change the selected block, then
 * repaint the rows through UpdateRowTexts and, where other cells depend on the change, the
 * controls through ShowSelected. Edits that need a rebuild set pendingRefresh_; the next
 * ShowSelected sends the request to the parent, and done sends one in any case.
 */
#include "editors/design_matrices/fast_optics_dialog.h"

#include <QIcon>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/design_matrices/block_list_rows.h"
#include "editors/design_matrices/fast_optics_cells.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/tree_rows.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr std::array<int, kFastTableColumns> kFastOpticsNominalWidths = {70, 62, 45, 50, 52, 70, 60, 73, 75, 50, 70, 80, 65, 25};
constexpr int kFastOpticsNominalClientWidth = 855;  // the nominal widths plus 8
// A slash and star split a title into two readings. A cell that starts with a star holds the
// second one, for instance the bend angle instead of the drift mode.
constexpr std::array<const char*, kFastTableColumns> kTitles = {
    "Block", "Given Name", "Start(m)", "Length(m)", "B0(kG)/*U", "Br(Tm)cor/*real", "DriftM/*Angle",
    "Rapp(cm)/*R(m)", "Leff(m)/*Ldip(m)", "2 nd order", "CalcMatr/*Z-Q", "AngAcc,Apps,Slits", "COSY | Fit", "SE"};
constexpr const char* kFastOpticsHelpTopic = "help/fast_optics_table.html";
constexpr int kNameLimit = 99;
constexpr int kLengthLimit = 14;
constexpr int kCutLimit = 29;

constexpr int kCmMatrixPlot = 18882;
constexpr int kCmSigmaPlot = 18880;
constexpr int kCmMatrixListing = 18881;

// The "Use" check box of the cuts and a cell whose item it switches.
struct UseBox {
  int box;
  int cell;
};
// One box rules both edges of a plane, so for apertures and slits the entry names just the lower
// edge's cell; the + 2 steps from X to Y.
constexpr std::array<UseBox, 6> kUseBoxes = {{{kFastUseAngleX, kFastAngleX},
                                              {kFastUseAngleY, kFastAngleY},
                                              {kFastUseApertureX, kFastApertureFirst},
                                              {kFastUseApertureY, kFastApertureFirst + 2},
                                              {kFastUseSlitsX, kFastSlitFirst},
                                              {kFastUseSlitsY, kFastSlitFirst + 2}}};

// Relies on consecutive ids with the slit cells first, then the apertures, then the angles. The
// constructor and ShowCuts loop over the same span.
bool IsCutCell(int id) { return id >= kFastSlitFirst && id <= kFastAngleY; }

bool HasNoCuts(const BLOCK& block) {
  const int kind = block.GetKind();
  return kind == kFitBlock || kind == kRotateBlock || kind == kShiftBlock || kind == kDelayBlock;
}

bool IsMultipole(BLOCK& block) {
  // The kind has to be tested first, since it is what makes the cast valid.
  return block.GetKind() == kDriftBlock && static_cast<BLOCK_Drift&>(block).DriftType() == kMagneticMultipole &&
         block.GetLength(true) > 0;
}

bool IsElectricQuad(BLOCK& block) {
  return block.GetKind() == kDriftBlock && static_cast<BLOCK_Drift&>(block).DriftType() == kElectricQuadrupole &&
         block.GetLength(true) > 0;
}

// The slit range and the value behind a cell 300..307.
SlitRange& RangeOf(BLOCK& block, int id) {
  // Each group of four holds lower X, upper X, lower Y and upper Y. Cell 306 gives (6 % 4) / 2 =
  // 1, the Y plane, and so does cell 302 in the slit group.
  const int plane = ((id - kFastSlitFirst) % 4) / 2;
  return block.Plane(plane).slits;
}

double CutValue(BLOCK& block, int id) {
  // The angle cells must leave before RangeOf, whose arithmetic holds only for the eight edge
  // cells.
  if (id == kFastAngleX || id == kFastAngleY) return block.Plane(id - kFastAngleX).angularAcceptance;
  const SlitRange& range = RangeOf(block, id);
  const bool slit = id < kFastApertureFirst;
  // Even offsets are lower edges. Cell 305 has offset 5, so it is an upper edge, and being in the
  // second group it is an aperture bound of X.
  const bool lower = (id - kFastSlitFirst) % 2 == 0;
  if (slit) return lower ? range.Lower() : range.Upper();
  return lower ? range.LowerBound() : range.UpperBound();
}

bool CutUsed(BLOCK& block, int id) {
  if (id == kFastAngleX || id == kFastAngleY) return block.Plane(id - kFastAngleX).acceptanceInUse;
  const SlitRange& range = RangeOf(block, id);
  return id < kFastApertureFirst ? range.IsEnabled() : range.IsBoundsEnabled();
}

void StoreCut(BLOCK& block, int id, double value) {
  if (id == kFastAngleX || id == kFastAngleY) {
    block.Plane(id - kFastAngleX).angularAcceptance = value;
    return;
  }
  SlitRange& range = RangeOf(block, id);
  const bool lower = (id - kFastSlitFirst) % 2 == 0;
  // The mode depends on which edge is written. The range may end up with another value than the
  // one passed in, so CutEdited reads it back.
  const int mode = lower ? kUpperAboveLower : kLowerBelowUpper;
  if (id < kFastApertureFirst)
    lower ? range.SetLower(value, mode) : range.SetUpper(value, mode);
  else
    lower ? range.SetLowerBound(value, mode) : range.SetUpperBound(value, mode);
}

}  // namespace

TSetupQuadDlg::TSetupQuadDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  gBlockListEditorOpen = true;
  list_ = Control<QTreeWidget>(kFastBlockList);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kFastOpticalMatrix, 18523}, {kFastMatrixView, 18523}});
  SetTextLimit(kFastBlockName, kNameLimit);
  SetTextLimit(kFastLengthCell, kLengthLimit);
  SetNumberField(kFastLengthCell, "Length", kBlockLengthRange);
  SetNumberField(kFastChargeCell, "Charge change", ChargeChangeRange());
  for (int id = kFastSlitFirst; id <= kFastAngleY; ++id) {
    SetTextLimit(id, kCutLimit);
    const bool angle = id == kFastAngleX || id == kFastAngleY;
    const bool lower = (id - kFastSlitFirst) % 2 == 0;
    SetNumberField(id, angle ? "Angular acceptance" : id < kFastApertureFirst ? "Slit" : "Aperture",
                   angle ? kAngleMradRange : SlitSettingRange(lower));
    // The id is captured by value, so each cell's handler keeps its own number after the loop has
    // moved on.
    OnChange(id, [this, id] { CutEdited(id); });
  }
  for (const UseBox& use : kUseBoxes) OnCommand(use.box, [this, id = use.box] { UseClicked(id); });
  for (int id : {kFastAngleRectangle, kFastAngleEllipse, kFastApertureRectangle, kFastApertureEllipse,
                 kFastSlitRectangle, kFastSlitEllipse})
    OnCommand(id, [this, id] { ShapeClicked(id); });
  OnCommand(kFastFitQ, [this] { FitFlagClicked(); });
  OnCommand(kFastFitS, [this] { FitFlagClicked(); });
  OnCommand(kFastAutomaticName, [this] { AutomaticNameClicked(); });
  OnChange(kFastBlockName, [this] { NameEdited(); });
  OnChange(kFastLengthCell, [this] { LengthEdited(); });
  OnChange(kFastChargeCell, [this] { ChargeEdited(); });
  OnCommand(kCmFastReadSelection, [this] { ReadSelection(); });
  OnCommand(kFastEditBlock, [this] { EditSelected(); });
  OnCommand(kFastMultipoleEdit, [this] {
    BLOCK* block = SelectedBlock();
    if (block != nullptr && (IsMultipole(*block) || IsElectricQuad(*block))) RunOnSelected(kMultipoleDialog, true);
  });
  // With false, OK in the child dialog does not mark a refresh as pending; the multipole dialog
  // above passes true.
  OnCommand(kFastAcceptances, [this] { RunOnSelected(kAcceptancesDialog, false); });
  OnCommand(kFastOpticalMatrix, [this] { RunOnSelected(kBlockOpticMatrixDialog, false); });
  OnCommand(kFastMatrixPlot, [this] { SendToParent(*this, kCmMatrixPlot); });
  OnCommand(kFastSigmaPlot, [this] { SendToParent(*this, kCmSigmaPlot); });
  OnCommand(kFastMatrixView, [this] { SendToParent(*this, kCmMatrixListing); });
  if (list_ != nullptr) {
    list_->setIconSize(QSize(kBlockPictureWidth, kBlockPictureHeight));
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { Command(kCmFastReadSelection); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Command(kFastEditBlock); });
  }
}

// Covers a dialog destroyed without going through done, which clears the same flag.
TSetupQuadDlg::~TSetupQuadDlg() { gBlockListEditorOpen = false; }

void TSetupQuadDlg::SetupWindow() {
  // Has to be set before FillList, which reads it to choose the row to select.
  selectedRow_ = 0;
  if (list_ != nullptr) {
    ColourBlockList(*list_);
    QStringList titles;
    for (const char* title : kTitles) titles << title;
    list_->setHeaderLabels(titles);
  }
  FillList();
}

void TSetupQuadDlg::showEvent(QShowEvent* event) {
  Dialog::showEvent(event);
  if (list_ == nullptr) return;
  // Qt need not have laid out the list before it is shown, so the columns are scaled here and not
  // in SetupWindow. At a width of 1710 each nominal width doubles, and the first column gets 140.
  const int client = list_->viewport()->width();
  for (int i = 0; i < kFastTableColumns; ++i) list_->setColumnWidth(i, kFastOpticsNominalWidths[i] * client / kFastOpticsNominalClientWidth);
}

void TSetupQuadDlg::FillList() {
  if (list_ == nullptr) return;
  // Items are added below in this same order, so a row number indexes both the list and rows_.
  // These are plain pointers, so the blocks must outlive their use here.
  rows_ = FastTableBlocks();
  {
    auto quiet = SuspendNotifications();
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (BLOCK* block : rows_) {
      auto* item = new QTreeWidgetItem(list_);
      const RowLook look = RowKeyword(*block);
      item->setText(0, QString::fromStdString(look.text));
      item->setIcon(0, QIcon(SharpPixmap(look.picture, kBlockPictureWidth, kBlockPictureHeight)));
      for (int column = 7; column < kFastTableColumns; ++column) item->setTextAlignment(column, Qt::AlignCenter);
    }
    UpdateRowTexts();
  }
  // Keeps the old row, or takes the last one if the table has become shorter. An empty table gives
  // -1.
  SelectRow(std::min(selectedRow_, RowCount() - 1));
}

// Rewrites the whole table, since an edit can show in other rows: a new length moves the start of
// the blocks after it.
void TSetupQuadDlg::UpdateRowTexts() {
  for (int row = 0; row < RowCount() && list_ != nullptr; ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    for (int column = 1; column < kFastTableColumns; ++column)
      item->setText(column, QString::fromStdString(FastTableCell(*rows_[row], column)));
  }
}

std::string TSetupQuadDlg::CellText(int row, int column) const {
  QTreeWidgetItem* item = list_ != nullptr ? list_->topLevelItem(row) : nullptr;
  return item != nullptr ? item->text(column).toStdString() : std::string();
}

void TSetupQuadDlg::SelectRow(int row) {
  if (SelectRowQuietly(list_, row)) ReadSelection();
}

void TSetupQuadDlg::ReadSelection() {
  if (ReadSelectedRow(list_, selectedRow_)) ShowSelected();
}

BLOCK* TSetupQuadDlg::SelectedBlock() const {
  // The bounds cover an empty table and a row left over from a longer one; handlers take the null
  // as nothing to do.
  return selectedRow_ >= 0 && selectedRow_ < RowCount() ? rows_[selectedRow_] : nullptr;
}

// The typing argument is the id of the cell the user is typing in, which is left alone so that its
// text and cursor survive. With 0, every cell is rewritten.
void TSetupQuadDlg::ShowSelected(int typing) {
  BLOCK* block = SelectedBlock();
  if (block == nullptr) return;
  auto& optic = static_cast<BLOCK_Optic&>(*block);
  {
    // Without this, each SetText below would come back as an edit of the block.
    auto quiet = SuspendNotifications();
    SetText(kFastBlockType, block->LongName());
    if (typing != kFastBlockName) SetText(kFastBlockName, block->GetLabel());
    SetText(kFastLengthAfter, TidyNumber("%.4f", block->PathPosition()));
    if (typing != kFastLengthCell) SetText(kFastLengthCell, TidyNumber("%.5f", block->GetLength()));
    SetReadOnly(kFastLengthCell, !optic.IsLengthEditable());
    SetChecked(kFastAutomaticName, !block->HasUserLabel());
    ApplyNameRule(*this, *block);
    const bool field = block->IsFieldElement();
    ShowControl(kFastChargeLabel, field);
    ShowControl(kFastChargeCell, field);
    if (field && typing != kFastChargeCell) SetText(kFastChargeCell, std::to_string(optic.ChargeChange()));
    SetReadOnly(kFastChargeCell, gOptions->ChargeStateMode == 0);
    const bool multipole = IsMultipole(*block);
    EnableControl(kFastMultipoleEdit, multipole);
    ShowControl(kFastFitQ, multipole || IsElectricQuad(*block) || block->IsFit());
    for (int id : {kFastFitS, kFastFitQLabel, kFastFitSLabel}) ShowControl(id, multipole);
    // For a fit block the Q box stands for the active flag, and FitFlagClicked writes it back the
    // same way.
    if (block->IsFit())
      SetChecked(kFastFitQ, static_cast<BLOCK_Fit&>(*block).active != 0);
    else {
      SetChecked(kFastFitQ, optic.StepCount(0) != 0);
      SetChecked(kFastFitS, optic.StepCount(1) != 0);
    }
    // Runs before ShowCuts so that the shape buttons show the repaired shape. Just selecting a row
    // can therefore change its block.
    RepairSingleEllipses(*block);
    ShowCuts(*block, typing);
  }
  // Name, length and charge edits do not call ShowSelected themselves, so their refresh waits
  // until a row is selected or another handler gets here. This spares a rebuild at each key
  // stroke.
  if (pendingRefresh_) {
    SendToParent(*this, kCmResetAndRefreshAll);
    pendingRefresh_ = false;
  }
}

void TSetupQuadDlg::ShowCuts(BLOCK& block, int typing) {
  for (int id = kFastSlitFirst; id <= kFastAngleY; ++id) {
    const bool used = CutUsed(block, id);
    // Only the cell is blanked when a cut is not in use; the value in the block is left as it is.
    if (id != typing) SetText(id, used ? TidyNumber("%.1f", CutValue(block, id)) : " ");
    EnableControl(id, used);
  }
  for (const UseBox& use : kUseBoxes) {
    SetChecked(use.box, CutUsed(block, use.cell));
    EnableControl(use.box, !HasNoCuts(block));
  }
  const int angleShape = static_cast<BLOCK_Optic&>(block).AngularAcceptanceShape();
  SetChecked(kFastAngleRectangle, angleShape == kShapeSlits);
  // Any shape other than kShapeSlits shows as an ellipse, so one button of each pair is checked.
  SetChecked(kFastAngleEllipse, angleShape != kShapeSlits);
  SetChecked(kFastApertureRectangle, block.Aperture().ApertureShape() == kShapeSlits);
  SetChecked(kFastApertureEllipse, block.Aperture().ApertureShape() != kShapeSlits);
  SetChecked(kFastSlitRectangle, block.Aperture().SlitShape() == kShapeSlits);
  SetChecked(kFastSlitEllipse, block.Aperture().SlitShape() != kShapeSlits);
  EnableControl(kFastAcceptances, !HasNoCuts(block));
  EnableControl(kFastOpticalMatrix, !HasNoCuts(block));
}

void TSetupQuadDlg::NameEdited() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  // Set on every edit of the name and, through AutomaticNameClicked, on every click of the
  // automatic name box.
  pendingRefresh_ = true;
  ApplyNameRule(*this, *block);
  UpdateRowTexts();
}

void TSetupQuadDlg::AutomaticNameClicked() {
  NameEdited();
  if (list_ != nullptr) list_->setFocus();
}

void TSetupQuadDlg::LengthEdited() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  // Set before the number is read, so even an unreadable length leads to a refresh, though the
  // block then keeps its old length.
  pendingRefresh_ = true;
  const std::optional<double> length = FieldNumber(kFastLengthCell);
  if (!length) return;
  block->SetLength(*length);
  UpdateRowTexts();
  // PathPosition follows the new length, so the cell beside it is updated here without a full
  // ShowSelected.
  auto quiet = SuspendNotifications();
  SetText(kFastLengthAfter, TidyNumber("%.3f", block->PathPosition()));
}

void TSetupQuadDlg::ChargeEdited() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr || !block->IsFieldElement()) return;
  pendingRefresh_ = true;
  const std::optional<double> electrons = FieldNumber(kFastChargeCell);
  if (!electrons) return;
  // The cast drops a fraction before the value reaches the block.
  SetClampedChargeChange(*block, static_cast<int>(*electrons));
  UpdateRowTexts();
}

void TSetupQuadDlg::CutEdited(int id) {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr || !IsCutCell(id)) return;
  const std::optional<double> typed = FieldNumber(id);
  if (!typed) return;
  // The value is stored first and then read back. If 5 was typed and 5 comes back, the cell is
  // left alone; any other result passes 0 and the cell is rewritten.
  StoreCut(*block, id, *typed);
  // A repaired edge rewrites the cell typed in too.
  ShowSelected(CutValue(*block, id) == *typed ? id : 0);
  UpdateRowTexts();
}

void TSetupQuadDlg::UseClicked(int id) {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  const bool on = IsChecked(id);
  switch (id) {
    case kFastUseAngleX:
    // The subtraction gives the plane, 0 for X and 1 for Y, so the two boxes of a pair need
    // consecutive ids.
    case kFastUseAngleY: block->Plane(id - kFastUseAngleX).acceptanceInUse = on; break;
    case kFastUseApertureX:
    case kFastUseApertureY: block->Plane(id - kFastUseApertureX).slits.SetBoundsEnabled(on); break;
    default: {
      SlitRange& slits = block->Plane(id - kFastUseSlitsX).slits;
      slits.SetEnabled(on);
      // Switching the slits off also stops showing them, but switching them on does not show them
      // again.
      if (!on) slits.SetShown(false);
    }
  }
  // This also repairs shapes: clearing the X box of elliptical slits used in both planes turns
  // them into a rectangle at once.
  ShowSelected();
  UpdateRowTexts();
  if (list_ != nullptr) list_->setFocus();
}

void TSetupQuadDlg::ShapeClicked(int id) {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  // Only the rectangle button of a pair is read, so a click on either one gives the same result.
  if (id == kFastAngleRectangle || id == kFastAngleEllipse)
    static_cast<BLOCK_Optic&>(*block).SetAngularAcceptanceShape(IsChecked(kFastAngleRectangle) ? kShapeSlits
                                                                                              : kShapeEllipse);
  else if (id == kFastApertureRectangle || id == kFastApertureEllipse)
    block->Aperture().SetApertureShape(IsChecked(kFastApertureRectangle) ? kShapeSlits : kShapeEllipse);
  else
    block->Aperture().SetSlitShape(IsChecked(kFastSlitRectangle) ? kShapeSlits : kShapeEllipse);
  // An ellipse chosen while just one plane is in use goes back to a rectangle here, through
  // RepairSingleEllipses.
  ShowSelected();
  UpdateRowTexts();
  if (list_ != nullptr) list_->setFocus();
}

void TSetupQuadDlg::FitFlagClicked() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  auto& optic = static_cast<BLOCK_Optic&>(*block);
  if (block->IsFit())
    static_cast<BLOCK_Fit&>(*block).active = IsChecked(kFastFitQ) ? 1 : 0;
  else if (block->GetKind() == kDriftBlock) {
    optic.FieldFit().use = IsChecked(kFastFitQ) ? 1 : 0;
    optic.SFieldFit().use = IsChecked(kFastFitS) ? 1 : 0;
  }
  UpdateRowTexts();
  ShowSelected();
  if (list_ != nullptr) list_->setFocus();
}

// Runs whatever the child dialog returned. ShowSelected sends a refresh that has just been marked
// as pending, so OK in a child dialog reaches the parent at once.
void TSetupQuadDlg::AfterChildDialog() {
  UpdateRowTexts();
  ShowSelected();
  if (list_ != nullptr) list_->setFocus();
}

void TSetupQuadDlg::RunOnSelected(int resourceId, bool pending) {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  // The dialog runs in any case; pending only decides whether OK marks a refresh.
  if (RunRegisteredBlockDialog(resourceId, this, *block) == kIdOk && pending) pendingRefresh_ = true;
  AfterChildDialog();
}

void TSetupQuadDlg::EditSelected() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  if (RunBlockDialog(this, *block) == kIdOk) pendingRefresh_ = true;
  AfterChildDialog();
}

void TSetupQuadDlg::CmHelp() { OpenHelpDocument(kFastOpticsHelpTopic); }

void TSetupQuadDlg::done(int result) {
  // Cleared before the refresh is sent, so whatever handles the refresh already sees the editor as
  // closed.
  gBlockListEditorOpen = false;
  // True only for changes not yet sent, as ShowSelected clears pendingRefresh_ after each send.
  if (result == kIdOk && pendingRefresh_) gBlockPanelsRescroll = true;
  // Sent on Cancel as well, because the blocks have been edited in place. It goes out before the
  // base class ends the dialog.
  SendToParent(*this, kCmResetAndRefreshAll);
  Dialog::done(result);
}

}  // namespace zefa::ui
