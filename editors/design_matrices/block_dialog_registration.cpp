#include "editors/design_matrices/block_dialog_registration.h"

#include <type_traits>

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_settings_dialog.h"
#include "editors/blocks/calibration_dialog.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_array_dialog.h"
#include "editors/design_matrices/block_matrix_dialog.h"
#include "editors/design_matrices/charge_state_list_dialog.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Runs a dialog of optical blocks; other blocks have none.
template <class Dlg>
BlockDialogRunner OpticalBlockRunner() {
  return [](QWidget* parent, BLOCK& block) {
    if (!block.IsOptical()) return static_cast<int>(kIdCancel);
    if constexpr (std::is_same_v<Dlg, TBlockOpticMatrixDlg>)
      return Dlg(parent, static_cast<BLOCK_Optic&>(block), gOpticsBeam).Execute();
    else
      return Dlg(parent, static_cast<BLOCK_Optic&>(block)).Execute();
  };
}

}  // namespace

void RegisterBlockToolDialogs() {
  RegisterBlockDialog(kAcceptancesDialog, [](QWidget* parent, BLOCK& block) { return TAccDlg(parent, block).Execute(); });
  RegisterBlockDialog(kBlockSettingsDialog,
                      [](QWidget* parent, BLOCK& block) { return TBlockOptionDlg(parent, block).Execute(); });
  RegisterBlockDialog(kBlockOpticMatrixDialog, OpticalBlockRunner<TBlockOpticMatrixDlg>());
  RegisterBlockDialog(kCalibrationDialog, OpticalBlockRunner<TBlockCalibrationDlg>());
  RegisterDialog(kBlockArrayDialog, [](QWidget* parent, Creglage&) { return TSetupArrayDlg(parent).Execute(); });
  RegisterDialog(kSetupChargeStatesDialog,
                 [](QWidget* parent, Creglage& nucleus) { return TSetupQDlg(parent, nucleus).Execute(); });
  RegisterDialog(kSchemeOptionsDialog, [](QWidget* parent, Creglage&) { return TSchemeOptDlg(parent).Execute(); });
}

}  // namespace zefa::ui
