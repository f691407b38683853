/*
 * Builds the five ray-tracing plot windows from data that the caller has already read. Each public
 * function creates a graph with the needed number of plots, fills them, adds notes naming the
 * source file and shows the window last. The phase space windows share MoterPhaseSpacePair, which
 * makes one plot from two coordinates; the field and trajectory windows share
 * MoterDerivedTraceWindow, which first computes distributions in the caller's trace data. The
 * debug window draws the raw curves and leaves the data unchanged.
 */
#include "tools/dialogs/moter_plots.h"

#include <vector>

#include "plot/moter_phase_space_plot.h"
#include "plot/moter_trace_plot.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "tools/spectra/ray_tracing_plots.h"

namespace zefa::ui {

namespace {

constexpr int kMoterRawPlots = kRawCurves;
constexpr int kMoterFieldPlots = kFieldCurves;

// The window is returned hidden, so callers fill it before showing it. It deletes itself on
// closing, which ends the life of the pointer the plot functions hand back.
TGraph* NewMoterGraph(QWidget* parent, int mode, int variant, const char* title, int plots) {
  auto* graph = new TGraph(parent, mode, variant);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title);
  graph->CreatePlots(plots, false);
  return graph;
}

std::string MoterFileNote(const char* kind, const std::string& fileName) {
  return std::string("Ray-tracing ") + kind + " file: \"" + fileName + "\"";
}

// The coordinates are passed apart from the settings, because the six-plot window takes them from
// a table; the two locations come from the settings in both windows. The grid is a local that
// lives only until the plot is filled.
void MoterPhaseSpacePair(TMyPlot& plot, const Array_MOTER_location& locations, const MoterPlotSettings& settings,
                    const MoterPhaseSpaceTexts& texts, int xCoordinate, int yCoordinate, const MoterFrame& frame) {
  MOTER_struct_plot grid(kMoterGridCells, settings.xLocation, settings.yLocation, xCoordinate, yCoordinate, locations);
  FillMoterPhaseSpacePlot(plot, frame, grid, MoterAxisTitle(xCoordinate, texts.xLocation),
                          MoterAxisTitle(yCoordinate, texts.yLocation));
}

// The field curves in a 3 x 3 grid with full-height block markers, or the
// trajectory curves in the six-plot frames, X and Y with the apertures.
TGraph* MoterDerivedTraceWindow(QWidget* parent, MoterTraceData& data, const MoterPlotSettings& settings,
                           const std::string& fileName, MoterTracePlot kind) {
  // Must come before the curves are filled, since they show the derived values. This is why data
  // is not const here.
  data.ComputeDistributions(settings.modify, settings.smoothing);
  const bool field = kind == MoterTracePlot::kField;
  TGraph* graph = NewMoterGraph(parent, kPlotGridCurves, 1,
                                field ? "Ray-tracing FIELD TRACE plot" : "Ray-tracing TRAJECTORY plot",
                                field ? kMoterFieldPlots : kTrajectories);
  // One selection of rays serves all the plots of the window.
  const auto rays = MoterSelectedRays(data, settings.raySelection);
  // Three marker sets are prepared once and picked per plot by variant.
  const std::vector<BlockPlotPosition> markers[3] = {MoterBlockMarkers(data.Blocks(), 0),
                                                     MoterBlockMarkers(data.Blocks(), 1),
                                                     MoterBlockMarkers(data.Blocks(), 2)};
  for (int k = 0; k < graph->PlotCount(); ++k) {
    // Field plots use set 0 throughout; among the trajectories X takes set 1, Y takes set 2 and
    // the others set 0.
    const int variant = field ? 0 : (k == kTrajX ? 1 : (k == kTrajY ? 2 : 0));
    // The trajectory frames are borrowed from the six phase space plots by index, so the number of
    // trajectory curves must not exceed the entries of that table.
    const MoterFrame frame = field ? MoterFieldPlotFrame(k) : MoterSixPhasePlots()[k].frame;
    FillMoterTracePlot(graph->Plot(k), kind, k, rays, frame, markers[variant]);
  }
  graph->SetNote(MoterFileNote("trace", fileName).c_str(), 1);
  return graph;
}

}  // namespace

