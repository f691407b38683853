/*
 * Turns the results of an evaporation calculator into plot windows. Each public function obtains
 * its data first and returns null if there is nothing to draw; otherwise it fills a TGraph, adds
 * the note lines, shows the window maximized and returns it. The windows belong to the
 * calculator's parent and delete themselves on closing, so a returned pointer is borrowed and
 * lasts only while its window is open. Two functions also act on the calculator: the excitation
 * plot may start its cascade again, and the prefragment plot marks its results outdated.
 */
#include "tools/dialogs/evaporation_plots.h"

#include <array>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "tools/dialogs/evaporation_calculator_dialog.h"
#include "tools/reactioncalc/evaporation_charts.h"
#include "tools/reactioncalc/excitation_curve_lists.h"
#include "tools/reactioncalc/decay_channel_selection.h"
#include "tools/reactioncalc/prefragment_walk.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

// The calculator's own parent: a plot outlives the calculator.
QWidget* PlotOwner(TEvaporationDlg& calculator) { return calculator.parentWidget(); }

void SetEvaporationNotes(TGraph& graph, const TEvaporationDlg& calculator) {
  const std::array<std::string, 3> notes = calculator.SummaryNotes();
  for (int i = 0; i < 3; ++i) graph.SetNote(notes[i].c_str(), i);
}

// Draws one cell per nuclide, centred on its N and Z with a half-size of 0.5, so neighbours one
// unit apart touch without a gap. The number of cells comes from chart.values, so chart.n and
// chart.z must be at least as long. The markers use the same 0.5 to cover the whole column and row
// of the initial nucleus.
TGraph* ShowEvaporationChart(TEvaporationDlg& calculator, const EvaporationChart& chart, const std::string& title,
                             const char* unit, bool logarithmic) {
  auto* graph = new TGraph(PlotOwner(calculator), kPlotChart, 1);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title.c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 2, chart.nLow, chart.nHigh, chart.zLow, chart.zHigh, false, true, false);
  const std::vector<double> half(chart.values.size(), 0.5);
  plot.SetCells(static_cast<int>(chart.values.size()), chart.n.data(), half.data(), chart.z.data(), half.data(),
                chart.values.data(), logarithmic, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  plot.SetUnit(unit);
  plot.SetXMarker(0.5, chart.nInitial);
  plot.SetYMarker(0.5, chart.zInitial);
  SetEvaporationNotes(*graph, calculator);
  graph->showMaximized();
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->Command(kCmSizeRectangles);
  return graph;
}

}  // namespace

TGraph* PlotEvaporationChart(TEvaporationDlg& calculator, int kind) {
  ManagementAbrationAblation* run = calculator.Run();
  // A run object can exist without valid results, so both conditions are checked before it is
  // read.
  if (!calculator.Calculated() || run == nullptr) return nullptr;
  const EvaporationChartStyle& style = ChartStyle(kind);
  return ShowEvaporationChart(calculator, EvaporationRunChart(*run, kind, calculator.InitialNucleus()), style.title,
                              style.unit, style.logarithmic);
}

TGraph* PlotDecayChannel(TEvaporationDlg& calculator, const DecayChannelSelection& selection,
                         const std::string& title) {
  ManagementAbrationAblation* run = calculator.Run();
  if (!calculator.Calculated() || run == nullptr) return nullptr;
  // Only the absolute value is a cross section in mb; the other modes get a blank unit. The scale
  // is logarithmic in every mode.
  return ShowEvaporationChart(calculator, DecayChannelChart(*run, selection, calculator.InitialNucleus()), title,
                              selection.Mode == kAbsoluteValue ? "mb" : " ", true);
}

