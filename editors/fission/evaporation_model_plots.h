#pragma once
// What the evaporation settings mean for one nucleus: the level density, the
// level-density parameter and the temperature of the three state-density
// models, and the probability and width of every de-excitation channel in use,
// over excitation energies up to 600 MeV.

#include <string>

class QWidget;

namespace zefa {
class Celement;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// The buttons of the evaporation settings dialog that open them (after a
// choice of the nucleus), through the dialog registry.
inline constexpr int kLevelDensityPlots = 11640;
inline constexpr int kDecayWidthPlots = 11641;

// The settings of the level-density plot (manual state-density mode) are
// put back before it returns.
TGraph* PlotLevelDensities(QWidget* parent, const Celement& nucleus);
TGraph* PlotDecayWidths(QWidget* parent, const Celement& nucleus);

// "g=..;  St.Density: ..;  Geom.Corr: ..;  Tunnelling: .." with dR when tunnelling is on.
std::string DecayWidthNote();

// Registers both under their button ids: a choice of the nucleus, then the plot.
void RegisterEvaporationModelPlots();

}  // namespace zefa::ui
