#pragma once
// The window of a nuclear-property plot (Databases > AME & properties:
// Plots): the curves with their error curves, or the chart of nuclides
// coloured by the property, titled by the property and noted with the data
// sets, the chart line and the formula.

#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"

class QWidget;

namespace zefa {

class TGraph;
class TMyPlot;

// Property code of a command: the id less 18911 (18918 is the half-life chart).
inline constexpr int kCmFirstNuclearPropertyPlot = 18911;
inline constexpr int kCmLastNuclearPropertyPlot = 18942;

// The cells with half sizes 0.5, in chart mode 25 or 35; labels and extra
// numbers, when given, one per cell.
void SetPropertyCells(TMyPlot& plot, const std::vector<PropertyCell>& cells, int mode, bool logColours = false,
                      const std::vector<std::string>* labels = nullptr, const std::vector<double>* extras = nullptr);
// A chart of mode 35 keeps the chart-table file read before each paint (none
// when empty) and the ISOLIST file of its colour classes.
void SetColourScaleFiles(TMyPlot& plot, const std::string& isoFile);

// The curves with their legends, weight 1 each, drawn by the method with symbols.
void SetLegendCurves(TMyPlot& plot, std::vector<distribution>& curves, const std::vector<std::string>& legends,
                     int drawMethod);

// One curve per fixed value, labelled "%s=%d" with the fixed axis's symbol,
// weight 1, drawn as lines with symbols.
void SetLineCurves(TMyPlot& plot, std::vector<distribution>& curves, const std::vector<int>& fixedValues,
                   int fixedKind);

TGraph* ShowNuclearPropertyPlot(QWidget* parent, int code, const PropertyPlotRequest& request);

}  // namespace zefa
