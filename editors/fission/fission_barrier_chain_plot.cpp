#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "deexcitation/data_set_labels.h"
#include "editors/fission/fission_barrier_chains.h"
#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/my_plot.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kMostChainCells = 10000;
constexpr double kCellMargin = 0.4;
constexpr double kValueMargin = 2;
constexpr std::array<const char*, kAxisKindCount> kChainAxisTitles = {"Protons (Z)", "Mass number (A)",
                                                                      "Neutrons (N)", "N-Z", "N-2Z"};

struct FissionBarrierChainValueSpan {
  double lo = 1e30, hi = -1e30;
  void Add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  bool Empty() const { return lo > hi; }
};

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
  FissionBarrierChainValueSpan xs, ys;
  for (const BarrierChainCurve& curve : chains.curves)
    for (const BarrierChainPoint& p : curve.points)
      if (p.value != -777) xs.Add(p.x), ys.Add(p.value);
  if (xs.Empty()) xs = {0, 1}, ys = {0, 1};
  std::vector<std::unique_ptr<distribution>> owned;
  std::vector<distribution*> curves;
  std::vector<const char*> names;
  for (const BarrierChainCurve& curve : chains.curves) {
    const int first = curve.points.empty() ? 0 : curve.points.front().x;
    const int intervals = std::max(static_cast<int>(curve.points.size()) - 1, 1);
    owned.push_back(std::make_unique<distribution>(first, first + intervals, intervals, "MeV", curve.name.c_str()));
    for (int k = 0; k <= intervals; ++k) owned.back()->PutValue(k, -777);
    for (std::size_t k = 0; k < curve.points.size(); ++k) owned.back()->PutValue(static_cast<int>(k), curve.points[k].value);
    curves.push_back(owned.back().get());
    names.push_back(curve.name.c_str());
  }
  const double yLow = compare ? ys.lo - kValueMargin : std::max(ys.lo - kValueMargin, 0.0);
  plot.SetLayout(0, 1000, 900, 0, 1, xs.lo - kCellMargin, xs.hi + kCellMargin, yLow, ys.hi + kValueMargin, false,
                 false, false);
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawSimpleLine, false);
}

void DrawChart(TMyPlot& plot, const BarrierChains& chains, const BarrierChainRequest& r) {
  std::vector<double> x, y, half, values;
  FissionBarrierChainValueSpan xs, ys;
  for (const BarrierChainCurve& curve : chains.curves)
    for (const BarrierChainPoint& p : curve.points) {
      if (p.value == -777 || static_cast<int>(values.size()) >= kMostChainCells) continue;
      x.push_back(p.chain), y.push_back(p.x), half.push_back(0.5), values.push_back(p.value);
      xs.Add(p.chain), ys.Add(p.x);
    }
  if (xs.Empty()) xs = {0, 1}, ys = {0, 1};
  plot.SetLayout(0, 1000, 900, 0, 2, xs.lo - kCellMargin, xs.hi + kCellMargin, ys.lo - kCellMargin,
                 ys.hi + kCellMargin, false, true, false);
  plot.SetCells(static_cast<int>(values.size()), x.data(), half.data(), y.data(), half.data(), values.data(), false,
                kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles(kChainAxisTitles[r.chainKind], kChainAxisTitles[r.xKind]);
  plot.SetChartAxes(r.chainKind, r.xKind);
  plot.SetUnit("MeV");
}

std::string ModelsNote(const BarrierChainRequest& r) {
  std::string note = r.compare ? "Difference between: <" : "<";
  note += gFissionBarrierModelLabels[std::clamp(r.model, 0, kFissionBarrierModelCount - 1)];
  if (r.compare) note += std::string(">  and  <") + gFissionBarrierModelLabels[std::clamp(r.model2, 0, 6)];
  return note + ">";
}

std::string ChainsNote(const BarrierChainRequest& r) {
  const char* symbol = gChartAxisSymbols[r.chainKind];
  std::string note = r.chains.first == r.chains.last ? Format("%s=%d", symbol, r.chains.first)
                                                     : Format("%s=%d-%d", symbol, r.chains.first, r.chains.last);
  if (r.chains.parity == 1) note += " odd";
  if (r.chains.parity == 2) note += " even";
  if (r.decayFilter > 0) note += std::string(";     decay mode: ") + gNuclideStateText[r.decayFilter - 1];
  return note;
}

std::string SettingsNote(const BarrierChainRequest& r, const BarrierChains& chains) {
  const bool all = r.model == kAllBarrierModels && !r.compare;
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
    AxisValuesOfNucleus(nucleus->GetZ(), nucleus->GetN(), 0, type.type, false, value, unused);
    if (type.type >= 0 && type.type < kAxisKindCount) range.lower = range.upper = value;
  }
  if (choice.Execute() != kIdOk) return nullptr;
  const BarrierChainRequest request = RequestOf(type, range);
  const bool chart = gTwoDimensionalPlot != 0;
  auto* graph = new TGraph(parent, chart ? kPlotChart : kPlotGridCurves, 0);
  graph->SetTitle("Fission barriers");
  graph->StartProgress();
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
  if (request.model != kAllBarrierModels || request.compare) graph->SetNote(ModelsNote(request).c_str(), 0);
  graph->SetNote(ChainsNote(request).c_str(), 1);
  graph->SetNote(SettingsNote(request, chains).c_str(), 2);
  graph->show();
  return graph;
}

}  // namespace zefa::ui
