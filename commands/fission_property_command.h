#pragma once
// "Velocity after reaction / TKE(for fission)" under a fission main
// mechanism: the fission-fragment properties along the chart lines asked by
// the mechanism's request dialog, from the cached fission models (a Coulomb
// fission model of its own for the plot).

#include "commands/fission_fragment_properties.h"

class QWidget;

namespace zefa {

class TGraph;
class TMyPlot;

// The window, or null: Cancel, a model that could not be built or was
// interrupted while built, or an interruption during the plot (the window
// is closed). gAbortCalculation is cleared.
TGraph* PlotFissionFragmentProperties(QWidget* parent);

// Layout, curves or cells, titles and markers; the reference nucleus's
// values on the axes give the markers.
void SetFissionPropertyPlot(TMyPlot& plot, FissionPropertyData& data, const FissionPropertyRequest& request,
                            int referenceZ, int referenceN);

}  // namespace zefa
