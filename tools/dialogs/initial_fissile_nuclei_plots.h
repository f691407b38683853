#pragma once
// The five plots of the initial-fissile-nuclei analyser, each in a new plot
// window: the charts of the fissile nuclei of the region and of those gated on
// the final fragment, and the initial fragment's excitation, velocity and
// emitted nucleons. Each returns its window, null when there is nothing to plot.

#include <QWidget>

namespace zefa {
class InitialFissileNucleiSearch;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

TGraph* PlotIfnRegionChart(QWidget* parent, const InitialFissileNucleiSearch& search);
// maximised: shown maximised (not during a batch).
TGraph* PlotIfnGatedChart(QWidget* parent, const InitialFissileNucleiSearch& search, bool maximised);
TGraph* PlotIfnFragmentExcitation(QWidget* parent, InitialFissileNucleiSearch& search);
TGraph* PlotIfnVelocity(QWidget* parent, InitialFissileNucleiSearch& search);
TGraph* PlotIfnEmittedNucleons(QWidget* parent, InitialFissileNucleiSearch& search);

}  // namespace zefa::ui
