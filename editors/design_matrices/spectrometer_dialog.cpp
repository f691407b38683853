/*
 * Edits the live chain of blocks that starts at gTargetBlock, through a five-column list and a
 * panel of cells for one row. selectedRow_ is the shared state: SelectedBlock walks the chain to
 * that row, so list rows and chain must stay in the same order. Insert, Delete, Move and
 * ArrayOperations rebuild the list with FillList, whereas edits in the cells only renew the row
 * texts through UpdateRowTexts. Changes set changed_, which done() turns into a refresh of the
 * main window.
 */
#include "editors/design_matrices/spectrometer_dialog.h"

#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/block_list_rows.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/tree_rows.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr std::array<int, 5> kSpectrometerNominalWidths = {90, 100, 40, 60, 50};
constexpr int kSpectrometerNominalClientWidth = 357;  // the nominal widths plus 17
constexpr const char* kRefusal =
    "You can not delete or move\nthe Target or Stripper blocks,\nand insert a new block before\nthem too !";
constexpr const char* kSpectrometerHelpTopic = "help/spectrometer_design.html";
constexpr int kSpectrometerNameLimit = 99;
constexpr int kSpectrometerLengthLimit = 14;

// Row 0 is the target. A negative row or one past the end of the chain gives null, which the
// callers test for.
BLOCK* BlockAtRow(int row) {
  BLOCK* b = gTargetBlock;
  for (int i = 0; b != nullptr && i < row; ++i) b = b->Next();
  return row >= 0 ? b : nullptr;
}

int RowOf(const BLOCK* block) {
  int row = 0;
  for (const BLOCK* b = gTargetBlock; b != nullptr; b = b->Next(), ++row)
    if (b == block) return row;
  return -1;
}

std::string Metres(const char* format, double value) { return TidyNumber(format, value); }

}  // namespace

TSpectrometerDlg::TSpectrometerDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  gBlockListEditorOpen = true;
  list_ = Control<QTreeWidget>(kBlockList);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kDeleteBlockButton, 18594}});
  for (int kind = 0; kind < kBlockKindCount; ++kind)
    SetButtonGlyphs(*this, {{kKindButtonFirst + kind, kBlockPictureFirst + kind, kBlockPictureWidth, kBlockPictureHeight}});
  if (list_ != nullptr) list_->setIconSize(QSize(kBlockPictureWidth, kBlockPictureHeight));
  SetTextLimit(kBlockNameCell, kSpectrometerNameLimit);
  SetTextLimit(kBlockLengthCell, kSpectrometerLengthLimit);
  SetNumberField(kBlockLengthCell, "Length", kBlockLengthRange);
  SetNumberField(kBlockChargeCell, "Charge change", ChargeChangeRange());
  for (int kind = 0; kind < kBlockKindCount; ++kind)
    OnCommand(kKindButtonFirst + kind, [this, kind] { Insert(kind); });
  OnCommand(kInsertBefore, [this] { insertAfter_ = false; });
  OnCommand(kInsertAfter, [this] { insertAfter_ = true; });
  OnCommand(kMoveUpButton, [this] { Move(true); });
  OnCommand(kMoveDownButton, [this] { Move(false); });
  OnCommand(kEditBlockButton, [this] { Edit(); });
  OnCommand(kDeleteBlockButton, [this] { Delete(); });
  OnCommand(kArrayOperationsButton, [this] { ArrayOperations(); });
  OnCommand(kCmReadSelection, [this] { ReadSelection(); });
  OnCommand(kEnableBox, [this] { EnableClicked(); });
  OnCommand(kAutomaticNameBox, [this] { AutomaticNameClicked(); });
  OnChange(kBlockNameCell, [this] { NameEdited(); });
  OnChange(kBlockLengthCell, [this] { LengthEdited(); });
  OnChange(kBlockChargeCell, [this] { ChargeEdited(); });
  if (list_ != nullptr) {
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { Command(kCmReadSelection); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Command(kEditBlockButton); });
  }
}

TSpectrometerDlg::~TSpectrometerDlg() { gBlockListEditorOpen = false; }