TGraph* PlotExcitationDistributions(TEvaporationDlg& calculator) {
  const Celement& final = calculator.FinalNucleus();
  ManagementAbrationAblation* run = calculator.Run();
  // A run keeps detailed curves for one watched nucleus only. If that is not the final nucleus now
  // chosen, the cascade has to be run again to record it.
  if (run == nullptr || run->Watched() == nullptr || !run->Watched()->nucleus.Is(final.GetA(), final.GetZ())) {
    calculator.CmCalculate();
    // The calculator owns the run and may have replaced it during the calculation, so the pointer
    // is fetched afresh.
    run = calculator.Run();
    if (!calculator.Calculated() || run == nullptr) return nullptr;
  }
  const WatchedNucleus* watched = run->Watched();
  // The nucleus must be present in the run and its own step of the cascade must be done; otherwise
  // there are no curves to show. The null test stands before stepDone because it guards that
  // access.
  if (!run->Find(final.GetZ(), final.GetN(), false) || watched == nullptr || !watched->stepDone) {
    User().MessageBox("Cross sections for this isotop have not been calculated!", EvaporationAttentionCaption(),
                      mb::kOk | mb::kIconInformation);
    return nullptr;
  }
  const std::array<ExcitationCurveList, 4> lists = ExcitationCurveLists(*watched);
  auto* graph = new TGraph(PlotOwner(calculator), kPlotGridCurves, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(Format("%s excitation distributions", final.GetText().c_str()).c_str());
  graph->CreatePlots(4, false);
  // Each row reads as x from, y from, x to, y to, and the four quarters tile a 1000 by 1000 area.
  // The first covers x 0 to 500 and y 1000 to 500, the second the same x with y 500 to 0, and the
  // last two repeat this for x 500 to 1000.
  constexpr std::array<std::array<double, 4>, 4> kFrames = {
      {{0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}}};
  const ThresholdBand band = DecayThresholdBand(*watched);
  for (int i = 0; i < 4; ++i) {
    const ExcitationCurveList& list = lists[i];
    TMyPlot& plot = graph->Plot(i);
    const std::array<double, 4>& f = kFrames[i];
    // The energy axis starts 0.1 before the data but never below -0.1: xLow 2 gives 1.9, while
    // xLow -3 gives -0.1. It ends 5% past the data, so xHigh 40 gives 42. Halving yLow leaves room
    // below the curves and keeps a positive limit positive.
    plot.SetLayout(f[0], f[1], f[2], f[3], 0, std::max(list.xLow - 0.1, -0.1), 1.05 * list.xHigh, 0.5 * list.yLow,
                   list.yHigh, true, true, false);
    // The plot takes non-const pointers, so it is given copies and the run's own curves stay
    // untouched. The addresses are collected in a second loop, once the vector has stopped
    // growing. The copies last for this pass of the loop only.
    std::vector<distribution2> copies;
    copies.reserve(list.curves.size());
    std::vector<distribution2*> curves;
    std::vector<const char*> names;
    for (const ExcitationCurve& c : list.curves) copies.emplace_back(*c.curve);
    for (std::size_t j = 0; j < copies.size(); ++j) {
      curves.push_back(&copies[j]);
      names.push_back(list.curves[j].name.c_str());
    }
    const std::vector<double> weights(curves.size(), 1.0);
    const bool points = i == kChannelCurves || i == kParticleCurves;
    plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(),
                                    kLegendBox, true, kDrawSimpleLine, points);
    plot.SetAxisTitles(i == kParticleCurves ? "Particle energy [MeV]" : "Excit.energy [MeV]", "d(CS)/d(E) [mb/MeV]");
    plot.SetTitle(list.title);
    if (i == kEnteringCurves || i == kChannelCurves) plot.SetXMarker(band.halfWidth, band.centre);
    // A very narrow marker draws a line at zero excitation.
    if (i == kDaughterCurves) plot.SetXMarker(0.0001, 0);
  }
  SetEvaporationNotes(*graph, calculator);
  graph->showMaximized();
  return graph;
}

// Unlike the other plots, this one does not need a finished calculation: it walks the prefragments
// itself, using the global projectile, fireball and target block. All three must exist.
TGraph* PlotPrefragments(TEvaporationDlg& calculator) {
  if (gProjectile == nullptr || gFireball == nullptr || gTargetBlock == nullptr) return nullptr;
  const Celement beam = *gProjectile;
  const Celement final = calculator.FinalNucleus();
  const Compound& material = gTargetBlock->Material();
  // Only the first component of the target material is used, even when the material is a compound.
  const Celement target(material.GetComponentZ(0), material.GetComponentN(0));
  PrefragmentWalk walk;
  {
    // The inner block ends the gauge's life before a message or the plot window appears.
    TMyGauge gauge("Prefragments Plot");
    walk = WalkPrefragments(beam, final, target, *gFireball, gExcitationModelOptions.method, true, &gauge);
  }
  if (!walk.walked) return nullptr;
  // The walk has run cascades of its own, so the calculator's results no longer hold. A walk
  // refused above leaves them valid.
  calculator.MarkOutdated();
  // An unsupported excitation method is only reported; the chart is still drawn from the cells of
  // the walk.
  if (!walk.methodSupported)
    User().MessageBox(kPrefragmentMethodsText, EvaporationAttentionCaption(), mb::kOk | mb::kIconInformation);
  const std::string title = Format("Initial Prefragments Plot for %s (%.2e mb)", final.GetText().c_str(), walk.sum);
  auto* graph = new TGraph(PlotOwner(calculator), kPlotChart, 1);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title.c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  // The frame runs from the final nucleus to the beam with a margin wider than half a cell, so the
  // outer cells fit whole. For a final nucleus with N 20, Z 16 and a beam with N 28, Z 20, N spans
  // 18.5 to 29.5 and Z spans 15 to 21.2.
  plot.SetLayout(0, 1000, 900, 0, 2, final.GetN() - 1.5, beam.GetN() + 1.5, final.GetZ() - 1, beam.GetZ() + 1.2,
                 false, true, false);
  std::vector<double> n, z, values;
  for (const PrefragmentCell& c : walk.cells) {
    n.push_back(c.N);
    z.push_back(c.Z);
    values.push_back(c.value);
  }
  const std::vector<double> half(values.size(), 0.5);
  plot.SetCells(static_cast<int>(values.size()), n.data(), half.data(), z.data(), half.data(), values.data(), true,
                kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  plot.SetUnit("mb");
  plot.SetXMarker(0.5, calculator.InitialNucleus().GetN());
  plot.SetYMarker(0.5, calculator.InitialNucleus().GetZ());
  std::array<std::string, 3> notes = calculator.SummaryNotes();
  // The first note is extended with the walk's summary, which is why the notes are set here and
  // not by SetEvaporationNotes. Format completes its string before the assignment replaces the
  // note it reads.
  notes[0] = Format("%s: more probable %s(%.2e mb); <-dZ>=%.2f <-dN>=%.2f", notes[0].c_str(),
                    walk.mostProbable.GetText().c_str(), walk.mostProbableValue, walk.meanDZ, walk.meanDN);
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  // The log has no parent window and repeats the title and the extended notes of the chart.
  auto* log = new TListWin(nullptr, PrefragmentLog(walk, title, {notes.begin(), notes.end()}), false);
  log->setWindowTitle("Initial prefragments plots log");
  log->show();
  graph->showMaximized();
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->Command(kCmSizeRectangles);
  return graph;
}

}  // namespace zefa::ui
