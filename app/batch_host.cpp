/*
 * Connects the batch run to the main window's dialog, commands and results window. Results travel
 * back from the optimum-target command through a global.
 */
#include "app/batch_host.h"

#include "app/batch_dialog.h"
#include "app/calculation_commands.h"
#include "commands/optimum_target_command.h"
#include "commands/optimum_target_scan.h"
#include "settings/global_objects.h"
#include "views/list_win.h"

namespace zefa {

void MainWindowBatchHost::RunSettingsDialog(BatchSettings& settings, double& brhoLimit) {
  ui::TBatchFileDlg(window_, settings, brhoLimit).Execute();
}

double MainWindowBatchHost::OptimumTargetThickness(double brhoLimit, bool limitOn, bool chargeStates) {
  gRunMode = 1;
  gOptimalTargetChargeStep = chargeStates ? 1 : 0;
  // Stays at -1 unless the command stores a thickness, and the batch run then keeps the beam's own
  // target.
  gOptimumTargetThickness = -1;
  OptimumTargetEngine engine;
  CmOptimumTarget(window_, engine, {}, limitOn ? brhoLimit : 0);
  return gOptimumTargetThickness;
}

bool MainWindowBatchHost::PrepareSecondaryReactions(const Celement& lower, const Celement& upper) {
  return calculations_.PrepareSecondaryReactions(lower, upper);
}

void MainWindowBatchHost::ShowResultsFile(const std::string& path) {
  // The QPointer turns null when the user has closed the window, since closing deletes it, so no
  // deleted window is closed here.
  if (results_) results_->close();
  results_ = new TListWin(nullptr, path, true);
  results_->setAttribute(Qt::WA_DeleteOnClose);
  results_->show();
}

}  // namespace zefa