// Multiplies before dividing, since an integer quotient of the two widths would lose nearly all
// precision. A client width of 714 doubles the columns to 180, 200, 80, 120 and 100; at 400 the
// first becomes 36000 / 357 = 100, rounded down.
std::array<int, 5> TSpectrometerDlg::ColumnWidths(int clientWidth) {
  std::array<int, 5> widths{};
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = kSpectrometerNominalWidths[i] * clientWidth / kSpectrometerNominalClientWidth;
  return widths;
}

void TSpectrometerDlg::SetupWindow() {
  for (int kind = 0; kind < kBlockKindCount; ++kind) SetText(kKindButtonFirst + kind, gBlockKindNames[kind]);
  EnableControl(kKindButtonFirst + kTargetBlock, false);
  EnableControl(kKindButtonFirst + kStripperBlock, false);
  SetChecked(kInsertBefore);
  insertAfter_ = false;
  selectedRow_ = 0;
  if (list_ != nullptr) {
    ColourBlockList(*list_);
    list_->setHeaderLabels({"Block", "Given Name", "Z-Q", "Length,m", "Enable"});
  }
  FillList();
  // Row 2 is the first block behind target and stripper, and the first row at which inserting
  // before is allowed. In a shorter line the row chosen by FillList stands.
  if (BlockCount() >= 3) SelectRow(2);
}

void TSpectrometerDlg::showEvent(QShowEvent* event) {
  Dialog::showEvent(event);
  if (list_ == nullptr) return;
  const std::array<int, 5> widths = ColumnWidths(list_->viewport()->width());
  for (int i = 0; i < 5; ++i) list_->setColumnWidth(i, widths[i]);
}

void TSpectrometerDlg::FillList() {
  if (list_ == nullptr) return;
  {
    // Clearing and refilling the list can change its selection; unblocked, that would reach
    // ReadSelection and could overwrite selectedRow_ before it is restored below.
    auto quiet = SuspendNotifications();
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (BLOCK* b = gTargetBlock; b != nullptr; b = b->Next()) {
      auto* item = new QTreeWidgetItem(list_);
      const RowLook look = RowKeyword(*b);
      item->setText(0, QString::fromStdString(look.text));
      item->setIcon(0, QIcon(SharpPixmap(look.picture, kBlockPictureWidth, kBlockPictureHeight)));
      for (int column = 2; column < 5; ++column) item->setTextAlignment(column, Qt::AlignCenter);
    }
    UpdateRowTexts();
  }
  // Runs after the blockers are gone. The minimum keeps the row inside a list that has become
  // shorter, for example after array operations.
  SelectRow(std::min(selectedRow_, list_->topLevelItemCount() - 1));
}

// Writes columns 1 to 4 of existing rows, pairing the n-th block with the n-th row; keyword and
// icon come from FillList alone. The chain must therefore not have been reordered since the last
// fill.
void TSpectrometerDlg::UpdateRowTexts() {
  int row = 0;
  for (BLOCK* b = gTargetBlock; b != nullptr && list_ != nullptr; b = b->Next(), ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item == nullptr) break;
    item->setText(1, QString::fromStdString(b->GetLabel()));
    // The cast to BLOCK_Optic is valid only behind this test; other blocks leave the column blank.
    item->setText(2, b->IsFieldElement() ? QString::number(static_cast<BLOCK_Optic*>(b)->ChargeChange()) : " ");
    item->setText(3, b->IsOptical() ? QString::fromStdString(Metres("%.3f", b->GetLength())) : " ");
    item->setText(4, b->IsEnabled() ? "+" : "NO");
  }
}

void TSpectrometerDlg::SelectRow(int row) {
  if (SelectRowQuietly(list_, row)) ReadSelection();
}

void TSpectrometerDlg::ReadSelection() {
  if (ReadSelectedRow(list_, selectedRow_)) ShowSelected();
}

BLOCK* TSpectrometerDlg::SelectedBlock() const { return BlockAtRow(selectedRow_); }

