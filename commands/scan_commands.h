#pragma once
// The main window's scan commands: the optimum target (29705), the
// target-wedge optimisation (29706, bound once its settings dialog is
// registered), the rigidity scan (29707) and the gas pressure scan of a
// gas-filled separator (21482).

#include <functional>
#include <string>

#include "commands/scan_support.h"

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;

namespace ui {
class CommandTarget;
}

// document: the experiment's file, empty while it has no name.
void RegisterScanCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                          CalculationCommands& calculations, ChartPick pick,
                          std::function<std::string()> document);

}  // namespace zefa
