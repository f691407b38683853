/*
 * Loads the optimum mode, point count and smoothing from the program-wide settings into the
 * dialog's controls, and copies them back on OK once the base class has accepted the close.
 */
#include "editors/mechanisms/target_optimization_dialog.h"

#include <algorithm>

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kOptimumModeCount = 4;
constexpr int kMinPoints = 4;
constexpr int kMaxPoints = 2000;
constexpr int kOptimumCellLimit = 15;
constexpr int kTargetOptimizationOptionGroup = 24;  // "TargetOptimization"
constexpr int kTargetOptimizationHelp = 18018;

}  // namespace

TOptTargetDlg::TOptTargetDlg(QWidget* parent) : Dialog(parent, kTargetOptimizationDialog) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TOptTargetDlg::SetupWindow() {
  // The clamp keeps a stored mode outside 0 to 3 from naming a control that is no mode button: 7
  // becomes 3 and checks 12405.
  SetChecked(kOptimumModeFirst + std::clamp(gOptions->TargetOptimizationMode, 0, kOptimumModeCount - 1));
  SetTextLimit(kOptimumPointCount, kOptimumCellLimit - 1);
  SetNumberField(kOptimumPointCount, "Number of points", {kMinPoints, kMaxPoints, true, true, "", true});
  SetText(kOptimumPointCount, Format("%d", gOptimumTargetPointCount));
  SetChecked(kOptimumSmoothing, gOptions->SplineOptimalTarget != 0);
}

void TOptTargetDlg::CmOk() {
  CloseWindow(kIdOk);
  // A close that does not end with kIdOk leaves here, so the settings below keep their old values.
  if (result() != kIdOk) return;
  gOptions->SplineOptimalTarget = IsChecked(kOptimumSmoothing) ? 1 : 0;
  for (int mode = 0; mode < kOptimumModeCount; ++mode)
    if (IsChecked(kOptimumModeFirst + mode)) {
      gOptions->TargetOptimizationMode = mode;
      break;
    }
  gOptimumTargetPointCount = CellInt(Text(kOptimumPointCount));
  // The choices above take effect either way; the box only decides whether their option group is
  // marked as changed.
  if (IsChecked(kOptimumMakeDefault)) MarkOptionGroupChanged(kTargetOptimizationOptionGroup);
}

void TOptTargetDlg::CmHelp() { OpenHelpContext(kTargetOptimizationHelp); }

}  // namespace zefa::ui