void TSpectrometerDlg::ShowSelected() {
  BLOCK* block = SelectedBlock();
  if (block == nullptr) return;
  // Filling the cells would otherwise come back through the OnChange handlers as edits by the user
  // and set changed_.
  auto quiet = SuspendNotifications();
  SetText(kBlockTypeText, block->LongName());
  SetText(kBlockNameCell, block->GetLabel());
  SetText(kTotalLengthText, Metres("%.3f", gLastBlock->PathPosition()));
  SetText(kLengthAfterText, Metres("%.3f", block->PathPosition()));
  SetText(kBlockLengthCell, Metres("%.4f", block->GetLength()));
  const bool lengthEditable = block->IsOptical() && static_cast<BLOCK_Optic*>(block)->IsLengthEditable();
  SetReadOnly(kBlockLengthCell, !lengthEditable);
  SetChecked(kEnableBox, block->IsEnabled());
  // Target and stripper, rows 0 and 1, cannot be switched off here.
  EnableControl(kEnableBox, selectedRow_ > 1);
  SetChecked(kAutomaticNameBox, !block->HasUserLabel());
  ApplyNameRule();
  const bool field = block->IsFieldElement();
  ShowControl(kChargeChangeLabel, field);
  ShowControl(kBlockChargeCell, field);
  if (field) {
    SetText(kBlockChargeCell, std::to_string(static_cast<BLOCK_Optic*>(block)->ChargeChange()));
    SetReadOnly(kBlockChargeCell, gOptions->ChargeStateMode == 0);
  }
  SetText(kSequenceText, std::to_string(selectedRow_ + 1));
  SetText(kBlockCountText, std::to_string(BlockCount()));
}

void TSpectrometerDlg::ApplyNameRule() {
  // The qualifier is needed: the member of the same name hides the free function.
  if (BLOCK* block = SelectedBlock()) ui::ApplyNameRule(*this, *block);
}

void TSpectrometerDlg::MarkChanged() { changed_ = true; }

void TSpectrometerDlg::AutomaticNameClicked() { NameEdited(); }

void TSpectrometerDlg::NameEdited() {
  if (!IsReady() || SelectedBlock() == nullptr) return;
  MarkChanged();
  ApplyNameRule();
  UpdateRowTexts();
}

// A text that is no valid number, such as one half typed, leaves the block's length alone, though
// the dialog already counts as changed. Otherwise the path positions and row texts are renewed but
// not the length cell, so the text being typed is not reformatted under the cursor.
void TSpectrometerDlg::LengthEdited() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  MarkChanged();
  const std::optional<double> length = FieldNumber(kBlockLengthCell);
  if (!length) return;
  block->SetLength(*length);
  auto quiet = SuspendNotifications();
  SetText(kTotalLengthText, Metres("%.3f", gLastBlock->PathPosition()));
  SetText(kLengthAfterText, Metres("%.3f", block->PathPosition()));
  UpdateRowTexts();
}

void TSpectrometerDlg::ChargeEdited() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr || !block->IsFieldElement()) return;
  MarkChanged();
  const std::optional<double> electrons = FieldNumber(kBlockChargeCell);
  if (!electrons) return;
  // The cast drops decimals, so 2.9 becomes 2 before the clamping.
  SetClampedChargeChange(*block, static_cast<int>(*electrons));
  UpdateRowTexts();
}

void TSpectrometerDlg::EnableClicked() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  MarkChanged();
  block->SetEnabled(IsChecked(kEnableBox));
  UpdateRowTexts();
  ShowSelected();
}

void TSpectrometerDlg::Refuse() { User().MessageBox(kRefusal, "O-oops!", mb::kOk | mb::kIconInformation); }

