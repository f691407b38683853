#pragma once
// The plot windows of the stripper-foil lifetime utility, built from the
// values of its last recalculation: radiation damage against the current
// density, the sublimation of a stationary beam against emissivity and current
// density, and the foil in time under a pulsed beam.

#include <QWidget>

#include "tools/setup/foil_lifetime.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

// What the lifetime dialog holds: its settings, beam, foil and last results.
struct FoilPlotInput {
  const FoilSettings& settings;
  const Cproj& beam;
  Compound& material;
  const Celement& foilNucleus;
  const FoilLifetime& results;
};

TGraph* PlotRadiationDamage(QWidget* parent, const FoilPlotInput& input);
// history: the thickness history of the last recalculation.
TGraph* PlotStationarySublimation(QWidget* parent, const FoilPlotInput& input, distribution& history);
// Null, after telling the user, for a pulsed plan without a step in its cycle.
TGraph* PlotPulsedSublimation(QWidget* parent, const FoilPlotInput& input);

}  // namespace zefa::ui
