#pragma once
// 1D-Plot > "Velocity after reaction / TKE(for fission)" (18979): one window
// with the velocity models compared along a chart line chosen in the plot-type
// dialog (left) and for the setting fragment against the beam energy (right);
// the fission-fragment properties under a fission main mechanism.

class QWidget;

namespace zefa {

class TGraph;

inline constexpr int kPlotTypeSingleValueDialog = 18821;

// Null when the dialog is cancelled or without a beam, target or setting
// fragment. Under a fission main mechanism: the fission-fragment property
// plot (PlotFissionFragmentProperties) and its window.
TGraph* CmVelocityAfterReaction(QWidget* parent);

}  // namespace zefa
