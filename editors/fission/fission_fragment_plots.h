#pragma once
// Fission-fragment plots of the Coulomb-fission dialog, for the projectile as
// the fissile nucleus and the setting fragment. The cross-section plots: at
// six excitation energies above the fission barrier, the neutron (initial and
// final), charge and mass yields (summary), or the fragment's isotopes,
// isotones, isobars and primary isotopes (partial). The excitation functions:
// the fragment's isotopes, or the fragment's final cross section with three
// intermediate forms, against the excitation energy. Weighted by the EM
// fission channel when gCoulombFissionNormalization is 1, else per mb of
// fission.

#include <vector>

class QWidget;

namespace zefa {
class Celement;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// The projectile's fission barrier at angular momentum 0 (MeV).
double ProjectileFissionBarrier(const Celement& projectile);

// Neutron numbers of the fragment's isotopes for the excitation functions:
// rounds add the next heavier, then the next lighter known isotope until both
// sides stop or a round ends at the count (0: 100); rising.
std::vector<int> ExcitationFunctionIsotopes(int Z, int N, int count);

// Null without a beam, a target or a setting nucleus.
TGraph* PlotFissionFragmentCrossSections(QWidget* parent, bool partial);
TGraph* PlotFissionFragmentExcitationFunctions(QWidget* parent, int showIntermediate, int isotopeCount);

// Registers both plots and the request dialog under their ids.
void RegisterFissionFragmentPlots();

}  // namespace zefa::ui
