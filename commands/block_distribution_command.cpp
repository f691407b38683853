/*
 * Turns a 1D-Plot menu id into a window of distributions at one block. The id is decoded into a
 * request, the nuclei to plot are settled, the registry is sorted, and the computed panels are
 * copied into the plots of a new graph window. Curves and registry entries are matched by index
 * throughout, so the order of the registry must not change between the computation and the
 * drawing. Debug requests pass through a dialog first and can open a second window.
 */
#include "commands/block_distribution_command.h"

#include <optional>
#include <vector>

#include "app/identification_plot_commands.h"
#include "app/plot_menu_ids.h"
#include "beamline/block.h"
#include "commands/charge_state_plot_setup.h"
#include "commands/plot_request_dialogs.h"
#include "engine/block_debug_views.h"
#include "engine/block_distributions.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "foundation/scoped_value.h"
#include "numerics/phase_space_set.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Families of the 1D-Plot menu with fixed Target and Stripper items; the
// debug family has a fixed Stripper item only.
constexpr int kTargetItemFamilies = 9;
// The debug dialog's "Fission" mode.
constexpr int kFissionAbscissaIndex = 6;

// Copies one computed panel into a plot. The panel's curves and values need at least `count`
// elements, in registry order.
void FillPlot(TMyPlot& plot, const BlockPlotPanel& panel, const BlockDistributionPlot& result, int count) {
  const BlockPlotFrame& f = panel.frame;
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 0, panel.xLow, panel.xHigh, panel.yLow, panel.yHigh,
                 result.kind == kChargeStatesKind, true, false);
  if (!panel.title.empty()) plot.SetTitle(panel.title.c_str());
  // Entries without a curve keep a null pointer instead of being left out, so slot i still belongs
  // to gResults[i]. The pointers are borrowed from the panel.
  std::vector<distribution*> curves(count, nullptr);
  for (int i = 0; i < count; ++i)
    if (panel.values[i] != kNotPlotted) curves[i] = panel.curves[i].get();
  // The panel names its quantity relative to the block; adding the block's first column gives the
  // column in the registry entry. With a first column of 12, element 3 is column 15, and -1 means
  // there is no such quantity.
  const int column =
      panel.resultElement == kNoResultElement ? -1 : result.block->FirstResultColumn() + panel.resultElement;
  const bool debug = IsDebugPlotKind(result.kind);
  // Each nucleus in a colour of its own, the same in every panel.
  plot.SetFragmentCurves(count, curves.data(), gResults, column, panel.values.data(), kLegendAtCurves, true,
                         debug ? kDrawSimpleLine : kDrawTwoPoint, debug);
  plot.SetAxisTitles(panel.xTitle.c_str(), panel.yTitle.c_str());
  if (!debug) plot.SetXMarker(panel.markerHalf, panel.markerCentre);
  plot.SetVisible(panel.visible);
}

// One plot window of the request for the first `count` entries.
TGraph* ShowBlockPlot(const BlockPlotRequest& request, int count, QWidget* parent, const DebugPlotChoice& debug) {
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->SetTitle(BlockPlotTitle(request, debug).c_str());
  graph->StartProgress();
  // Sorting comes before the computation because `count` selects entries from the front of the
  // registry, and FillPlot later pairs the curves with the same positions.
  SortResults(request.block, gOptions->PlotReactionFlag == 1);
  const BlockDistributionPlot result =
      ComputeBlockDistributions(request, count, [graph](int percent) { graph->SetProgress(percent); }, debug);
  graph->StopProgress();
  // The plots are made only now, since their number follows from the computed panels.
  graph->CreatePlots(static_cast<int>(result.panels.size()), true);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  if (!result.note.empty()) graph->SetNote(result.note.c_str(), 2);
  graph->SetYieldBlock(result.gate ? result.gate->GetLabel().c_str() : nullptr);
  for (int j = 0; j < graph->PlotCount(); ++j) FillPlot(graph->Plot(j), result.panels[j], result, count);
  if (request.kind == kChargeStatesKind || request.kind == kDebugDeltaKind) graph->show();
  else graph->showMaximized();
  return graph;
}

// The debug views after the debug dialog: kind 9 (10 in "Fission" mode), then
// kind 18 when the dialog asks for the spread plots. Summed charge states and
// reactions are shown separately meanwhile.
TGraph* ShowDebugPlots(BlockPlotRequest request, int count, QWidget* parent) {
  int index = 0, d4Class = 0;
  if (ui::TDebugPlotDlg(parent, index, d4Class).Execute() != kIdOk) return nullptr;
  const bool fission = index == kFissionAbscissaIndex;
  // The dialog counts its abscissas from 0 and the coordinates start one higher, so index 2 gives
  // coordinate 3. The fission mode has no coordinate of its own and takes the energy.
  const DebugPlotChoice choice{fission ? static_cast<int>(kEnergyCoordinate) : index + 1, d4Class == 1};
  if (fission) request.kind = kDebugFissionKind;
  // Mode 2 becomes 1 and other modes pass unchanged. The two scoped values below last to the end
  // of the function, so both windows are computed with them and the options then get their former
  // values back.
  const auto separate = [](int mode) { return mode == 2 ? 1 : mode; };
  const ScopedValue<int> chargeStates(gOptions->PlotChargeStates, separate(gOptions->PlotChargeStates));
  const ScopedValue<int> reactions(gOptions->PlotReaction, separate(gOptions->PlotReaction));
  TGraph* graph = ShowBlockPlot(request, count, parent, choice);
  if (!fission && ui::gDebugPlotGenerateWidths) {
    // The request is a copy, so its kind can be changed for the second window. The caller still
    // gets the first window.
    request.kind = kDebugDeltaKind;
    ShowBlockPlot(request, count, parent, choice);
  }
  return graph;
}

}  // namespace

TGraph* PlotBlockDistributions(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations) {
  const std::optional<BlockPlotRequest> request = DecodeBlockPlotId(id);
  if (!request) return nullptr;
  // Declared outside the condition so that the setup lives until the function returns, through the
  // computation of the window, and not just through CalculateEntries.
  std::optional<ChargeStatePlotSetup> chargeStates;
  if (request->kind == kChargeStatesKind) {
    chargeStates.emplace(*request->block, host);
    chargeStates->CalculateEntries(calculations);
  }
  const int registered = NucleiToPlot(host, calculations);
  // A negative number ends the command without a window; zero is not stopped here.
  if (registered < 0) return nullptr;
  const int count = PlottedEntryCount(registered);
  if (request->kind == kDebugKind) return ShowDebugPlots(*request, count, parent);
  return ShowBlockPlot(*request, count, parent, {});
}

void RegisterBlockDistributionCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                       CalculationCommands& calculations) {
  // The host and the calculations are captured by reference and must outlive the bound commands.
  // Each handler below holds its own copy of this lambda and its item id.
  auto plot = [parent, &host, &calculations](int id) { PlotBlockDistributions(id, parent, host, calculations); };
  // Binds two items for each of the families 0 to 8. The debug family is bound apart, after the
  // loop, because it has no Target item.
  for (int family = 0; family < kTargetItemFamilies; ++family)
    for (int item : {PlotMenuTargetId(family), PlotMenuStripperId(family)})
      target.OnCommand(item, [plot, item] { plot(item); });
  const int debugItem = PlotMenuStripperId(kDebugKind);
  target.OnCommand(debugItem, [plot, debugItem] { plot(debugItem); });
}

}  // namespace zefa
