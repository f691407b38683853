#pragma once
// The main window's scan commands: the optimum target (29705), the rigidity
// scan (29707) and the gas pressure scan of a gas-filled separator (21482).

#include "commands/scan_support.h"

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;

namespace ui {
class CommandTarget;
}

void RegisterScanCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                          CalculationCommands& calculations, ChartPick pick);

}  // namespace zefa
