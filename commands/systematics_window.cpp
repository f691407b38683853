/*
 * Checks a systematics request against the reaction settings and shows its result in a new plot
 * window. Both Show functions follow the same path: the window is created and shown, the data are
 * built while it displays the progress, and then the plot inside it is created and given its
 * layout, curves or cells, markers and notes. The mass systematics can be drawn as curves or as a
 * chart of cells, while the cross sections are drawn as point curves. The projectile, target,
 * options and stop request are read from globals.
 */
#include "commands/systematics_window.h"

#include <vector>

#include "beamline/beam_line.h"
#include "commands/nuclear_property_window.h"
#include "commands/systematics_cross_sections.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/escape_poll.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

bool IsQValueKind(int kind) { return kind == kSystematicsQgg || kind == kSystematicsQg; }

// The projectile's value on the fixed axis (fixed) or on the function-of axis.
int ProjectileOnAxis(const SystematicsRequest& request, bool fixed = false) {
  // Without a projectile the marker falls on 0.
  if (!gProjectile) return 0;
  int onFixed = 0, onAxis = 0;
  AxisValuesOfNucleus(gProjectile->GetZ(), gProjectile->GetN(), request.fixedKind, request.axisKind, true, onFixed,
                      onAxis);
  return fixed ? onFixed : onAxis;
}

// The margins keep the end points off the frame: x values from 20 to 30 give an axis from 19.6 to
// 30.6, and y gets 5 MeV below and 10 above.
void SetSystematicsCurves(TMyPlot& plot, SystematicsPlotData& data, int kind, const SystematicsRequest& request) {
  plot.SetLayout(0, 1000, 1000, 0, 0, data.x.low - 0.4, data.x.high + 0.6, data.y.low - 5, data.y.high + 10, false,
                 true, false);
  SetLineCurves(plot, data.curves, data.fixedValues, request.fixedKind);
  plot.SetAxisTitles(gChartAxisSymbols[request.axisKind], SystematicsRowOf(kind).axisTitle);
  // Errors pair with curves by index, since BuildSystematicsPlot appends one of each per line.
  for (std::size_t c = 0; c < data.errors.size(); ++c) plot.SetCurveSecondary(static_cast<int>(c), &data.errors[c]);
}

// The chart has the fixed quantity on the horizontal axis and the function-of quantity on the
// vertical one, so the projectile's function-of value becomes the Y marker; ShowSystematicsPlot
// adds the X marker.
void SetSystematicsCells(TMyPlot& plot, const SystematicsPlotData& data, int kind, const SystematicsRequest& request) {
  plot.SetLayout(0, 1000, 900, 0, 2, data.x.low - 0.4, data.x.high + 0.4, data.y.low, data.y.high + 0.2, false, true,
                 false);
  SetPropertyCells(plot, data.cells, kPlotChart);
  plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], gChartAxisTitles[request.axisKind]);
  if (IsQValueKind(kind)) plot.SetYMarker(0.5, ProjectileOnAxis(request));
  plot.SetChartAxes(request.fixedKind, request.axisKind);
  plot.BuildChartCells(request.fixedKind, request.axisKind);
  plot.SetUnit("MeV");
}

}  // namespace

bool SystematicsAllowed(int kind) {
  // This message does not refuse the request; only the mechanism test below can return false.
  if (kind == kSystematicsQgg && gTargetBlock && gTargetBlock->Material().UsedComponentCount() > 1)
    User().MessageBox("The target is composite!\nFirst ingradient will be used ", "Warning!",
                      mb::kOk | mb::kIconInformation);
  const int mechanism = gOptions ? gOptions->MainMechanism : 0;
  // A range test: a mechanism numbered between these two ends is refused as well, so the order of
  // that enumeration matters.
  if (mechanism >= kFusionFission && mechanism <= kAbrasionFissionHigh) {
    User().MessageBox("No fission reactions!", "Warning!", mb::kOk | mb::kIconError);
    return false;
  }
  return true;
}

TGraph* ShowSystematicsPlot(QWidget* parent, int kind, const SystematicsRequest& request) {
  auto* graph = new TGraph(parent, request.chart ? kPlotChart : kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(SystematicsRowOf(kind).title);
  graph->StartProgress();
  // The callback holds the bare window pointer, so the window must outlive the build.
  SystematicsPlotData data = BuildSystematicsPlot(kind, request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (request.chart) {
    SetSystematicsCells(plot, data, kind, request);
    graph->EnableBackgroundTool();
  } else {
    SetSystematicsCurves(plot, data, kind, request);
  }
  // The horizontal axis shows the fixed quantity in a chart and the function-of quantity for
  // curves, hence the flag passed to ProjectileOnAxis. The binding kinds get a Y marker at 0
  // instead.
  if (IsQValueKind(kind))
    plot.SetXMarker(0.5, ProjectileOnAxis(request, request.chart));
  else
    plot.SetYMarker(0.005, 0);
  for (int i = 0; i < 3; ++i) graph->SetNote(data.notes[i].c_str(), i);
  if (request.chart) plot.ComputeColourScale();
  return graph;
}

TGraph* ShowSystematicsCrossSections(QWidget* parent, int kind, const SystematicsCrossSectionRequest& request) {
  const SystematicsRow& row = SystematicsRowOf(kind);
  auto* graph = new TGraph(parent, kPlotPointCurves, 1, 0);
  graph->show();
  graph->SetTitle(Format("X-sections (%s) vs %s", gMechanismNames[kProjectileFragmentation], row.title).c_str());
  graph->StartProgress();
  SystematicsCrossSectionData data =
      BuildSystematicsCrossSectionPlot(kind, request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  // The window goes before any plot is created in it, and the caller receives null. An unattended
  // run keeps the stop request, so that code running after this can still see it.
  if (data.interrupted) {
    delete graph;
    if (!gUnattendedRun) gAbortCalculation = 0;
    return nullptr;
  }
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetUnit("mb");
  plot.SetLayout(0, 1000, 1000, 0, 0, data.quantity.low - 0.4, data.quantity.high + 0.6, 0.9 * data.crossSection.low,
                 1.01 * data.crossSection.high, true, true, !IsQValueKind(kind));
  // The curve and name lists hold pointers into data, so its vectors must not be resized until the
  // plot calls below are done.
  std::vector<distribution2*> curves;
  std::vector<const char*> names;
  std::vector<double> weights;
  std::vector<const distribution*> errors;  // of the drawn curves
  for (std::size_t c = 0; c < data.curves.size(); ++c) {
    // Skipped curves shift the numbering, which is why errors is filled here along with the
    // others: with weights 2, 0 and 5 the third curve is drawn as number 1, and its errors must be
    // found at index 1.
    if (!(data.weights[c] > 0)) continue;
    curves.push_back(&data.curves[c]);
    names.push_back(data.legends[c].c_str());
    weights.push_back(data.weights[c]);
    errors.push_back(data.methods[c] == kUserFileMethod ? &data.errors[c] : nullptr);
  }
  plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(),
                                  kLegendBox, true, kDrawSimpleLine, true);
  plot.SetAxisTitles(row.axisTitle, "Cross Section (mb)");
  // Null entries are the calculated methods, which have no errors to draw.
  for (std::size_t c = 0; c < errors.size(); ++c)
    if (errors[c]) plot.SetCurveSecondary(static_cast<int>(c), errors[c]);
  for (int i = 0; i < 3; ++i) graph->SetNote(data.notes[i].c_str(), i);
  return graph;
}

}  // namespace zefa
