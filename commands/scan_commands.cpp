#include "commands/scan_commands.h"

#include "app/target_wedge_dialog.h"
#include "commands/gas_pressure_scan.h"
#include "commands/optimum_target_command.h"
#include "commands/optimum_target_scan.h"
#include "commands/rigidity_scan.h"
#include "commands/target_wedge_command.h"
#include "platform/ui/command_target.h"
#include "views/dialog_registry.h"

namespace zefa {

void RegisterScanCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                          CalculationCommands& calculations, ChartPick pick,
                          std::function<std::string()> document) {
  target.OnCommand(kCmBrhoScanning,
                   [parent, &host, &calculations, pick] { CmBrhoScanning(parent, host, calculations, pick); });
  target.OnCommand(kCmGasPressureOptimization, [parent, &host, pick] { CmGasPressureOptimization(parent, host, pick); });
  target.OnCommand(kCmOptimumTarget, [parent, pick] {
    OptimumTargetEngine engine;
    CmOptimumTarget(parent, engine, pick);
  });
  if (ui::IsDialogRegistered(ui::kTargetWedgeDialog))
    target.OnCommand(kCmTargetWedgeOptimization, [parent, &host, &calculations, pick, document] {
      AreaTargetWedgeEngine engine(host, calculations);
      CmTargetWedgeOptimization(parent, engine, pick, document());
    });
}

}  // namespace zefa
