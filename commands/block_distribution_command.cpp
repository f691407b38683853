#include "commands/block_distribution_command.h"

#include <optional>
#include <vector>

#include "app/identification_plot_commands.h"
#include "app/plot_menu_ids.h"
#include "beamline/block.h"
#include "commands/charge_state_plot_setup.h"
#include "engine/block_distributions.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Families of the 1D-Plot menu with fixed Target and Stripper items.
constexpr int kTargetItemFamilies = 9;

// The kinds this command shows.
bool Offered(int kind) {
  return kind != kDebugKind && kind != kDebugFissionKind && kind != kDebugDeltaKind;
}

void FillPlot(TMyPlot& plot, const BlockPlotPanel& panel, const BlockDistributionPlot& result, int count) {
  const BlockPlotFrame& f = panel.frame;
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 0, panel.xLow, panel.xHigh, panel.yLow, panel.yHigh,
                 result.kind == kChargeStatesKind, true, false);
  if (!panel.title.empty()) plot.SetTitle(panel.title.c_str());
  std::vector<distribution*> curves(count, nullptr);
  for (int i = 0; i < count; ++i)
    if (panel.values[i] != kNotPlotted) curves[i] = panel.curves[i].get();
  const int column =
      panel.resultElement == kNoResultElement ? -1 : result.block->FirstResultColumn() + panel.resultElement;
  plot.SetFragmentCurves(count, curves.data(), gResults, column, panel.values.data(), kLegendAtCurves, false,
                         kDrawTwoPoint, false);
  plot.SetAxisTitles(panel.xTitle.c_str(), panel.yTitle.c_str());
  plot.SetXMarker(panel.markerHalf, panel.markerCentre);
  plot.SetVisible(panel.visible);
}

}  // namespace

TGraph* PlotBlockDistributions(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations) {
  const std::optional<BlockPlotRequest> request = DecodeBlockPlotId(id);
  if (!request || !Offered(request->kind)) return nullptr;
  std::optional<ChargeStatePlotSetup> chargeStates;
  if (request->kind == kChargeStatesKind) {
    chargeStates.emplace(*request->block, host);
    chargeStates->CalculateEntries(calculations);
  }
  const int registered = NucleiToPlot(host, calculations);
  if (registered < 0) return nullptr;
  const int count = PlottedEntryCount(registered);

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->SetTitle((request->block->GetLabel() + KindSpec(request->kind).windowSuffix).c_str());
  graph->StartProgress();
  SortResults(request->block, gOptions->PlotReactionFlag == 1);
  const BlockDistributionPlot result =
      ComputeBlockDistributions(*request, count, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(static_cast<int>(result.panels.size()), true);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  graph->SetYieldBlock(result.gate ? result.gate->GetLabel().c_str() : nullptr);
  for (int j = 0; j < graph->PlotCount(); ++j) FillPlot(graph->Plot(j), result.panels[j], result, count);
  if (request->kind == kChargeStatesKind) graph->show();
  else graph->showMaximized();
  return graph;
}

void RegisterBlockDistributionCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                       CalculationCommands& calculations) {
  auto plot = [parent, &host, &calculations](int id) { PlotBlockDistributions(id, parent, host, calculations); };
  for (int family = 0; family < kTargetItemFamilies; ++family) {
    if (!Offered(family)) continue;
    for (int item : {PlotMenuTargetId(family), PlotMenuStripperId(family)})
      target.OnCommand(item, [plot, item] { plot(item); });
  }
}

}  // namespace zefa
