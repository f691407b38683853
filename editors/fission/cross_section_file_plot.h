#pragma once
// PlotCrossSectionFile: the chart of the user cross sections (or their mean
// excitation energies) of the main mechanism, from a cross-section file or
// from the store gUserCrossSections. A file written by an evaporation code
// carries "!PACE4 " or "!Gemini " in its comment followed by the compound
// nucleus Z, N, its excitation energy (MeV), formation cross section (mb),
// the calculation mode and the largest spin (hbar); the plot then names the
// compound nucleus and marks it.

#include <string>

class QWidget;

namespace zefa {
class TGraph;
}

namespace zefa::ui {

enum CrossSectionPlotQuantity : int { kPlotCrossSections = 1, kPlotExcitationEnergies = 2 };

// An empty path plots the store. projectileMarker marks the projectile's cell
// and leaves out the chart background. Null when the file is missing (the
// user is told) or holds no entry of the main mechanism.
TGraph* PlotCrossSectionFile(QWidget* parent, const std::string& path, int quantity, bool projectileMarker);

}  // namespace zefa::ui
