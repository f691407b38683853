/*
 * Edits the charge states on a private copy of the nucleus and writes them back only on OK. The
 * rows follow the chain that starts at gTargetBlock and goes on through NextEnabled, so a row
 * number is the only link between the list and a block. A change of selection arrives as a
 * command, ReadSelection stores the row and ShowSelected fills the cells from the block and the
 * copy. Typing runs the other way: TypedCharge reads the cell, the copy takes the value, and
 * UpdateRowTexts repaints the rows.
 */
#include "editors/design_matrices/charge_state_list_dialog.h"

#include <QIcon>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/block_list_rows.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/tree_rows.h"
#include "settings/program_options.h"
#include "editors/nucleus_target/transmission_statistics_dialog.h"

namespace zefa::ui {

namespace {

constexpr const char* kChargeStateListHelpTopic = "help/charge_state_list.html";
constexpr int kChargeStateListNominalWidths[] = {90, 100, 40, 50};
constexpr int kChargeStateListNominalClientWidth = 297;

// The cast is unchecked, so callers test IsFieldElement first. The result is an index into the
// charge states and still has to be compared with GetChargeStateCount.
int Stage(const BLOCK& block) { return static_cast<const BLOCK_Optic&>(block).ChargeIndex(); }

}  // namespace

TSetupQDlg::TSetupQDlg(QWidget* parent, Creglage& nucleus, int resourceId)
    : Dialog(parent, resourceId), nucleus_(nucleus), copy_(nucleus) {
  list_ = Control<QTreeWidget>(kChargeBlockList);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetTextLimit(kChargeCell, 14);
  SetNumberField(kChargeCell, "Charge state", {1, static_cast<double>(copy_.GetZ()), true, true, "", true});
  OnChange(kChargeCell, [this] { ChargeEdited(); });
  OnCommand(kSameChargeButton, [this] { SameChargeForFollowing(); });
  OnCommand(kCmReadBlockSelection, [this] { ReadSelection(); });
  OnCommand(kCmOpenBlockDialog, [this] { OpenBlockDialog(); });
  if (list_ != nullptr) {
    list_->setIconSize(QSize(kBlockPictureWidth, kBlockPictureHeight));
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { Command(kCmReadBlockSelection); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Command(kCmOpenBlockDialog); });
  }
}

// Walks row steps down the chain: row 0 is gTargetBlock itself and a row past the end gives null.
// A negative row also gives gTargetBlock, as the loop never runs.
BLOCK* TSetupQDlg::BlockAtRow(int row) const {
  BLOCK* b = gTargetBlock;
  for (int i = 0; i < row && b != nullptr; ++i) b = b->NextEnabled();
  return b;
}

void TSetupQDlg::SetupWindow() {
  SetReadOnly(kChargeBlockName);
  selectedRow_ = 0;
  if (list_ != nullptr) {
    ColourBlockList(*list_);
    list_->setHeaderLabels({"Block", "Given Name", "Z-Q", "Q"});
    // A viewport narrower than 297 counts as 297, so the columns never start below their nominal
    // widths. At 594 the first one becomes 90 * 594 / 297 = 180.
    const int client = std::max(list_->viewport()->width(), kChargeStateListNominalClientWidth);
    for (int i = 0; i < 4; ++i) list_->setColumnWidth(i, kChargeStateListNominalWidths[i] * client / kChargeStateListNominalClientWidth);
  }
  FillList();
  int row = 0;
  // Moves the selection on to the first field element, the kind of block whose charge cell is
  // shown. Without one, the row chosen by FillList stays.
  for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabled(), ++row)
    if (b->IsFieldElement()) {
      SelectRow(row);
      break;
    }
}

void TSetupQDlg::FillList() {
  if (list_ == nullptr) return;
  {
    auto quiet = SuspendNotifications();
    // With the signals blocked, clear() and the new items cannot start ReadSelection on a
    // half-built list.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabled()) {
      auto* item = new QTreeWidgetItem(list_);
      item->setText(0, b->Keyword());
      item->setIcon(0, QIcon(SharpPixmap(kBlockPictureFirst + b->GetKind(), kBlockPictureWidth, kBlockPictureHeight)));
      for (int column = 2; column < 4; ++column) item->setTextAlignment(column, Qt::AlignCenter);
    }
    UpdateRowTexts();
  }
  // Keeps the old row if it still exists; row 5 becomes row 2 when only three rows are left.
  SelectRow(std::min(selectedRow_, list_->topLevelItemCount() - 1));
}

