#pragma once
// Utilities > Plots : Energy loss, Ranges, Straggling: the range (19029),
// stopping-power (19030), equilibrium-thickness (19031) and angular-straggling
// (19032) plots of one ion in one material, one curve per method.

class QWidget;

namespace zefa {

class TGraph;

namespace ui {
class CommandTarget;
}

inline constexpr int kCmRangePlot = 19029;
inline constexpr int kCmStoppingPowerPlot = 19030;
inline constexpr int kCmEquilibriumThicknessPlot = 19031;
inline constexpr int kCmAngularStragglingPlot = 19032;

// The window of the command after the request dialog; null after Cancel or
// for another id.
TGraph* CmEnergyLossPlot(int id, QWidget* parent);

void BindEnergyLossPlotCommands(ui::CommandTarget& target, QWidget* parent);

}  // namespace zefa
