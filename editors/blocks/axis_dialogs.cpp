/*
 * Runs the two dialogs that edit a rotation block and an axis-shift block. Each constructor ties
 * controls to handlers, SetupWindow() fills the controls before the dialog is marked ready, and
 * CmOk() writes the result to the block and then tells the main window, if there is one. The shift
 * dialog works on its own copies x_, a_, y_ and b_ until OK. The rotation dialog may write the
 * angle earlier, for the matrix dialog, and so keeps savedAngle_ for Cancel.
 */
#include "editors/blocks/axis_dialogs.h"

#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/axis_blocks.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr const char* kAxisHelpTopic = "help/block_dialogs.html#axis-blocks";
const char* const kUnitNames[] = {"mm", "cm"};

// The general settings of the block; after OK the caption follows its label.
void RunBlockSettings(Dialog& dialog, BLOCK& block) {
  if (RunRegisteredBlockDialog(kBlockSettingsDialog, &dialog, block) == kIdOk) dialog.SetCaption(block.GetLabel());
}

}  // namespace

TRotateDlg::TRotateDlg(QWidget* parent, BLOCK_Rotate& block, int resourceId)
    : Dialog(parent, resourceId), block_(block) {
  SetCaption(block.GetLabel());
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kAxisOpticMatrixButton, [this] {
    // The matrix dialog receives the block and not the list's choice, so the chosen angle has to
    // be in the block before it opens.
    block_.SetAngle(SelectedAngle());
    RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, block_);
  });
  OnCommand(kAxisBlockSettingsButton, [this] { RunBlockSettings(*this, block_); });
}

void TRotateDlg::SetupWindow() {
  std::vector<std::string> items;
  int selected = 0;
  for (int i = 0; i < static_cast<int>(std::size(kRotationAngles)); ++i) {
    items.push_back(std::to_string(kRotationAngles[i]));
    // An angle that is not in the list leaves index 0 selected, which shows 0 degrees.
    if (block_.GetAngle() == kRotationAngles[i]) selected = i;
  }
  FillList(kRotationAngleList, items);
  SelectIndex(kRotationAngleList, selected);
  savedAngle_ = block_.GetAngle();
  SetReady(true);
}

double TRotateDlg::SelectedAngle() const {
  const int index = SelectedIndex(kRotationAngleList);
  // No selection, or an index beyond the table, counts as 0 degrees.
  return index >= 0 && index < static_cast<int>(std::size(kRotationAngles)) ? kRotationAngles[index] : 0;
}

void TRotateDlg::CmOk() {
  const double angle = SelectedAngle();
  CloseWindow(kIdOk);
  block_.SetAngle(angle);
  if (gMainWindowTarget == nullptr) return;
  Send(gMainWindowTarget, kCmResetCalculation);
  Send(gMainWindowTarget, kCmRefreshSetupPanel);
}

void TRotateDlg::CmCancel() {
  block_.SetAngle(savedAngle_);
  Dialog::CmCancel();
}

void TRotateDlg::CmHelp() { OpenHelpDocument(kAxisHelpTopic); }

TShiftDlg::TShiftDlg(QWidget* parent, BLOCK_Shift& block, int resourceId)
    : Dialog(parent, resourceId), block_(block) {
  SetCaption(block.GetLabel());
  const BEAM& offset = block.Offset();
  // Places 0 to 3 of the offset hold x, a, y, b in this order; CmOk() writes them back in the same
  // order.
  x_ = offset[0], a_ = offset[1], y_ = offset[2], b_ = offset[3];
  SetNumberField(kShiftXCell, "X shift", kBeamOffsetRange);
  SetNumberField(kShiftYCell, "Y shift", kBeamOffsetRange);
  SetNumberField(kShiftTCell, "T angle", kDirectionMradRange);
  SetNumberField(kShiftPCell, "P angle", kDirectionMradRange);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kShiftMmRadio, [this] { UnitChanged(); });
  OnCommand(kShiftCmRadio, [this] { UnitChanged(); });
  OnChange(kShiftTCell, [this] { DirectionChanged(kShiftTCell, kShiftTDegrees, a_); });
  OnChange(kShiftPCell, [this] { DirectionChanged(kShiftPCell, kShiftPDegrees, b_); });
  OnCommand(kAxisBlockSettingsButton, [this] { RunBlockSettings(*this, block_); });
}

void TShiftDlg::SetupWindow() {
  {
    auto quiet = SuspendNotifications();
    SetChecked(unit_ == 0 ? kShiftMmRadio : kShiftCmRadio);
    ShowCells();
    // The shift dialog ties no command to this button, so it is hidden.
    ShowControl(kAxisOpticMatrixButton, false);
  }
  SetReady(true);
  // DirectionChanged() returns at once until the dialog is ready, so the degree texts can be
  // filled only after SetReady(true).
  DirectionChanged(kShiftTCell, kShiftTDegrees, a_);
  DirectionChanged(kShiftPCell, kShiftPDegrees, b_);
}

void TShiftDlg::ShowCells() {
  SetText(kShiftXCell, Format("%.2f", x_));
  SetText(kShiftYCell, Format("%.2f", y_));
  SetText(kShiftTCell, Format("%.2f", a_));
  SetText(kShiftPCell, Format("%.2f", b_));
  SetText(kShiftXUnit, kUnitNames[unit_]);
  SetText(kShiftYUnit, kUnitNames[unit_]);
}

void TShiftDlg::ReadPositions() {
  x_ = CellDouble(Text(kShiftXCell));
  y_ = CellDouble(Text(kShiftYCell));
}

void TShiftDlg::UnitChanged() {
  if (!IsReady()) return;
  const int unit = IsChecked(kShiftMmRadio) ? 0 : 1;
  // The cells still hold numbers in the old unit, so they are read before unit_ changes.
  ReadPositions();
  // Choosing the current unit again must not scale the values a second time.
  if (unit == unit_) return;
  // 12.5 mm becomes 1.25 cm with the factor 0.1, and the factor 10 turns it back.
  const double factor = unit == 1 ? 0.1 : 10;
  x_ *= factor, y_ *= factor;
  unit_ = unit;
  auto quiet = SuspendNotifications();
  ShowCells();
}

void TShiftDlg::DirectionChanged(int cell, int degrees, double& value) {
  if (!IsReady()) return;
  const std::optional<double> typed = FieldNumber(cell);
  if (!typed) {
    SetText(degrees, "-");
    return;
  }
  value = *typed;
  SetText(degrees, TidyNumber("%.2f", value * 0.001 * kRadToDeg));
}

void TShiftDlg::CmOk() {
  ReadPositions();
  // The block holds mm: 1.25 in cm is written as 12.5. The two angles are in mrad in either unit
  // and need no factor.
  const double toMm = unit_ == 1 ? 10 : 1;
  CloseWindow(kIdOk);
  BEAM& offset = block_.Offset();
  offset[0] = x_ * toMm, offset[1] = a_, offset[2] = y_ * toMm, offset[3] = b_;
  if (gMainWindowTarget == nullptr) return;
  Send(gMainWindowTarget, kCmRefreshSetupPanel);
  Post(gMainWindowTarget, kCmClearCalculations);
}

void TShiftDlg::CmHelp() { OpenHelpDocument(kAxisHelpTopic); }

}  // namespace zefa::ui
