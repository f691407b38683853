/*
 * Opens a graph window and fills it with a computed nuclear property, either as curves or as a
 * chart of cells. The window is shown first so that its gauge can follow the computation; the
 * result then goes into the window's single plot through one of two private helpers, one for
 * curves and one for charts. The public setters turn vectors of cells, curves and legends into the
 * parallel arrays the plot takes, so callers with their own data can use them too.
 */
#include "commands/nuclear_property_window.h"

#include <string>
#include <vector>

#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

void SetPropertyCurves(TMyPlot& plot, PropertyPlotData& data, const std::string& title, int axisKind) {
  plot.SetLayout(0, 1000, 1000, 0, 1, data.x.low - 0.4, data.x.high + 0.4, data.y.low - 5, data.y.high + 5, false,
                 true, false);
  SetLegendCurves(plot, data.curves, data.legends, kDrawSimpleLine);
  plot.SetAxisTitles(gChartAxisSymbols[axisKind], Format("%s, MeV", title.c_str()).c_str());
  plot.SetYMarker(1e-6, 0);
  // Error curve c belongs to value curve c. There may be fewer error curves than value curves, so
  // the loop runs over the errors and the remaining curves get none.
  for (std::size_t c = 0; c < data.errors.size(); ++c) plot.SetCurveSecondary(static_cast<int>(c), &data.errors[c]);
}

void SetPropertyChart(TMyPlot& plot, const PropertyPlotData& data, const PropertyPlotRequest& request, int mode) {
  plot.SetLayout(0, 1000, 900, 0, 2, data.x.low - 0.4, data.x.high + 0.4, data.y.low - 0.4, data.y.high + 0.4,
                 false, true, false);
  // Only the class-coloured mode is given colour files; the plain chart mode goes without them.
  if (mode == kPlotClassChart) SetColourScaleFiles(plot, gPaths[kNuclideChartFilePath]);
  SetPropertyCells(plot, data.cells, mode);
  plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], gChartAxisTitles[request.axisKind]);
  plot.SetChartAxes(request.fixedKind, request.axisKind);
  plot.BuildChartCells(request.fixedKind, request.axisKind);
  plot.SetUnit("MeV");
}

}  // namespace

void SetColourScaleFiles(TMyPlot& plot, const std::string& isoFile) {
  plot.SetReloadFile(isoFile);
  plot.SetColourClassFile(gPaths[kDecayModeListFilePath]);
}

void SetPropertyCells(TMyPlot& plot, const std::vector<PropertyCell>& cells, int mode, bool logColours,
                      const std::vector<std::string>* labels, const std::vector<double>* extras) {
  std::vector<double> x, y, values;
  for (const PropertyCell& cell : cells) {
    x.push_back(cell.fixed);
    y.push_back(cell.x);
    values.push_back(cell.value);
  }
  // For whole-number coordinates a half size of 0.5 makes neighbours touch: the cell at 50 spans
  // 49.5 to 50.5.
  const std::vector<double> half(values.size(), 0.5);
  std::vector<const char*> texts;
  if (labels)
    for (const std::string& label : *labels) texts.push_back(label.c_str());
  // Extras and labels are matched to cells by index, so an array whose length differs from the
  // number of cells is dropped as a whole and null is passed instead.
  plot.SetCells(static_cast<int>(values.size()), x.data(), half.data(), y.data(), half.data(), values.data(),
                logColours, mode, extras && extras->size() == values.size() ? extras->data() : nullptr,
                texts.size() == values.size() ? texts.data() : nullptr);
}

void SetLegendCurves(TMyPlot& plot, std::vector<distribution>& curves, const std::vector<std::string>& legends,
                     int drawMethod) {
  std::vector<distribution*> pointers;
  std::vector<const char*> names;
  // Legends are read by the curve's index, so there must be at least as many legends as curves.
  for (std::size_t c = 0; c < curves.size(); ++c) {
    pointers.push_back(&curves[c]);
    names.push_back(legends[c].c_str());
  }
  const std::vector<double> weights(pointers.size(), 1.0);
  plot.SetCurves(static_cast<int>(pointers.size()), pointers.data(), names.data(), weights.data(), kLegendBox, true,
                 drawMethod, true);
}

void SetLineCurves(TMyPlot& plot, std::vector<distribution>& curves, const std::vector<int>& fixedValues,
                   int fixedKind) {
  std::vector<std::string> legends;
  // Value i labels curve i, so the values must come in the order of the curves and be no fewer.
  for (int value : fixedValues) legends.push_back(Format("%s=%d", gChartAxisSymbols[fixedKind], value));
  SetLegendCurves(plot, curves, legends, kDrawSimpleLine);
}

TGraph* ShowNuclearPropertyPlot(QWidget* parent, int code, const PropertyPlotRequest& request) {
  // The external-colours flag counts only for a chart; for curves it is ignored.
  const int mode = request.chart ? (request.externalColours ? kPlotClassChart : kPlotChart) : kPlotGridCurves;
  auto* graph = new TGraph(parent, mode, request.chart ? 2 : 1, 0);
  graph->show();
  std::string title = PropertyPlotRowOf(code).title;
  graph->SetTitle((title + (request.difference ? "  (difference between models)" : "")).c_str());
  graph->StartProgress();
  PropertyPlotData data =
      BuildNuclearPropertyPlot(code, request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (request.chart) {
    SetPropertyChart(plot, data, request, mode);
    graph->EnableBackgroundTool();
  } else {
    SetPropertyCurves(plot, data, title, request.axisKind);
  }
  // An empty note is skipped without moving the others, so each note keeps its own slot.
  for (int i = 0; i < 3; ++i)
    if (!data.notes[i].empty()) graph->SetNote(data.notes[i].c_str(), i);
  // The scale depends on the cell values, so it comes after SetPropertyChart has stored them.
  if (request.chart) plot.ComputeColourScale();
  return graph;
}

}  // namespace zefa
