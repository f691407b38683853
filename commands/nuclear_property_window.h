#pragma once
// The window of a nuclear-property plot (Databases > AME & properties:
// Plots): the curves with their error curves, or the chart of nuclides
// coloured by the property, titled by the property and noted with the data
// sets, the chart line and the formula.

#include "commands/nuclear_property_plot.h"

class QWidget;

namespace zefa {

class TGraph;

// Property code of a command: the id less 18911 (18918 is the half-life chart).
inline constexpr int kCmFirstNuclearPropertyPlot = 18911;
inline constexpr int kCmLastNuclearPropertyPlot = 18942;

TGraph* ShowNuclearPropertyPlot(QWidget* parent, int code, const PropertyPlotRequest& request);

}  // namespace zefa
