#pragma once
// The 1D-Plot distributions at a block: the fixed Target and Stripper items,
// Debug distributions > Stripper and the per-block items that the frame
// forwards to the main window. The command transmits the registered fragments
// again and shows their distributions at the block in one plot window; the
// debug items ask for the abscissa first and may add the window of the spreads.

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;
class TGraph;

namespace ui {
class CommandTarget;
}

// The window of item `id` (the debug items: the first of their windows); null
// when the id names no block of the line, there is nothing to plot or the
// debug dialog was not accepted.
TGraph* PlotBlockDistributions(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations);

// Binds the fixed Target and Stripper items of the distribution families and
// Debug distributions > Stripper.
void RegisterBlockDistributionCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                       CalculationCommands& calculations);

}  // namespace zefa
