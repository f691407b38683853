/*
 * Connects four menu commands to their scans and redraws the isotope table after each one, also
 * when the scan ended early. The handlers hold host and calculations by reference, so both must
 * outlive the command target. Picker and document callbacks are copied into the handlers that use
 * them.
 */
#include "commands/scan_commands.h"

#include "app/calculation_commands.h"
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
  // A scan puts the calculated results back; the chart shows them again.
  target.OnCommand(kCmBrhoScanning, [parent, &host, &calculations, pick] {
    CmBrhoScanning(parent, host, calculations, pick);
    host.RefreshIsoTable();
  });
  target.OnCommand(kCmGasPressureOptimization, [parent, &host, pick] {
    CmGasPressureOptimization(parent, host, pick);
    host.RefreshIsoTable();
  });
  target.OnCommand(kCmOptimumTarget, [parent, &host, pick] {
    OptimumTargetEngine engine;
    CmOptimumTarget(parent, engine, pick);
    host.RefreshIsoTable();
  });
  // Checked once, at registration: the settings dialog must be registered before this call or the
  // command stays unbound.
  if (ui::IsDialogRegistered(ui::kTargetWedgeDialog))
    target.OnCommand(kCmTargetWedgeOptimization, [parent, &host, &calculations, pick, document] {
      AreaTargetWedgeEngine engine(host, calculations);
      // document() is asked when the command runs, so a file name given after registration is
      // seen.
      CmTargetWedgeOptimization(parent, engine, pick, document());
      host.RefreshIsoTable();
    });
}

}  // namespace zefa
