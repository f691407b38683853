/*
 * Plots how deep the calculated nuclei stop in one matter block. The command asks for the block,
 * makes sure it holds matter, gets the nuclei to plot, and only then opens the window, which shows
 * the progress while the distributions are computed. The curves, their weights and the axis limits
 * come from that one result. When nothing stops in the block the window still opens, empty, and a
 * message gives the reason.
 */
#include "commands/range_distribution_command.h"

#include <algorithm>
#include <vector>

#include "app/identification_plot_commands.h"
#include "beamline/matter_blocks.h"
#include "commands/plot_request_dialogs.h"
#include "engine/block_distributions.h"
#include "engine/implantation_distribution.h"
#include "engine/range_distributions.h"
#include "engine/result_ordering.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kCmRangeDistributions = 18888;
constexpr const char* kCaption = "Range distributions";

void FillRangePlot(TMyPlot& plot, const RangeDistributionPlot& result) {
  const bool drawn = result.largestWeight > 0;
  // The yield axis runs from a thousandth of the smallest weight up to the largest: weights from 2
  // to 50 give 0.002..50. With nothing to draw the largest weight is no usable upper limit, so
  // 0.001..1 is taken instead. The depth axis ends just inside the block, at 499.95 for a depth of
  // 500.
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, 0.9999 * result.depth, drawn ? 0.001 * result.smallestWeight : 0.001,
                 drawn ? result.largestWeight : 1.0, true, true, false);
  std::vector<distribution*> curves;
  std::vector<const char*> names;
  std::vector<double> weights;
  for (const RangeDistributionCurve& c : result.curves) {
    // The pointers lead into `result`, which must stay alive and unchanged through SetCurves; the
    // three arrays run in step, one entry per curve.
    curves.push_back(c.curve.get());
    names.push_back(c.legend.c_str());
    weights.push_back(c.weight);
  }
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendAtCurves, true,
                 kDrawTwoPoint, false);
  plot.SetAxisTitles(Format("Depth (%s)", result.unitName.c_str()).c_str(),
                     Format("Yield (pps/%s)", result.unitName.c_str()).c_str());
}

}  // namespace

TGraph* CmRangeDistributions(QWidget* parent, CalculationHost& host, CalculationCommands& calculations) {
  BLOCK* chosen = nullptr;
  // The dialog falls back on the target block when its list is empty, so the block is tested again
  // here; the static_cast below relies on IsMatter.
  if (ui::TInputNumberDlg(parent, chosen).Execute() != kIdOk || !chosen || !chosen->IsMatter()) return nullptr;
  auto& block = static_cast<BLOCK_Compound&>(*chosen);
  if (!HoldsMatter(block)) {
    User().MessageBox(Format("\"%s\" holds no matter (its thickness is 0): no ion can stop in it.\n"
                             "Give it a material and a thickness, or choose a block that has them.",
                             block.GetLabel().c_str()),
                      kCaption, mb::kOk | mb::kIconInformation);
    return nullptr;
  }
  const int registered = NucleiToPlot(host, calculations);
  if (registered < 1) return nullptr;
  const int count = PlottedEntryCount(registered);

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->SetTitle(Format("Range distribution in %s", block.GetLabel().c_str()).c_str());
  graph->StartProgress();
  // The results are put in order for this block before the distributions are computed, as the
  // computation is given only a count of entries.
  SortResults(&block, gOptions->PlotReactionFlag == 1);
  const RangeDistributionPlot result = ComputeRangeDistributions(block, count, gRangeStragglingMethod,
                                                                 [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, true);
  FillRangePlot(graph->Plot(0), result);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  // The text passes through Format, so each doubled percent sign comes out as a single one.
  graph->SetNote(Format("Material: %s    Strag.Method: %d   (%% stopped in detector [100%% incomed into it])",
                        block.Material().GetText(3).c_str(), gRangeStragglingMethod)
                     .c_str(),
                 2);
  graph->showMaximized();
  // Written as a negation so that a NaN weight is reported as well, in line with the `drawn` test
  // of FillRangePlot.
  if (!(result.largestWeight > 0))
    User().MessageBox(Format("No plotted nucleus stops in \"%s\" (%s): they pass through it or do not reach it.",
                             block.GetLabel().c_str(), block.Material().GetText(3).c_str()),
                      kCaption, mb::kOk | mb::kIconInformation);
  return graph;
}

void BindRangeDistributionCommand(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                  CalculationCommands& calculations) {
  // `host` and `calculations` are captured by reference and must outlive the command target's
  // binding.
  target.OnCommand(kCmRangeDistributions,
                   [parent, &host, &calculations] { CmRangeDistributions(parent, host, calculations); });
}

}  // namespace zefa
