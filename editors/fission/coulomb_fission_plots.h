#pragma once
// The electromagnetic-excitation plot of the Coulomb-fission dialog: at fixed
// beam energy, the excitation by resonance, the equivalent photon numbers by
// multipolarity, and the de-excitation of the beam nucleus (fission, 1n..4n)
// as cross sections and as probabilities. The evaporation settings it swaps
// for its runs are put back before it returns.

class QWidget;

namespace zefa {
class TGraph;
}

namespace zefa::ui {

// Null without a beam or a target.
TGraph* PlotEMExcitation(QWidget* parent);

// Registers the plot under its button of the Coulomb-fission dialog.
void RegisterCoulombFissionPlots();

}  // namespace zefa::ui