void TSpectrometerDlg::Insert(int kind) {
  BLOCK* selected = SelectedBlock();
  if (selected == nullptr) return;
  // The left side is the row of the block after which the new one goes; it must be the stripper's
  // row 1 or later. With row 2 selected, before gives 1 and passes; with row 1, before gives 0 and
  // is refused, while after passes.
  if (selectedRow_ - (insertAfter_ ? 0 : 1) < 1) {
    Refuse();
    return;
  }
  constexpr const char* kCaption = "ZEFA++ attention!!";
  if (kind == kGasFSBlock)
    User().MessageBox("Gas-filled separator is still under construction.\n\rSorry for this inconvenience.", kCaption,
                      mb::kOk | mb::kIconInformation);
  if (kind == kRFbuncherBlock || kind == kSolenoidBlock)
    User().MessageBox("Memo: The Solenoid block & RF-buncher act ray by ray in the Monte Carlo transmission mode; "
                      "the analytic rates take the solenoid's first-order matrix for each fragment and the "
                      "buncher's energy kick as a straight line in momentum",
                      kCaption, mb::kOk | mb::kIconInformation);
  BLOCK* anchor = insertAfter_ ? selected : selected->Prev();
  MarkChanged();
  BLOCK* created = CreateBlock(kind, nullptr, anchor);
  if (created == nullptr) return;
  BuildMatricesFromSettings(*created);
  // The new block sits right behind its anchor, so inserting before row 2 puts it at row 2 and
  // selects it.
  selectedRow_ = RowOf(anchor) + 1;
  FillList();
  Send(gMainWindowTarget, kCmResetAndRefreshAll);
}

void TSpectrometerDlg::Delete() {
  BLOCK* block = SelectedBlock();
  if (block == nullptr) return;
  if (selectedRow_ <= 1) {
    Refuse();
    return;
  }
  if (User().MessageBox("Do You really want to delete\nthe selected block?", "ZEFA - Attention",
                        mb::kYesNoCancel | mb::kIconQuestion) != kIdYes)
    return;
  // FillList walks the chain next, so the chain must be closed again once the block is gone. The
  // row above takes the selection; as the deleted row is at least 2, that is the stripper at the
  // lowest.
  delete block;
  selectedRow_ -= 1;
  MarkChanged();
  FillList();
  Send(gMainWindowTarget, kCmResetAndRefreshAll);
}

void TSpectrometerDlg::Move(bool up) {
  BLOCK* block = SelectedBlock();
  if (block == nullptr) return;
  // Moving row 2 up would swap it with the stripper, hence the limit of 3 upwards; downwards row 2
  // is free to go. At the end of the line there is no neighbour and the call ends without a
  // message.
  if (selectedRow_ < (up ? 3 : 2)) {
    Refuse();
    return;
  }
  BLOCK* neighbour = up ? block->Prev() : block->Next();
  if (neighbour == nullptr) return;
  SwapBlocks(up ? neighbour : block, up ? block : neighbour);
  selectedRow_ = RowOf(block);
  MarkChanged();
  FillList();
}

void TSpectrometerDlg::Edit() {
  BLOCK* block = SelectedBlock();
  if (!IsReady() || block == nullptr) return;
  const int kind = block->GetKind();
  // Only an accepted dialog of kind kWedgeBlock or above sets changed_; the cells and row texts
  // are renewed in any case.
  if (RunBlockDialog(this, *block) == kIdOk && kind >= kWedgeBlock) MarkChanged();
  UpdateRowTexts();
  ShowSelected();
}

void TSpectrometerDlg::ArrayOperations() {
  if (!IsReady()) return;
  RunRegisteredDialog(kBlockArrayDialog, this, *gSelectedNucleus);
  MarkChanged();
  FillList();
  Send(gMainWindowTarget, kCmResetAndRefreshAll);
  gBlockPanelsRescroll = true;
}

void TSpectrometerDlg::CmHelp() { OpenHelpDocument(kSpectrometerHelpTopic); }

void TSpectrometerDlg::done(int result) {
  // Cleared before the message goes out, because the setup panel holds back its own refresh while
  // the flag is set.
  gBlockListEditorOpen = false;
  if (changed_) {
    Send(gMainWindowTarget, kCmResetAndRefreshAll);
    if (result == kIdOk) gBlockPanelsRescroll = true;
  }
  Dialog::done(result);
}

}  // namespace zefa::ui
