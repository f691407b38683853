/*
 * Fills the dialog registry with small functions that build a dialog, run it and return its
 * result. Block dialogs receive the block to work on; the others receive a Creglage, which only
 * the charge-state dialog uses. Where a dialog suits one kind of block only, its function tests
 * the block first and returns kIdCancel for another kind, so the caller sees the same result as
 * from a cancelled dialog. The registration has to run before these ids are looked up.
 */
#include "editors/design_matrices/block_dialog_registration.h"

#include <type_traits>

#include "beamline/block.h"
#include "beamline/drift_block.h"
#include "beamline/optical_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_settings_dialog.h"
#include "editors/blocks/calibration_dialog.h"
#include "editors/blocks/dipole_transport_dialog.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_array_dialog.h"
#include "editors/design_matrices/block_matrix_dialog.h"
#include "editors/design_matrices/charge_state_list_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Runs a dialog of optical blocks; other blocks have none.
template <class Dlg>
BlockDialogRunner OpticalBlockRunner() {
  // The return statements of the lambda must agree on one type, hence the cast of kIdCancel to
  // int.
  return [](QWidget* parent, BLOCK& block) {
    // This test has to come before the static_cast below, which checks nothing itself.
    if (!block.IsOptical()) return static_cast<int>(kIdCancel);
    // The matrix dialog also takes a starting beam. gOpticsBeam is a global, so its state counts
    // when the dialog opens, not when the runner is registered.
    if constexpr (std::is_same_v<Dlg, TBlockOpticMatrixDlg>)
      return Dlg(parent, static_cast<BLOCK_Optic&>(block), gOpticsBeam).Execute();
    else
      return Dlg(parent, static_cast<BLOCK_Optic&>(block)).Execute();
  };
}

// Runs a dialog of drift blocks; other blocks have none.
template <class Dlg>
BlockDialogRunner DriftRunner() {
  return [](QWidget* parent, BLOCK& block) {
    // The cast tests the real type of the block and gives null for one that is not a drift.
    auto* drift = dynamic_cast<BLOCK_Drift*>(&block);
    return drift != nullptr ? Dlg(parent, *drift).Execute() : static_cast<int>(kIdCancel);
  };
}

}  // namespace

void RegisterBlockToolDialogs() {
  // No test of the kind here: the acceptances dialog takes any block and closes itself on those it
  // cannot serve.
  RegisterBlockDialog(kAcceptancesDialog, [](QWidget* parent, BLOCK& block) { return TAccDlg(parent, block).Execute(); });
  RegisterBlockDialog(kBlockSettingsDialog,
                      [](QWidget* parent, BLOCK& block) { return TBlockOptionDlg(parent, block).Execute(); });
  RegisterBlockDialog(kBlockOpticMatrixDialog, OpticalBlockRunner<TBlockOpticMatrixDlg>());
  RegisterBlockDialog(kCalibrationDialog, OpticalBlockRunner<TBlockCalibrationDlg>());
  RegisterBlockDialog(kDipoleTransportDialog, [](QWidget* parent, BLOCK& block) {
    auto* dipole = dynamic_cast<BLOCK_D*>(&block);
    return dipole != nullptr ? TDipoleTransportDlg(parent, *dipole).Execute() : static_cast<int>(kIdCancel);
  });
  RegisterBlockDialog(kMultipoleDialog, DriftRunner<TMultipoleDlg>());
  RegisterBlockDialog(kElectricQuadDialog, DriftRunner<TEQuadDlg>());
  RegisterDialog(kBlockArrayDialog, [](QWidget* parent, Creglage&) { return TSetupArrayDlg(parent).Execute(); });
  RegisterDialog(kSetupChargeStatesDialog,
                 [](QWidget* parent, Creglage& nucleus) { return TSetupQDlg(parent, nucleus).Execute(); });
  RegisterDialog(kFastOpticsTableDialog, [](QWidget* parent, Creglage&) { return TSetupQuadDlg(parent).Execute(); });
  RegisterDialog(kSchemeOptionsDialog, [](QWidget* parent, Creglage&) { return TSchemeOptDlg(parent).Execute(); });
}

}  // namespace zefa::ui
