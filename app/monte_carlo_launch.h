#pragma once
// The launch of the Monte Carlo transmission dialog from the Calculations
// menu: the stripper's item (41302) and the per-block items. One dialog exists
// at a time; it works on the setting fragment for the block the item names.

#include <functional>

class QWidget;

namespace zefa {

inline constexpr int kCmMonteCarloStripper = 41302;

// The block an item id names: 0 the target, 1 the stripper, then the further blocks.
int MonteCarloBlock(int id);

// Opens the dialog modeless on the block and returns it (null when none was opened).
using MonteCarloLauncher = std::function<QWidget*(QWidget* parent, int block)>;
// Installs the launcher and returns the one it replaces; the commands exist
// only while one is installed.
MonteCarloLauncher InstallMonteCarloLauncher(MonteCarloLauncher launcher);
bool HasMonteCarloLauncher();
// The dialog the last launch opened still exists.
bool MonteCarloDialogOpen();

// Opens the dialog for the item, unless one is open already.
void CmMonteCarlo(QWidget* parent, int id);

}  // namespace zefa
