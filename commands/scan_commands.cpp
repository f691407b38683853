#include "commands/scan_commands.h"

#include "commands/gas_pressure_scan.h"
#include "commands/optimum_target_command.h"
#include "commands/optimum_target_scan.h"
#include "commands/rigidity_scan.h"
#include "platform/ui/command_target.h"

namespace zefa {

void RegisterScanCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                          CalculationCommands& calculations, ChartPick pick) {
  target.OnCommand(kCmBrhoScanning,
                   [parent, &host, &calculations, pick] { CmBrhoScanning(parent, host, calculations, pick); });
  target.OnCommand(kCmGasPressureOptimization, [parent, &host, pick] { CmGasPressureOptimization(parent, host, pick); });
  target.OnCommand(kCmOptimumTarget, [parent, pick] {
    OptimumTargetEngine engine;
    CmOptimumTarget(parent, engine, pick);
  });
}

}  // namespace zefa
