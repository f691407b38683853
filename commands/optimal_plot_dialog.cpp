/*
 * Fills the scan dialog and, on OK, writes the choices into the caller's references. The field
 * elements are listed anew at opening and at OK, with entry 0 standing for none, so list index i
 * means element i - 1. Cancel leaves the caller's values as they were.
 */
#include "commands/optimal_plot_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "commands/scan_support.h"
#include "platform/ui/button_glyphs.h"

namespace zefa::ui {

namespace {
constexpr int kKeepValueList = 18753;
constexpr int kThicknessVaries = 18754;
constexpr int kAngleVaries = 18755;
}  // namespace

TOptimalPlotDlg::TOptimalPlotDlg(QWidget* parent, BLOCK_Optic*& block, int& mode, int resourceId)
    : Dialog(parent, resourceId), block_(block), mode_(mode) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TOptimalPlotDlg::SetupWindow() {
  SetChecked(kThicknessVaries, true);
  SetChecked(kAngleVaries, false);
  std::vector<std::string> lines = {"no keep value"};
  for (const BLOCK_Optic* b : FieldElementsFrom(gStripperBlock)) lines.push_back(b->GetLabel());
  FillList(kKeepValueList, lines);
  // The remembered index may come from a longer line: index 5 in a list of three entries becomes
  // 2.
  gOptimalKeepIndex = std::clamp(gOptimalKeepIndex, 0, static_cast<int>(lines.size()) - 1);
  SelectIndex(kKeepValueList, gOptimalKeepIndex);
}

void TOptimalPlotDlg::CmOk() {
  // A list without a selection counts as entry 0, which gives a null block.
  gOptimalKeepIndex = std::max(SelectedIndex(kKeepValueList), 0);
  mode_ = IsChecked(kThicknessVaries) ? 0 : 1;
  const std::vector<BLOCK_Optic*> elements = FieldElementsFrom(gStripperBlock);
  const int index = gOptimalKeepIndex - 1;
  block_ = index >= 0 && index < static_cast<int>(elements.size()) ? elements[index] : nullptr;
  Dialog::CmOk();
}

}  // namespace zefa::ui
