/*
 * Lets the user edit the solver settings held in the global gLevmarSettings and try them on a
 * self-test problem. SetupWindow first copies the global into kept_, then fills the cells from it;
 * ReadCells carries the cells back into the global. OK and the run button both go through
 * ReadCells, so a test run works on the live settings, and CmCancel relies on kept_ to undo that.
 */
#include "tools/dialogs/levmar_settings_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "tools/fitting/levmar_examples.h"
#include "views/list_win.h"
#include "views/screen_size.h"

namespace zefa::ui {

namespace {

constexpr int kLevmarCellLength = 24;
// The Levmar group of the second changed-groups mask.
constexpr unsigned kLevmarOptionGroup = 0;
constexpr int kLevmarOptionCount = 5;
constexpr int kLevmarLastExample = 15;
// tau, the three stopping thresholds, and delta (negative for central differences).
constexpr const char* kLevmarOptionNames[kLevmarOptionCount] = {"tau", "epsilon 1", "epsilon 2", "epsilon 3",
                                                                "delta"};

}  // namespace

// The margins are a tenth of the width and a fourteenth of the height, and a tile is 4 by 6 of
// these units. On 1920 x 1080 the units are 192 and 77, so tile 3 (right column, lower row) starts
// at 960, 539 and ends at 1728, 1001.
Rect LevmarLogTile(int tile, int screenWidth, int screenHeight) {
  const int w = screenWidth / 10, h = screenHeight / 14;
  const int left = w + (tile % 2) * 4 * w, top = h + (tile / 2) * 6 * h;
  return {left, top, left + 4 * w, top + 6 * h};
}

TOpticFitSettingsDlg::TOpticFitSettingsDlg(QWidget* parent) : Dialog(parent, kLevmarSettingsDialog) {
  for (int i = 0; i < kLevmarOptionCount; ++i) {
    SetNumberField(kLevmarOptionFirst + i, kLevmarOptionNames[i], kLevmarOptionRanges[i]);
    SetTextLimit(kLevmarOptionFirst + i, kLevmarCellLength);
  }
  SetNumberField(kLevmarIterationsEdit, "Iterations", kCountRange);
  SetTextLimit(kLevmarIterationsEdit, kLevmarCellLength);
  SetTextLimit(kLevmarExampleEdit, kLevmarCellLength);
  OnCommand(kLevmarRunButton, [this] { CmRunExample(); });
}

void TOpticFitSettingsDlg::SetupWindow() {
  kept_ = gLevmarSettings;
  SetChecked(kLevmarMakeDefault, false);
  SetChecked(kLevmarBoundsCheck, gLevmarSettings.useBounds != 0);
  SetText(kLevmarIterationsEdit, Format("%d", gLevmarSettings.itmax));
  SetText(kLevmarExampleEdit, Format("%d", gLevmarSettings.example));
  for (int i = 0; i < kLevmarOptionCount; ++i)
    SetText(kLevmarOptionFirst + i, Format("%.2e", gLevmarSettings.opts[i]));
}

// The number fields are dereferenced unchecked, so each must hold a number by the time this runs.
void TOpticFitSettingsDlg::ReadCells() {
  LevmarSettings& s = gLevmarSettings;
  s.useBounds = IsChecked(kLevmarBoundsCheck) ? 1 : 0;
  s.itmax = static_cast<int>(*FieldNumber(kLevmarIterationsEdit));
  // The example is a plain text cell, so it is clamped to 0..15 here: "20" gives 15, "-3" gives 0,
  // and text without a leading number gives 0.
  s.example = std::max(std::min(std::atoi(Text(kLevmarExampleEdit).c_str()), kLevmarLastExample), 0);
  for (int i = 0; i < kLevmarOptionCount; ++i) s.opts[i] = *FieldNumber(kLevmarOptionFirst + i);
}

void TOpticFitSettingsDlg::CmOk() {
  ReadCells();
  if (IsChecked(kLevmarMakeDefault)) MarkOptionGroupChanged2(kLevmarOptionGroup);
  CloseWindow(kIdOk);
}

void TOpticFitSettingsDlg::CmCancel() {
  gLevmarSettings = kept_;
  Dialog::CmCancel();
}

void TOpticFitSettingsDlg::CmHelp() { OpenHelpContext(kLevmarSettingsDialog); }

void TOpticFitSettingsDlg::CmRunExample() {
  // The run button does not close the dialog, so the fields are checked here before ReadCells
  // dereferences them.
  if (!NumbersValid()) return;
  ReadCells();
  const LevmarSettings& s = gLevmarSettings;
  logs_ = RunLevmarExampleSeries(s.example, s.itmax, s.opts.data(), gFitResultsFolder);
  const Size screen = ScreenSize();
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    auto* window = new TListWin(this, logs_[i], true);
    const Rect tile = LevmarLogTile(static_cast<int>(i), screen.cx, screen.cy);
    window->setGeometry(tile.left, tile.top, tile.Width(), tile.Height());
    window->show();
  }
}

}  // namespace zefa::ui
