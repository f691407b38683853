#include "editors/fission/secondary_reaction_plots.h"

#include <QPoint>
#include <algorithm>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/reduced_cross_sections.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_axes.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"
#include "reactions/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

std::string ReactionText() {
  std::string text;
  if (gProjectile) text = gProjectile->GetText(10);
  if (gTargetBlock) text += " + " + gTargetBlock->Material().GetText(3);
  text += " -> ";
  if (gSelectedNucleus) text += gSelectedNucleus->GetText(10);
  return text + Format("   (NPsec=%d)", gSecondaryReactionPoints);
}

}  // namespace

TGraph* PlotSecondaryReactionCoefficients(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model) {
  if (store.Count() == 0) return nullptr;
  const std::vector<double> values = ComputeReducedCrossSections(store, kSecondaryFactor, model);
  std::vector<double> x, y, half;
  std::vector<double> shown;
  double nMin = 1e9, zMin = 1e9;
  for (int i = 0; i < store.Count(); ++i) {
    const Celement* nucleus = store.NucleusAt(i);
    if (nucleus == nullptr || values[i] <= 0) continue;
    x.push_back(nucleus->GetN());
    y.push_back(nucleus->GetZ());
    half.push_back(0.5);
    shown.push_back(values[i]);
    nMin = std::min<double>(nMin, nucleus->GetN());
    zMin = std::min<double>(zMin, nucleus->GetZ());
  }
  auto* graph = new TGraph(parent, kPlotChart, 0);
  graph->SetTitle("Secondary reactions coefficients for transmission calculations");
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const double nBeam = gProjectile ? gProjectile->GetN() : 0, zBeam = gProjectile ? gProjectile->GetZ() : 0;
  if (shown.empty()) nMin = zMin = 0;
  plot.SetLayout(0, 1000, 900, 0, 2, std::max(nMin - 1.4, 0.0), nBeam + 2 + 1.4, std::max(zMin - 1.4, 0.0),
                 zBeam + 1 + 1.4, false, true, false);
  plot.SetCells(static_cast<int>(shown.size()), x.data(), half.data(), y.data(), half.data(), shown.data(), true,
                kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons(N)", "Protons(Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetUnit(" ");
  plot.AddChartMark(nBeam, zBeam, 0.25);
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  graph->SetNote("Coefficients for fragments with NONZERO primary production cross section", 0);
  graph->SetNote(ReactionText().c_str(), 1);
  graph->SetNote(Format("Total number of SR coefficients = %d;   Number with nonzero primary cross sections = %d",
                        store.Count(), static_cast<int>(shown.size()))
                     .c_str(),
                 2);
  graph->show();
  graph->move(graph->pos() - QPoint(30, 50));
  plot.ComputeColourScale();
  return graph;
}

}  // namespace zefa::ui
