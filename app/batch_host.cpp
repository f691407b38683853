#include "app/batch_host.h"

#include "app/batch_dialog.h"
#include "app/calculation_commands.h"
#include "views/list_win.h"

namespace zefa {

void MainWindowBatchHost::RunSettingsDialog(BatchSettings& settings, double& brhoLimit) {
  ui::TBatchFileDlg(window_, settings, brhoLimit).Execute();
}

bool MainWindowBatchHost::PrepareSecondaryReactions(const Celement& lower, const Celement& upper) {
  return calculations_.PrepareSecondaryReactions(lower, upper);
}

void MainWindowBatchHost::ShowResultsFile(const std::string& path) {
  if (results_) results_->close();
  results_ = new TListWin(nullptr, path, true);
  results_->setAttribute(Qt::WA_DeleteOnClose);
  results_->show();
}

}  // namespace zefa
