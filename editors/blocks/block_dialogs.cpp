#include "editors/blocks/block_dialogs.h"

#include "beamline/block.h"
#include "beamline/dipole_block.h"
#include "editors/blocks/dipole_dialog.h"
#include "platform/ui/command_target.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

int RunDipoleDialog(QWidget* parent, BLOCK& block) {
  TBrhoDlg dialog(parent, static_cast<BLOCK_D&>(block));
  return dialog.Execute();
}

struct BlockDialogEntry {
  int resourceId;
  int (*run)(QWidget* parent, BLOCK& block);  // null: through the dialog registry
};

// By block kind.
constexpr BlockDialogEntry kBlockDialogs[kBlockKindCount] = {
    {11031, nullptr},          // Target: the main window's target dialog
    {11038, nullptr},          // Stripper: the main window's stripper dialog
    {11033, nullptr},          // Wedge
    {11034, nullptr},          // Material
    {11034, nullptr},          // Faraday cup
    {kDipoleDialog, &RunDipoleDialog},
    {18512, nullptr},          // Wien filter
    {18508, nullptr},          // Drift
    {18509, nullptr},          // Rotate
    {1091, nullptr},           // Shift
    {18510, nullptr},          // Electrostatic dipole
    {18511, nullptr},          // Gas-filled separator
    {18513, nullptr},          // Compensating dipole
    {18514, nullptr},          // RF separator
    {18520, nullptr},          // RF buncher
    {18515, nullptr},          // Solenoid
    {18516, nullptr},          // Delay
    {18525, nullptr},          // Fit
};

}  // namespace

int BlockDialogResource(int kind) { return IsBlockKind(kind) ? kBlockDialogs[kind].resourceId : 0; }

int RunBlockDialog(QWidget* parent, BLOCK& block) {
  const int kind = block.GetKind();
  if (!IsBlockKind(kind)) return 0;
  if (kind == kTargetBlock || kind == kStripperBlock) {
    Send(gMainWindowTarget, kind == kTargetBlock ? kCmTargetDialog : kCmStripperDialog);
    return 0;
  }
  const BlockDialogEntry& entry = kBlockDialogs[kind];
  return entry.run != nullptr ? entry.run(parent, block) : RunRegisteredBlockDialog(entry.resourceId, parent, block);
}

}  // namespace zefa::ui
