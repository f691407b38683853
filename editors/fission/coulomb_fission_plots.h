#pragma once
// Plots of the Coulomb-fission dialog. The electromagnetic-excitation plot:
// at fixed beam energy, the excitation by resonance, the equivalent photon
// numbers by multipolarity, and the de-excitation of the beam nucleus
// (fission, 1n..4n) as cross sections and as probabilities; the evaporation
// settings it swaps for its runs are put back before it returns. The
// cross-section plot: total EM and EM-fission cross sections and the mean and
// width of the fission excitation against the beam energy.

class QWidget;

namespace zefa {
class TGraph;
}

namespace zefa::ui {

// Null without a beam or a target.
TGraph* PlotEMExcitation(QWidget* parent);
TGraph* PlotEMCrossSectionsVersusEnergy(QWidget* parent);

// Registers the plots under their buttons of the Coulomb-fission dialog.
void RegisterCoulombFissionPlots();

}  // namespace zefa::ui
