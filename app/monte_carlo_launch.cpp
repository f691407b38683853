/*
 * Keeps one replaceable launcher and a guarded pointer to the dialog it last opened. CmMonteCarlo
 * does nothing while that dialog exists or no launcher is installed; the QPointer turns null when
 * the dialog is destroyed, which allows the next launch.
 */
#include "app/monte_carlo_launch.h"

#include <QPointer>
#include <QWidget>

#include "app/plot_menu_ids.h"

namespace zefa {

namespace {

MonteCarloLauncher& Launcher() {
  static MonteCarloLauncher launcher;
  return launcher;
}

QPointer<QWidget>& OpenDialog() {
  static QPointer<QWidget> dialog;
  return dialog;
}

}  // namespace

// The remainder drops the menu family: ids one above the base and one above base +
// kPlotMenuFamilyStep both give block 1.
int MonteCarloBlock(int id) { return (id - PlotMenuTargetId(0)) % kPlotMenuFamilyStep; }

MonteCarloLauncher InstallMonteCarloLauncher(MonteCarloLauncher launcher) {
  // After the swap the parameter holds the previous launcher, which is what gets returned.
  std::swap(Launcher(), launcher);
  return launcher;
}

bool HasMonteCarloLauncher() { return static_cast<bool>(Launcher()); }

bool MonteCarloDialogOpen() { return !OpenDialog().isNull(); }

void CmMonteCarlo(QWidget* parent, int id) {
  if (MonteCarloDialogOpen() || !HasMonteCarloLauncher()) return;
  OpenDialog() = Launcher()(parent, MonteCarloBlock(id));
}

}  // namespace zefa
