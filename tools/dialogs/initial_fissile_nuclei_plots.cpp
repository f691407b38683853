/*
 * Turns the results of a fissile-nuclei search into plot windows. Each entry point first checks
 * the search state: the region chart needs state 1 or higher, the other four exactly state 2, and
 * a wrong state gives null. The two charts then go through ShowIfnChart with cell lists from
 * RegionChart or GatedChart, and the three histogram plots through ShowIfnCurves with an x range
 * worked out from the statistics. Both helpers return null when there is no content. Their windows
 * delete themselves on closing, so a returned pointer must not be used after that.
 */
#include "tools/dialogs/initial_fissile_nuclei_plots.h"

#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/setting_descriptions.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "settings/program_options.h"
#include "tools/reactioncalc/initial_fissile_charts.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace zefa::ui {
namespace {

// Note 2 is built with this fixed method, while note 1 follows the method in
// gExcitationModelOptions.
constexpr int kIfnEvaporationNoteMethod = 7;

// Note 0 names the reaction (with the stage-II settings when asked); notes 1
// and 2 the prefragment excitation settings.
void SetIfnNotes(TGraph& graph, bool withSettings) {
  // The projectile and target parts are added one by one, so a missing global shortens the note
  // and is never dereferenced.
  std::string note = "ABRASION-ABLATION  -  ";
  if (gProjectile != nullptr) note += gProjectile->GetText(10);
  if (gTargetBlock != nullptr) note += " + " + gTargetBlock->Material().GetFusionComponentName();
  if (withSettings) {
    const ProgramOptions& o = *gOptions;
    // The numbers come from the global options at the time of plotting, not from the search. The
    // count of E points is 3 or 1, after gIfnSettings.threePoints.
    note += Format(";  c~Zbound~=%.2f; c~Nbound~=%.2f; CS~thrshld~=%.1e mb; sE*~fission~=%.1f MeV; N~e-points~=%d",
                   o.AbrasionFissionZbCoef, o.AbrasionFissionNbCoef, o.AbrasionFissionCSthreshold, o.FisEXsigma,
                   gIfnSettings.threePoints ? 3 : 1);
  }
  graph.SetNote(note.c_str(), 0);
  graph.SetNote(ExcitationMethodText(gExcitationModelOptions.method, nullptr, false, false).c_str(), 1);
  graph.SetNote(ExcitationMethodText(kIfnEvaporationNoteMethod, nullptr, false, false).c_str(), 2);
}

TGraph* ShowIfnChart(QWidget* parent, const IfnChart& chart, const std::string& title, bool withSettings,
                     bool maximised) {
  // Tested before the window is made, so an empty chart leaves no blank window behind.
  if (chart.values.empty()) return nullptr;
  auto* graph = new TGraph(parent, kPlotChart, 1);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title.c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 2, chart.nLow, chart.nHigh, chart.zLow, chart.zHigh, false, false, false);
  // A half-width of 0.5 in both directions gives unit cells: a nucleus at N = 90 covers 89.5 to
  // 90.5 and touches its neighbour at 91.
  const std::vector<double> half(chart.values.size(), 0.5);
  plot.SetCells(static_cast<int>(chart.values.size()), chart.n.data(), half.data(), chart.z.data(), half.data(),
                chart.values.data(), true, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetUnit("mb");
  // Both marker calls take the half-width first and the centre second.
  plot.SetXMarker(chart.nHalfWidth, chart.nCentre);
  plot.SetYMarker(chart.zHalfWidth, chart.zCentre);
  SetIfnNotes(*graph, withSettings);
  if (maximised) graph->showMaximized();
  else graph->show();
  // Uses the same axis pair as SetChartAxes above; change the two calls together.
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->Command(kCmSizeRectangles);
  return graph;
}

// Curves of copies of the histograms, x from 0 to xHigh, y to 1.1 times the first curve's maximum.
TGraph* ShowIfnCurves(QWidget* parent, const std::string& title, std::vector<distribution*> histograms,
                      std::vector<const char*> names, double xHigh, const char* xTitle, const char* yTitle) {
  // The first histogram decides whether there is anything to plot, so the list must not be empty.
  // Written as a negated comparison, the test also turns away a NaN maximum.
  if (!(histograms[0]->MaxValue() > 0)) return nullptr;
  std::vector<distribution2> copies;
  copies.reserve(histograms.size());
  for (distribution* h : histograms) copies.emplace_back(*h);
  // The pointers are gathered in a second loop, when copies no longer grows and its elements stay
  // where they are. They point into a local vector and end with this function.
  std::vector<distribution2*> curves;
  for (distribution2& c : copies) curves.push_back(&c);
  const std::vector<double> weights(curves.size(), 1.0);
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title.c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  // A first maximum of 2.0 gives a y axis up to 2.2; the other histograms have no influence on it.
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, xHigh, 0, 1.1 * histograms[0]->MaxValue(), false, false, false);
  plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(),
                                  kLegendBox, true, kDrawSimpleLine, false);
  plot.SetAxisTitles(xTitle, yTitle);
  SetIfnNotes(*graph, true);
  graph->show();
  return graph;
}

