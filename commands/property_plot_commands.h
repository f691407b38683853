#pragma once
// The plot commands over lines of the chart of nuclides that ask their
// request in a plot-type dialog: the nuclear properties of Databases > AME &
// properties: Plots (18911..18942 without 18918), the systematics curves and
// the cross sections against them of 1D-Plot > Systematic distributions and
// the transmission characteristics (36299). Each returns its window, null when the dialog is cancelled or the
// command refused.

#include "commands/nuclear_property_plot.h"
#include "plot/data_base_plot_choice.h"
#include "plot/plot_type_choice.h"

class QWidget;

namespace zefa {

class TGraph;

namespace ui {
class CommandTarget;
}

// The fixed axis, its range and parity and the axis of a plot-type dialog.
ChartLines ChartLinesOf(const PlotTypeChoice& type, const PlotRangeChoice& range);

// The chart lines, the two data sets, the decay filter and the chart with its
// colour scale of a data-base plot-type dialog.
template <class Request>
void TakeDataBaseChoice(Request& request, const PlotTypeChoice& type, const PlotRangeChoice& range) {
  static_cast<ChartLines&>(request) = ChartLinesOf(type, range);
  request.dataSet1 = range.dataSet1;
  request.dataSet2 = range.dataSet2;
  request.decayFilter = range.decayFilter;
  request.chart = gTwoDimensionalPlot != 0;
  request.externalColours = request.chart && range.colourScaleSource == kExternalColourScale;
}

TGraph* CmNuclearPropertyPlot(QWidget* parent, int commandId);
TGraph* PlotQgSystematics(QWidget* parent, int kind);
// Projectile fragmentation only; the others are told so.
TGraph* PlotSystematicsVsCrossSection(QWidget* parent, int kind);
TGraph* PlotTransmissionCharacteristics(QWidget* parent);

// These commands with the half-life chart (18918) and the isotope-location
// chart (26228) on the main window.
void BindPropertyPlotCommands(ui::CommandTarget& target, QWidget* window);

}  // namespace zefa
