#pragma once
// The plot of the potential energy at the fission barrier over the fragment's
// neutron number (button "Potential energy plot" of the fission properties).

class QWidget;

namespace zefa {
class Celement;
}

namespace zefa::ui {

// The fissile nucleus: the fusion compound under a fusion main mechanism, else the projectile.
const Celement* BarrierPotentialNucleus();

// Opens the plot window for the fissile nucleus; nothing without one.
void PlotFissionBarrierPotential(QWidget* parent);

}  // namespace zefa::ui