std::string FragmentMarkup(const InitialFissileNucleiSearch& search) { return search.FinalFragment().GetText(10); }

}  // namespace

TGraph* PlotIfnRegionChart(QWidget* parent, const InitialFissileNucleiSearch& search) {
  if (search.State() < 1) return nullptr;
  return ShowIfnChart(parent, RegionChart(search), "Fission channel cross-sections", false, true);
}

TGraph* PlotIfnGatedChart(QWidget* parent, const InitialFissileNucleiSearch& search, bool maximised) {
  if (search.State() != 2) return nullptr;
  return ShowIfnChart(parent, GatedChart(search),
                      Format("Initial Fissile Nuclei for %s final fragment", FragmentMarkup(search).c_str()), true,
                      maximised);
}

// The axis ends eight right-hand widths above the centre: centre 30 and right 10 give 110, and the
// factor 1.001 makes it 110.11 MeV.
TGraph* PlotIfnFragmentExcitation(QWidget* parent, InitialFissileNucleiSearch& search) {
  if (search.State() != 2) return nullptr;
  const IfnStatistic& s = search.Statistic(kIfnFragmentExcitation);
  return ShowIfnCurves(
      parent,
      Format("Excitation energy of initial fission fragments coming to %s final fragment", FragmentMarkup(search).c_str()),
      {&search.Histogram(kIfnFragmentExcitation)}, {"Excitation Energy"}, (s.centre + 8 * s.right) * 1.001,
      "Excitation Energy [MeV]", "dSigma / dE* [mb/MeV]");
}

// The margin is a fixed 1 cm/ns and does not depend on the width: a centre of 1.2 gives an axis up
// to 2.2022.
TGraph* PlotIfnVelocity(QWidget* parent, InitialFissileNucleiSearch& search) {
  if (search.State() != 2) return nullptr;
  const IfnStatistic& s = search.Statistic(kIfnVelocity);
  return ShowIfnCurves(parent, Format("%s final fragment velocity in CMS", FragmentMarkup(search).c_str()),
                       {&search.Histogram(kIfnVelocity)}, {"Velocity in CMS"}, (s.centre + 1) * 1.001,
                       "Velocity in CMS [cm/ns]", "dSigma / dV [mb/(cm/ns)]");
}

// The dA histogram must stay first: it decides whether the plot opens and sets the y scale for dN
// and dZ too. The x range also rests on the dA statistics: centre 8 and right 2 end the axis at
// 18.018.
TGraph* PlotIfnEmittedNucleons(QWidget* parent, InitialFissileNucleiSearch& search) {
  if (search.State() != 2) return nullptr;
  const IfnStatistic& s = search.Statistic(kIfnNucleons);
  return ShowIfnCurves(
      parent, Format("Emitted nucleons from initial fission fragment coming to %s", FragmentMarkup(search).c_str()),
      {&search.Histogram(kIfnNucleons), &search.Histogram(kIfnNeutrons), &search.Histogram(kIfnProtons)},
      {"dA", "dN", "dZ"}, (s.centre + 5 * s.right) * 1.001, "Number of  emitted nucleons [X]", "dSigma / dX [mb]");
}

}  // namespace zefa::ui
