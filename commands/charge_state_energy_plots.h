#pragma once
// 1D-Plot > Charge distributions (18889) and Average Ionic charge plot
// (18904): the charge states of a chosen fragment against its energy after a
// chosen layer of matter, per charge-state model, with the fragment's energy
// distribution after that layer.

class QWidget;

namespace zefa {

class TGraph;

namespace ui {
class CommandTarget;
}

inline constexpr int kCmChargeDistributions = 18889;
inline constexpr int kCmMeanChargePlot = 18904;

// The window; null when a dialog was not accepted.
TGraph* CmChargeDistributions(QWidget* parent);
TGraph* CmMeanChargePlot(QWidget* parent);

void BindChargeStateEnergyPlots(ui::CommandTarget& target, QWidget* parent);

}  // namespace zefa
