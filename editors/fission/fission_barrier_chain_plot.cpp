/*
 * Turns the answers of the plot-type dialog into one plot of fission barriers along chains of
 * nuclei. PlotFissionBarrierChains runs the dialog, RequestOf packs its choices together with the
 * barrier factor of the program options, ComputeBarrierChains does the work while the new window
 * shows progress, and DrawChart or DrawCurves fills the plot. The notes are built from the same
 * request and the current options.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "deexcitation/data_set_labels.h"
#include "editors/fission/fission_barrier_chains.h"
#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "plot/my_plot.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr double kValueMargin = 2;
// Indexed by the axis kind, for the chain quantity as well as for x, so the order must follow that
// enumeration.
constexpr std::array<const char*, kAxisKindCount> kChainAxisTitles = {"Protons (Z)", "Mass number (A)",
                                                                      "Neutrons (N)", "N-Z", "N-2Z"};

BarrierChainRequest RequestOf(const PlotTypeChoice& type, const PlotRangeChoice& range) {
  BarrierChainRequest r;
  r.chainKind = type.type;
  r.xKind = type.axis;
  r.chains = AxisRange{range.lower, range.upper, 0, range.parity};
  r.model = range.dataSet1;
  r.compare = range.dataSetMode == 1;
  r.model2 = range.dataSet2;
  r.decayFilter = range.decayFilter;
  r.factor = gOptions->FissionBarrierFactor;
  return r;
}

void DrawCurves(TMyPlot& plot, const BarrierChains& chains, bool compare) {
  ChainSpan ys = ChainValueSpan(chains.curves);
  // Without any value the span becomes 0 to 1, which gives an axis from 0 to 3, or from -2 to 3
  // for differences.
  if (ys.Empty()) ys = {0, 1};
  // Barriers are positive, so their axis stops at 0, while differences may go below it: a lowest
  // value of 1 gives 0 for barriers and -1 for differences.
  const double yLow = compare ? ys.lo - kValueMargin : std::max(ys.lo - kValueMargin, 0.0);
  SetChainCurves(plot, chains.curves, "MeV", yLow, ys.hi + kValueMargin);
}

void DrawChart(TMyPlot& plot, const BarrierChains& chains, const BarrierChainRequest& r) {
  SetChainCells(plot, chains.curves, r.chainKind, r.xKind, "MeV");
  plot.SetAxisTitles(kChainAxisTitles[r.chainKind], kChainAxisTitles[r.xKind]);
}

std::string ModelsNote(const BarrierChainRequest& r) {
  std::string note = r.compare ? "Difference between: <" : "<";
  note += gFissionBarrierModelLabels[std::clamp(r.model, 0, kFissionBarrierModelCount - 1)];
  if (r.compare) note += std::string(">  and  <") + gFissionBarrierModelLabels[std::clamp(r.model2, 0, 6)];
  return note + ">";
}

std::string ChainsNote(const BarrierChainRequest& r) {
  std::string note = ChainRangeNote(r.chainKind, r.chains);
  // Filter 0 keeps all nuclei and adds no text; above it the filter is the state plus one, hence
  // the minus one in the index.
  if (r.decayFilter > 0) note += std::string(";     decay mode: ") + gNuclideStateText[r.decayFilter - 1];
  return note;
}

std::string SettingsNote(const BarrierChainRequest& r, const BarrierChains& chains) {
  const bool all = r.model == kAllBarrierModels && !r.compare;
  // True when a model in lo..hi takes part, as the first model, as the second of a comparison, or
  // because all are drawn. Comparing models 1 and 4 therefore prints both the Barfac and the Mode
  // part.
  const auto involved = [&](int lo, int hi) {
    return all || (r.model >= lo && r.model <= hi) || (r.compare && r.model2 >= lo && r.model2 <= hi);
  };
  const ProgramOptions& o = *gOptions;
  std::string note;
  if (involved(0, 2))
    note += Format("Barfac=%.2f   Corrections [Odd-Even: \"%s\"  Shell: \"%s\"]  ", o.FissionBarrierFactor,
                   o.FissionBarrierOddEven == 1 ? "yes" : "no", o.FissionBarrierShell == 1 ? "yes" : "no");
  if (involved(3, kFissionBarrierModelCount - 1))
    note += Format("Mode=\"%s\"   ", std::array{"in", "out", "max"}[std::clamp(o.FissionBarrierInOutMax, 0, 2)]);
  if (chains.differences > 0)
    note += Format("sigma=%.3f   Npoints=%d", DifferenceSigma(chains.squareSum, chains.differences),
                   chains.differences);
  return note;
}

}  // namespace

TGraph* PlotFissionBarrierChains(QWidget* parent, const Celement* nucleus) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  TPlotCS2DB_Dlg choice(parent, kFissionBarrierDataBasePlot, type, range);
  if (nucleus != nullptr) {
    int value = 0, unused = 0;
    // Set before Execute so that the dialog opens on the chain through this nucleus; lower equal
    // to upper makes it a single chain. A type outside the axis kinds leaves the range at its
    // defaults.
    AxisValuesOfNucleus(nucleus->GetZ(), nucleus->GetN(), 0, type.type, false, value, unused);
    if (type.type >= 0 && type.type < kAxisKindCount) range.lower = range.upper = value;
  }
  if (choice.Execute() != kIdOk) return nullptr;
  const BarrierChainRequest request = RequestOf(type, range);
  const bool chart = gTwoDimensionalPlot != 0;
  auto* graph = new TGraph(parent, chart ? kPlotChart : kPlotGridCurves, 0);
  graph->SetTitle("Fission barriers");
  graph->StartProgress();
  // The window is created before the calculation because the callback reports its percentages
  // there.
  const BarrierChains chains = ComputeBarrierChains(request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (chart) {
    DrawChart(plot, chains, request);
  } else {
    DrawCurves(plot, chains, request.compare);
    plot.SetAxisTitles(kChainAxisTitles[request.xKind],
                       Format("%sFission barrier, MeV", request.compare ? "d_" : "").c_str());
  }
  // When all models are drawn, the curves carry the model names themselves, so note 0 is left out.
  if (request.model != kAllBarrierModels || request.compare) graph->SetNote(ModelsNote(request).c_str(), 0);
  graph->SetNote(ChainsNote(request).c_str(), 1);
  graph->SetNote(SettingsNote(request, chains).c_str(), 2);
  graph->show();
  return graph;
}

}  // namespace zefa::ui
