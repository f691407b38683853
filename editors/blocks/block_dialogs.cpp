/*
 * Opens the dialog that fits a block and returns its result. The block's kind decides the path:
 * the target and stripper go to the main window as commands, a kind with its own dialog class runs
 * through a table of functions, and the rest go through the dialog registry. A registered runner
 * takes precedence over the table.
 */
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
  // The cast is not checked at run time, so each table entry must pair a kind with the class its
  // blocks really have.
  Dlg dialog(parent, static_cast<Block&>(block));
  return dialog.Execute();
}

using BlockDialogRun = int (*)(QWidget* parent, BLOCK& block);

// By block kind; null: through the dialog registry.
constexpr BlockDialogRun kBlockDialogRuns[kBlockKindCount] = {
    nullptr,  // Target: the main window's target dialog
    nullptr,  // Stripper: the main window's stripper dialog
    nullptr,  // Wedge
    nullptr,  // Material
    nullptr,  // Faraday cup
    &RunDialogOf<TBrhoDlg, BLOCK_D>,
    &RunDialogOf<TWienDlg, BLOCK_Wien>,
    &RunDialogOf<TDriftDlg, BLOCK_Drift>,
    &RunDialogOf<TRotateDlg, BLOCK_Rotate>,
    &RunDialogOf<TShiftDlg, BLOCK_Shift>,
    &RunDialogOf<TElecDipoleDlg, BLOCK_ED>,
    &RunDialogOf<TGNSDlg, BLOCK_GFS>,
    &RunDialogOf<TD6Dlg, BLOCK_D6>,
    &RunDialogOf<TKickerDlg, BLOCK_Kicker>,
    &RunDialogOf<TBuncherDlg, BLOCK_Buncher>,
    &RunDialogOf<TSolDlg, BLOCK_Sol>,
    &RunDialogOf<TDelayDlg, BLOCK_Delay>,
    &RunDialogOf<TFitDlg, BLOCK_Fit>,
};

}  // namespace

int RunBlockDialog(QWidget* parent, BLOCK& block) {
  const int kind = block.GetKind();
  // The kind is used as an index below, so a number that is no block kind ends here with 0.
  if (!IsBlockKind(kind)) return 0;
  if (kind == kTargetBlock || kind == kStripperBlock) {
    // These dialogs belong to the main window. Their outcome is not passed on: the caller gets 0,
    // the same as for an unknown kind.
    Send(gMainWindowTarget, kind == kTargetBlock ? kCmTargetDialog : kCmStripperDialog);
    return 0;
  }
  // The resource number is the key under which the registry looks for a runner.
  const int resourceId = BlockDialogResource(kind);
  // A runner registered under the kind's dialog (a scripted one in tests) comes first.
  if (kBlockDialogRuns[kind] == nullptr || IsBlockDialogRegistered(resourceId))
    return RunRegisteredBlockDialog(resourceId, parent, block);
  // Reached only with a table entry present and nothing registered for the resource. The dialog is
  // created and run inside the call, and the caller receives what Execute() returns. A new block
  // kind needs its entry at the matching position, since the order of the table is the order of
  // the kinds.
  return kBlockDialogRuns[kind](parent, block);
}

}  // namespace zefa::ui
