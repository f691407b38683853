#pragma once
// 1D-Plot > "Velocity after reaction / TKE(for fission)" (18979): one window
// with the velocity models compared along a chart line chosen in the plot-type
// dialog (left) and for the setting fragment against the beam energy (right).

class QWidget;

namespace zefa {

class TGraph;

inline constexpr int kPlotTypeSingleValueDialog = 18821;

// Null when the dialog is cancelled, without a beam, target or setting
// fragment, and for the fission mechanisms, whose fragment properties have
// their own plots.
TGraph* CmVelocityAfterReaction(QWidget* parent);

}  // namespace zefa