void TSetupQDlg::UpdateRowTexts() {
  int row = 0;
  for (BLOCK* b = gTargetBlock; b != nullptr && list_ != nullptr; b = b->NextEnabled(), ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item == nullptr) break;
    item->setText(1, QString::fromStdString(b->GetLabel()));
    // A field element whose stage lies beyond the copy's charge states is shown blank, like a
    // block without a field. With Z = 92 and q = 89 the two columns read 3 and 89.
    const bool field = b->IsFieldElement() && Stage(*b) < copy_.GetChargeStateCount();
    const int q = field ? copy_.GetChargeState(Stage(*b)) : 0;
    item->setText(2, field ? QString::number(copy_.GetZ() - q) : " ");
    item->setText(3, field ? QString::number(q) : " ");
  }
}

void TSetupQDlg::SelectRow(int row) {
  if (SelectRowQuietly(list_, row)) ReadSelection();
}

void TSetupQDlg::ReadSelection() {
  if (ReadSelectedRow(list_, selectedRow_)) ShowSelected(true);
}

// Callers that react to typing pass false for writeCell, so the text being typed is not replaced
// under the cursor.
void TSetupQDlg::ShowSelected(bool writeCell) {
  BLOCK* block = BlockAtRow(selectedRow_);
  if (block == nullptr) return;
  SetText(kChargeBlockName, block->GetLabel());
  SetText(kSelectedIonText, "Selected ion : " + copy_.GetText());
  const bool field = block->IsFieldElement();
  for (int id : std::initializer_list<int>{kChargeLabel, kChargeCell, kSameChargeButton}) ShowControl(id, field);
  if (!field || !writeCell || Stage(*block) >= copy_.GetChargeStateCount()) return;
  // Without this, filling the cell would come back as ChargeEdited.
  auto quiet = SuspendNotifications();
  SetText(kChargeCell, Format("%d", copy_.GetChargeState(Stage(*block))));
  SetReadOnly(kChargeCell, gOptions->ChargeStateMode == 0);
}

bool TSetupQDlg::TypedCharge(int& q) const {
  const std::optional<double> typed = FieldNumber(kChargeCell);
  // The cast drops a fraction, and an unreadable cell gives q = 0, so callers must test the result
  // before they use q.
  q = typed ? static_cast<int>(*typed) : 0;
  return typed.has_value();
}

void TSetupQDlg::ChargeEdited() {
  BLOCK* block = BlockAtRow(selectedRow_);
  int q = 0;
  if (!IsReady() || block == nullptr || !block->IsFieldElement() || !TypedCharge(q)) return;
  if (Stage(*block) >= copy_.GetChargeStateCount()) return;
  copy_.SetChargeState(Stage(*block), q);
  UpdateRowTexts();
  ShowSelected(false);
}

void TSetupQDlg::SameChargeForFollowing() {
  BLOCK* block = BlockAtRow(selectedRow_);
  int q = 0;
  if (!IsReady() || block == nullptr || !block->IsFieldElement() || !TypedCharge(q)) return;
  // With five stages and the element at stage 2, stages 2, 3 and 4 get q while 0 and 1 keep their
  // own. A stage past the end changes nothing.
  for (int stage = Stage(*block); stage < copy_.GetChargeStateCount(); ++stage) copy_.SetChargeState(stage, q);
  UpdateRowTexts();
  ShowSelected(false);
}

void TSetupQDlg::OpenBlockDialog() {
  BLOCK* block = BlockAtRow(selectedRow_);
  if (!IsReady() || block == nullptr) return;
  RunBlockDialog(this, *block);
  UpdateRowTexts();
  ShowSelected(true);
}

void TSetupQDlg::NotifyMainWindow() {
  if (!gRateDialogOpen && gMainWindowTarget != nullptr) Send(gMainWindowTarget, kCmResetAndRefreshAll);
}

void TSetupQDlg::CmOk() {
  // The nucleus has to be updated before NotifyMainWindow, or the rebuild would still use the old
  // charge states.
  nucleus_.Assign(copy_);
  CloseWindow(kIdOk);
  NotifyMainWindow();
}

void TSetupQDlg::CmCancel() {
  // The copy is simply dropped. Blocks edited through OpenBlockDialog are not part of it and are
  // not restored here, so the main window is told on this path too.
  Dialog::CmCancel();
  NotifyMainWindow();
}

void TSetupQDlg::CmHelp() { OpenHelpDocument(kChargeStateListHelpTopic); }

}  // namespace zefa::ui
