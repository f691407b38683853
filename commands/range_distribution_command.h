#pragma once
// 1D-Plot > Range distributions (18888): where the calculated fragments stop
// in a matter block the user chooses.

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;
class TGraph;

namespace ui {
class CommandTarget;
}

// The window of the chosen block; null after Cancel, for a block without
// material or when there is nothing to plot.
TGraph* CmRangeDistributions(QWidget* parent, CalculationHost& host, CalculationCommands& calculations);

void BindRangeDistributionCommand(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                  CalculationCommands& calculations);

}  // namespace zefa
