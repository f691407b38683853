/*
 * Opens a plot window for a request, fills it and hands it back. The window is shown first so that
 * its gauge can follow BuildTransmissionPlot, and the plot is created once the data are there.
 * Curves and chart then part ways: curves have the running number on x and the value on y, while
 * the chart has the fixed number on x, the running number on y and the value as colour. The
 * reference nucleus is marked on whichever axes apply.
 */
#include "commands/transmission_characteristics_window.h"

#include <string>
#include <vector>

#include "commands/nuclear_property_window.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "reactions/fusion_compound.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// The reference nucleus on the two axes: the compound nucleus of fusion-residue, else the beam.
std::pair<int, int> ReferenceOnAxes(const TransmissionRequest& request) {
  // Without a reference nucleus both coordinates stay 0.
  const Celement* reference = gProjectile;
  if (gOptions->MainMechanism == kFusionResidue && gFusionCompound) reference = gFusionCompound;
  int fixed = 0, x = 0;
  if (reference)
    AxisValuesOfNucleus(reference->GetZ(), reference->GetN(), request.fixedKind, request.axisKind, true, fixed, x);
  return {fixed, x};
}

void SetTransmissionCurves(TMyPlot& plot, TransmissionPlotData& data, const TransmissionRequest& request) {
  const YRange y = TransmissionYRange(request.row, data.y.low, data.y.high);
  // The 0.4 on either side keeps the outermost nuclei off the frame. The y limits and the
  // logarithmic flag come from TransmissionYRange.
  plot.SetLayout(0, 1000, 1000, 0, 1, data.x.low - 0.4, data.x.high + 0.4, y.low, y.high, y.log, true, false);
  SetLineCurves(plot, data.curves, data.fixedValues, request.fixedKind);
  plot.SetAxisTitles(gChartAxisSymbols[request.axisKind], data.title.c_str());
}

void SetTransmissionChart(TMyPlot& plot, const TransmissionPlotData& data, const TransmissionRequest& request,
                          int referenceX) {
  plot.SetLayout(0, 1000, 900, 0, 2, data.x.low - 0.4, data.x.high + 0.4, data.y.low - 0.4, data.y.high + 0.4, false,
                 true, false);
  // The last argument is true for rows 0 to 5, the same rows that the curves draw on a logarithmic
  // axis.
  SetPropertyCells(plot, data.cells, kPlotChart, request.row <= 5);
  plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], gChartAxisTitles[request.axisKind]);
  plot.SetYMarker(0.5, referenceX);
  plot.SetChartAxes(request.fixedKind, request.axisKind);
  plot.SetUnit(TransmissionRowUnit(request.row));
  plot.BuildChartCells(request.fixedKind, request.axisKind);
}

}  // namespace

TGraph* ShowTransmissionCharacteristics(QWidget* parent, const TransmissionRequest& request) {
  auto* graph = new TGraph(parent, request.chart ? kPlotChart : kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(TransmissionTitle(request.row).c_str());
  graph->StartProgress();
  // The callback holds the bare window pointer, which is enough because it is called while
  // BuildTransmissionPlot runs and not afterwards.
  TransmissionPlotData data = BuildTransmissionPlot(request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const auto [referenceFixed, referenceX] = ReferenceOnAxes(request);
  if (request.chart) {
    SetTransmissionChart(plot, data, request, referenceX);
    graph->EnableBackgroundTool();
  } else {
    SetTransmissionCurves(plot, data, request);
  }
  // The x marker takes the fixed number on a chart and the running number on curves, matching the
  // axes of each.
  plot.SetXMarker(0.5, request.chart ? referenceFixed : referenceX);
  for (int i = 0; i < 3; ++i) graph->SetNote(data.notes[i].c_str(), i);
  // Comes last, once the cells have been set and built.
  if (request.chart) plot.ComputeColourScale();
  return graph;
}

}  // namespace zefa