TGraph* PlotMoterPhaseSpace(QWidget* parent, const Array_MOTER_location& locations, const MoterPlotSettings& settings,
                            const MoterPhaseSpaceTexts& texts) {
  TGraph* graph = NewMoterGraph(parent, kPlotChart, 2, "Ray-tracing PHASE SPACE plot", 1);
  TMyPlot& plot = graph->Plot(0);
  plot.SetUnit("evnt");
  // The single plot uses the coordinates the user picked.
  MoterPhaseSpacePair(plot, locations, settings, texts, settings.xCoordinate, settings.yCoordinate, {0, 1000, 900, 0});
  graph->SetNote(MoterFileNote("intersection", texts.fileName).c_str(), 0);
  // The axis titles are read back from the plot, so these notes have to follow the filling.
  graph->SetNote(plot.XTitle().c_str(), 1);
  graph->SetNote(plot.YTitle().c_str(), 2);
  graph->show();
  return graph;
}

TGraph* PlotMoterPhaseSpaceSix(QWidget* parent, const Array_MOTER_location& locations,
                               const MoterPlotSettings& settings, const MoterPhaseSpaceTexts& texts) {
  TGraph* graph = NewMoterGraph(parent, kPlotChart, 2, "Ray-tracing PHASE SPACE plot", kMoterSixPlots);
  for (int k = 0; k < kMoterSixPlots; ++k) {
    // The table gives the coordinates, frame and title of each plot, so the user's choice of
    // coordinates has no effect here, while the chosen locations still apply.
    const MoterPhasePlot& pair = MoterSixPhasePlots()[k];
    TMyPlot& plot = graph->Plot(k);
    plot.SetUnit(" ");
    MoterPhaseSpacePair(plot, locations, settings, texts, pair.xCoordinate, pair.yCoordinate, pair.frame);
    plot.SetTitle(pair.title);
  }
  graph->SetNote(MoterFileNote("intersection", texts.fileName).c_str(), 1);
  graph->showMaximized();
  return graph;
}

// No distributions are computed, so the modify and smoothing settings do not influence these
// curves; only the ray selection does. The empty last argument means that no block markers are
// passed.
TGraph* PlotMoterTraceDebug(QWidget* parent, const MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName) {
  TGraph* graph = NewMoterGraph(parent, kPlotGridCurves, 1, "Ray-tracing TRACE plot (debug)", kMoterRawPlots);
  const auto rays = MoterSelectedRays(data, settings.raySelection);
  for (int k = 0; k < kMoterRawPlots; ++k)
    FillMoterTracePlot(graph->Plot(k), MoterTracePlot::kRaw, k, rays, MoterRawPlotFrame(k), {});
  graph->SetNote(MoterFileNote("trace", fileName).c_str(), 1);
  graph->showMaximized();
  return graph;
}

TGraph* PlotMoterFieldTrace(QWidget* parent, MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName) {
  TGraph* graph = MoterDerivedTraceWindow(parent, data, settings, fileName, MoterTracePlot::kField);
  // Note 1 already holds the file name, so the smoothing used goes into note 2.
  graph->SetNote(MoterModificationNote(settings.modify, settings.smoothing).c_str(), 2);
  graph->showMaximized();
  return graph;
}

TGraph* PlotMoterTrajectory(QWidget* parent, MoterTraceData& data, const MoterPlotSettings& settings,
                            const std::string& fileName) {
  // The trajectories also pass through ComputeDistributions with the modify and smoothing
  // settings, though no note in this window says so.
  TGraph* graph = MoterDerivedTraceWindow(parent, data, settings, fileName, MoterTracePlot::kTrajectory);
  graph->showMaximized();
  return graph;
}

}  // namespace zefa::ui
