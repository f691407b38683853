#pragma once
// The 1D-Plot distributions at a block: the fixed Target and Stripper items
// and the per-block items that the frame forwards to the main window. The
// command transmits the registered fragments again and shows their
// distributions at the block in one plot window.

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;
class TGraph;

namespace ui {
class CommandTarget;
}

// The window of item `id`; null when the id names no block of the line, the
// kind is not offered or there is nothing to plot.
TGraph* PlotBlockDistributions(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations);

// Binds the fixed Target and Stripper items of the distribution families.
void RegisterBlockDistributionCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                       CalculationCommands& calculations);

}  // namespace zefa
