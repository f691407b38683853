#pragma once
// Calculations > Optimum Target-Wedge and Wedge-Wedge configurations (29706):
// the fragment and the settings dialog (T_TW_Dlg, from the dialog registry),
// the scan of the target-wedge core, its statistics file in a text window and
// the five maps of its figures.

#include <string>

#include "commands/scan_support.h"
#include "commands/target_wedge_scan.h"

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;

inline constexpr int kCmTargetWedgeOptimization = 29706;

// The engine of the running program: the rectangle through the main window's
// area calculation, the setup panel refreshed by the host.
class AreaTargetWedgeEngine : public TargetWedgeEngine {
 public:
  AreaTargetWedgeEngine(CalculationHost& host, CalculationCommands& calculations)
      : host_(host), calculations_(calculations) {}
  void CalculateArea() override;
  void RefreshSetup() override;
  void Pause(int ms) override;

 private:
  CalculationHost& host_;
  CalculationCommands& calculations_;
};

// document: the experiment's file, empty while it has no name.
void CmTargetWedgeOptimization(QWidget* parent, TargetWedgeEngine& engine, const ChartPick& pick,
                               const std::string& document);

}  // namespace zefa
