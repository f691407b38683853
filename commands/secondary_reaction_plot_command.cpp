/*
 * Plots how the output of a chosen fragment depends on target thickness when secondary reactions
 * are included, and charts the parent nuclei it is made through. The command picks the fragment,
 * runs the secondary-reaction calculation, turns its global results into figures, and then fills
 * one or two windows from them. The transmissions and the parent list are globals filled by the
 * run, so the figures must be computed after it and before the parent list is dropped.
 */
#include "commands/secondary_reaction_plot_command.h"

#include <QPoint>
#include <array>
#include <cmath>
#include <vector>

#include "app/calculation_commands.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "engine/secondary_reaction_plot_figures.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr int kThicknessWindowMode = 3;
constexpr int kFragmentText = 10;
constexpr double kChartMarkSize = 0.25;
// The order must follow the second index of gSecondaryTransmissions, because FillOutputPlot pairs
// names and curves by position.
constexpr std::array<const char*, kSecondaryTransmissionCount> kOutputCurveNames = {
    "Total output", "Primary fragments output", "Secondary fragments output", "DX * [d(LostFragments)/dx]",
    "Output without corrections"};

// The parent records of the run are dropped on every way out.
struct ParentListCleared {
  // An object of this type has to be declared before the calculation, so that the return for an
  // empty result clears the list too.
  ~ParentListCleared() { gSecondaryParentList.clear(); }
};

void FillOutputPlot(TMyPlot& plot, int set, const SecondaryReactionPlotFigures& f, const char* yTitle,
                    const std::string& title) {
  // Set 0 takes the left half of the window and set 1 the right. The y range leaves a margin
  // around the data: values from 0.01 to 0.5 give an axis from 0.009 to 0.6.
  plot.SetLayout(set == 0 ? 0 : 500, 1000, set == 0 ? 500 : 1000, 0, 1, f.xLow, f.xHigh, 0.9 * f.sets[set].low,
                 1.2 * f.sets[set].high, false, true, false);
  std::array<distribution*, kSecondaryTransmissionCount> curves{};
  for (int c = 0; c < kSecondaryTransmissionCount; ++c) curves[c] = gSecondaryTransmissions[set][c].get();
  // Needs one entry for each transmission: with a larger count the missing weights would silently
  // become 0.
  const std::array<double, kSecondaryTransmissionCount> weights{1, 1, 1, 1, 1};
  plot.SetCurves(kSecondaryTransmissionCount, curves.data(), kOutputCurveNames.data(), weights.data(), kLegendBox,
                 true, kDrawSimpleLine, true);
  plot.SetAxisTitles("Thickness, mg/cm$2$", yTitle);
  plot.SetTitle(title.c_str());
}

TGraph* ParentWindow(QWidget* parent, const Celement& fragment, const SecondaryReactionPlotFigures& f) {
  // The caller must have checked that f.parents is set; it is dereferenced without a test.
  const ParentChart& chart = *f.parents;
  auto* graph = new TGraph(parent, kPlotChart, 1, 0);
  graph->SetTitle("Parent nuclei: multistep production probability");
  graph->StartProgress();
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 2, chart.nLow, chart.nHigh, chart.zLow, chart.zHigh, false, true, false);
  // The same half widths serve both directions, so each cell is as wide in N as it is high in Z.
  plot.SetCells(static_cast<int>(chart.value.size()), chart.n.data(), chart.half.data(), chart.z.data(),
                chart.half.data(), chart.value.data(), true, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons(N)", "Protons(Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetUnit(" ");
  plot.ToggleSizeRectangles();
  graph->SetNote(f.titleNote.c_str(), 0);
  graph->SetNote(chart.outputNote.c_str(), 1);
  graph->SetNote(chart.ratioNote.c_str(), 2);
  plot.AddChartMark(gProjectile->GetN(), gProjectile->GetZ(), kChartMarkSize);
  plot.AddChartMark(fragment.GetN(), fragment.GetZ(), kChartMarkSize);
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  // Each band is optional and is marked only when the figures found one; the markers take half
  // width and centre.
  if (chart.zBand) plot.SetYMarker(chart.zBand->half, chart.zBand->centre);
  if (chart.nBand) plot.SetXMarker(chart.nBand->half, chart.nBand->centre);
  graph->show();
  // The position is read after show() and shifted 30 pixels left and 50 up.
  graph->move(graph->pos() - QPoint(30, 50));
  plot.ComputeColourScale();
  return graph;
}

}  // namespace

SecondaryReactionWindows CmSecondaryReactionPlots(QWidget* parent, CalculationHost& host) {
  *gSelectedNucleus = *gSettingNucleus;
  // The setting fragment has just been copied into gSelectedNucleus as the dialog's starting
  // choice. A cancelled choice or a nuclide with state 0 ends the command with both window
  // pointers null.
  if (host.ChooseNucleus("Choose Fragment") != 1 || GetNuclideState(*gSelectedNucleus) == 0) return {};
  // A copy, so that the plots keep this fragment even if the global selection changes later.
  const Celement fragment(*gSelectedNucleus);
  const Compound material = gTargetBlock ? gTargetBlock->Material() : Compound();
  const double thickness = gTargetBlock ? gTargetBlock->MaterialThickness() : 0.0;
  const ParentListCleared cleared;
  int count = 0;
  const int square =
      ComputeSecondaryReactions(gSecondaryReactions0.get(), nullptr, material, kTargetOutputRun, count, nullptr, nullptr);
  // A square below 1 means there is nothing to draw; no window has been opened yet.
  if (square < 1) return {};
  const SecondaryReactionPlotFigures f = ComputeSecondaryReactionPlotFigures(fragment, material, thickness, count,
                                                                           square, CurrentSecondaryReactionFilter());

  SecondaryReactionWindows windows;
  windows.output = new TGraph(parent, kThicknessWindowMode, 1, 0);
  TGraph& graph = *windows.output;
  graph.SetTitle("Fragments output from a target");
  graph.StartProgress();
  graph.StopProgress();
  graph.CreatePlots(2, false);
  FillOutputPlot(graph.Plot(0), 0, f, "Probability to produce the setting fragment", fragment.GetText(kFragmentText));
  FillOutputPlot(graph.Plot(1), 1, f, "Probability to produce fragments", "Sum of all calculated");
  graph.SetNote(f.titleNote.c_str(), 0);
  graph.SetNote(f.rangeNote.c_str(), 1);
  graph.SetNote(f.countNote.c_str(), 2);
  // The marker spans the gap between the two ranges, whichever is larger: a beam range of 400 and
  // a fragment range of 300 give half width 50 around 350.
  graph.Plot(0).SetXMarker(std::fabs(f.fragmentRange - f.beamRange) / 2, (f.beamRange + f.fragmentRange) / 2);
  graph.show();
  if (f.parents) windows.parents = ParentWindow(parent, fragment, f);
  // The parent window, when there is one, was shown later, so the output window is made the active
  // one again.
  graph.activateWindow();
  return windows;
}

void BindSecondaryReactionPlotCommand(ui::CommandTarget& target, QWidget* parent, CalculationHost& host) {
  target.OnCommand(ui::kCmSecondaryReactionAnalysis, [parent, &host] { CmSecondaryReactionPlots(parent, host); });
}

}  // namespace zefa
