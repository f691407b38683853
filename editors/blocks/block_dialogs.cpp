#include "editors/blocks/block_dialogs.h"

#include "beamline/axis_blocks.h"
#include "beamline/block.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/fit_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/solenoid_block.h"
#include "beamline/wien_filter_block.h"
#include "editors/blocks/axis_dialogs.h"
#include "editors/blocks/compensating_dipole_dialog.h"
#include "editors/blocks/delay_dialogs.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/drift_dialog.h"
#include "editors/blocks/electrostatic_dipole_dialog.h"
#include "editors/blocks/fit_dialog.h"
#include "editors/blocks/gas_filled_separator_dialog.h"
#include "editors/blocks/rf_buncher_dialog.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/blocks/solenoid_dialog.h"
#include "editors/blocks/wien_filter_dialog.h"
#include "platform/ui/command_target.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Runs the dialog of the block's own class.
template <class Dlg, class Block>
int RunDialogOf(QWidget* parent, BLOCK& block) {
  Dlg dialog(parent, static_cast<Block&>(block));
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
    {kDipoleDialog, &RunDialogOf<TBrhoDlg, BLOCK_D>},
    {kWienFilterDialog, &RunDialogOf<TWienDlg, BLOCK_Wien>},
    {kDriftDialog, &RunDialogOf<TDriftDlg, BLOCK_Drift>},
    {kRotateDialog, &RunDialogOf<TRotateDlg, BLOCK_Rotate>},
    {kShiftDialog, &RunDialogOf<TShiftDlg, BLOCK_Shift>},
    {kElectrostaticDipoleDialog, &RunDialogOf<TElecDipoleDlg, BLOCK_ED>},
    {kGasFilledSeparatorDialog, &RunDialogOf<TGNSDlg, BLOCK_GFS>},
    {kCompensatingDipoleDialog, &RunDialogOf<TD6Dlg, BLOCK_D6>},
    {kRfSeparatorDialog, &RunDialogOf<TKickerDlg, BLOCK_Kicker>},
    {kRfBuncherDialog, &RunDialogOf<TBuncherDlg, BLOCK_Buncher>},
    {kSolenoidDialog, &RunDialogOf<TSolDlg, BLOCK_Sol>},
    {kDelayDialog, &RunDialogOf<TDelayDlg, BLOCK_Delay>},
    {kFitDialog, &RunDialogOf<TFitDlg, BLOCK_Fit>},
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
  // A runner registered under the kind's dialog (a scripted one in tests) comes first.
  if (entry.run == nullptr || IsBlockDialogRegistered(entry.resourceId))
    return RunRegisteredBlockDialog(entry.resourceId, parent, block);
  return entry.run(parent, block);
}

}  // namespace zefa::ui
