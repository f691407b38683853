/*
 * Offers the stripper and the enabled blocks behind it in a list and, on OK, writes the chosen
 * block through the caller's pointer reference.
 */
#include "app/append_dialog.h"

#include <string>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"

namespace zefa::ui {

namespace {
constexpr int kBlockList = 8751;
}

TAppendDlg::TAppendDlg(QWidget* parent, BLOCK*& result, int resourceId) : Dialog(parent, resourceId), result_(result) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TAppendDlg::SetupWindow() {
  std::vector<std::string> labels;
  // The stripper is taken without a test of its own; NextEnabled then supplies the rest. Labels
  // and offered_ grow together, so a list index is also an index into offered_.
  for (BLOCK* block = gStripperBlock; block != nullptr; block = block->NextEnabled()) {
    offered_.push_back(block);
    labels.push_back(block->GetLabel());
  }
  FillList(kBlockList, labels);
  SelectIndex(kBlockList, static_cast<int>(labels.size()) - 1);
}

void TAppendDlg::CmOk() {
  const int chosen = SelectedIndex(kBlockList);
  // With nothing selected the result stays as it was, though the dialog still closes with OK.
  if (chosen >= 0 && chosen < static_cast<int>(offered_.size())) result_ = offered_[chosen];
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
