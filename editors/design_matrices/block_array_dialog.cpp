/*
 * Applies one chosen operation to a run of neighbouring blocks behind the stripper. FillLists
 * shows the line as it stands, ReadArray and ReadOperation copy the controls into the fields, and
 * CmOk carries the operation out on the live line and fills the lists again. The first two lists
 * count blocks from 0, while the anchor list has the stripper at 0, so a block sits one place
 * further down there.
 */
#include "editors/design_matrices/block_array_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "foundation/text_format.h"

namespace zefa::ui {

namespace {

constexpr int kFirstOperation = 381;  // + Operation
enum : int { kFirstList = 391, kLastList = 392, kAnchorList = 393, kAnchorLabel = 394,
             kCountText = 395 };

// Empty when there is no stripper. The result is a snapshot of pointers, so CmOk can delete or
// move blocks without losing its place in the line.
std::vector<BLOCK*> BlocksAfterStripper() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gStripperBlock != nullptr ? gStripperBlock->Next() : nullptr; b != nullptr; b = b->Next())
    blocks.push_back(b);
  return blocks;
}

}  // namespace

TSetupArrayDlg::TSetupArrayDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  for (int k = 0; k <= kMove; ++k) OnCommand(kFirstOperation + k, [this] { ReadOperation(); });
  for (int id : {kFirstList, kLastList, kAnchorList}) OnChange(id, [this] { ReadArray(); });
  SetBackgroundColour(Rgb(252, 225, 233));
  SetStaticTextColour(Rgb(14, 21, 150));
  SetButtonGlyphs(*this, {{kIdCancel, 18594}});
}

void TSetupArrayDlg::SetupWindow() {
  FillLists();
  SetChecked(kFirstOperation + kEnable);
  EnableControl(kFirstOperation + kCopy, false);
  ShowControl(kAnchorLabel, false);
  ShowControl(kAnchorList, false);
}

void TSetupArrayDlg::FillLists() {
  std::vector<std::string> lines;
  for (BLOCK* b : BlocksAfterStripper()) lines.push_back((b->IsEnabled() ? " " : "  // ") + b->GetLabel());
  FillList(kFirstList, lines);
  FillList(kLastList, lines);
  lines.insert(lines.begin(), gStripperBlock != nullptr ? gStripperBlock->GetLabel() : std::string());
  FillList(kAnchorList, lines);
  for (int id : {kFirstList, kLastList, kAnchorList}) SelectIndex(id, 0);
  ReadArray();
}

void TSetupArrayDlg::ReadArray() {
  first_ = SelectedIndex(kFirstList);
  last_ = SelectedIndex(kLastList);
  anchor_ = SelectedIndex(kAnchorList);
  // The ends may be chosen in either order: 5 and 2 count as |2 - 5| + 1 = 4 blocks.
  SetText(kCountText, Format("%d", std::abs(last_ - first_) + 1));
}

void TSetupArrayDlg::ReadOperation() {
  for (int k = 0; k <= kMove; ++k)
    if (IsChecked(kFirstOperation + k)) operation_ = k;
  const bool anchored = operation_ == kCopy || operation_ == kMove;
  ShowControl(kAnchorLabel, anchored);
  ShowControl(kAnchorList, anchored);
}

void TSetupArrayDlg::CmOk() {
  const std::string caption = Text(kFirstOperation + operation_).substr(0, 99);
  if (User().MessageBox("Are you sure to execute this opeartion?", caption, mb::kYesNo | mb::kIconQuestion) != kIdYes)
    return;
  if (last_ < first_) std::swap(first_, last_);
  // With blocks 2 to 4 chosen, anchor entries 3 to 5 name those same blocks and are refused; entry
  // 2, the block just before the run, is accepted.
  if (operation_ == kMove && anchor_ - 1 >= first_ && anchor_ - 1 <= last_) {
    User().MessageBox("Attempt to move\nthe array to itself!!", "Error in \"Move\" action!!", mb::kOk | mb::kIconError);
    FillLists();
    return;
  }
  const std::vector<BLOCK*> blocks = BlocksAfterStripper();
  BLOCK* anchor = anchor_ <= 0 || anchor_ > static_cast<int>(blocks.size()) ? gStripperBlock : blocks[anchor_ - 1];
  // The limits keep a negative or too large index from reaching outside the snapshot.
  for (int k = std::max(first_, 0); k <= last_ && k < static_cast<int>(blocks.size()); ++k) {
    BLOCK* block = blocks[k];
    switch (operation_) {
      case kEnable:
      case kDisable:
        block->SetEnabled(operation_ == kEnable);
        break;
      case kDelete:
        delete block;
        break;
      case kMove:
        BLOCK::MoveAfter(block, anchor);
        // Each moved block becomes the anchor of the next, which keeps the run in order: blocks 1
        // and 2 moved behind 5 give 5, 1, 2 and not 5, 2, 1.
        anchor = block;
        break;
      default:
        break;
    }
  }
  Send(gMainWindowTarget, kCmResetAndRefreshAll);
  FillLists();
}

}  // namespace zefa::ui
