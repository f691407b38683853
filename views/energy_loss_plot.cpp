/*
 * Scales a loss distribution to a rate and opens a graph window with it as the single curve, axes
 * taken from its own range and notes on the fragment and settings. The caller's distribution
 * itself is changed by the normalisation.
 */
#include "views/energy_loss_plot.h"

#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {

TGraph* PlotEnergyLoss(distribution& loss, double rateIn, const std::string& blockLabel, const std::string& nucleus) {
  loss.NormalizeIntegral(rateIn);
  // Taken after the integral is normalised. The same factor enters the axis top and the curve's
  // weight, so the two must change together.
  const double scale = loss.NormalizeToMax(false);
  auto* graph = new TGraph(nullptr, 0, 0);
  graph->show();
  graph->SetTitle(Format("Energy Loss in %s", blockLabel.c_str()).c_str());
  graph->StartProgress();
  graph->update();
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  // Losses from 20 to 40 MeV give an axis from 18 to 44.
  plot.SetLayout(0, 1000, 900, 0, 0, 0.9 * loss.LowX(), 1.1 * loss.HighX(), 0, 1.3 * loss.MaxValue() * scale, false,
                 false, false);
  distribution* curves[] = {&loss};
  const char* names[] = {nucleus.c_str()};
  const double weights[] = {scale};
  plot.SetCurves(1, curves, names, weights, 0, true, 0, false);
  plot.SetAxisTitles("Energy Loss (MeV)", "Yields (pps/MeV)");
  graph->SetNote(Format("Setting fragment : %s", nucleus.c_str()).c_str(), 0);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 1);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 2);
  return graph;
}

}  // namespace zefa::ui
