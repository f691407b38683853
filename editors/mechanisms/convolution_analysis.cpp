#include "editors/mechanisms/convolution_analysis.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/characteristic_plot_type_dialogs.h"
#include "plot/window/graph_window.h"
#include "reactions/convolution_characteristics.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/parallel_momentum.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr double kNoValue = -777;
constexpr int kKnownState = 0;  // FindChartAxisRange's test of the nuclide state
constexpr std::array<const char*, 3> kVariantNames = {"Qg", "dSurface", "E*_abrasion"};
// Units of the characteristics on the chart's cells.
constexpr std::array<const char*, kConvolutionCharacteristicCount> kCharacteristicUnits = {
    "", "", "MeV/c", "MeV/c", "MeV/c", "MeV/c", "MeV/c", "%", "MeV", "MeV/c"};

int Characteristic(int parameter) { return std::clamp(parameter, 0, kConvolutionCharacteristicCount - 1); }

int Variant() { return std::clamp(gOptions->ConvolutionMethod, 0, static_cast<int>(kVariantNames.size()) - 1); }

const char* FlagText(int flag) { return flag ? "Yes" : "No"; }

struct ChainRange {
  int chain = 0;
  int first = 0;
  int end = 0;  // one past the last
};

std::vector<ChainRange> KnownRanges(const ConvolutionAnalysisRequest& r) {
  std::vector<int> chains(std::max(AxisValueCount(r.chains), 0));
  chains.resize(ListAxisValues(r.chains, chains.data(), 1));
  std::vector<ChainRange> ranges;
  for (int chain : chains) {
    ChartAxes axes{r.chainKind, r.xKind, 0, 0};
    FindChartAxisRange(axes, chain, kKnownState, false);
    ranges.push_back({chain, axes.lowerBound, std::max(axes.upperBound, axes.lowerBound)});
  }
  return ranges;
}

double ValueAt(const ConvolutionAnalysisRequest& r, int chain, int x, double energy) {
  const int code = NucleusCodeFromAxes(r.chainKind, r.xKind, chain, x);
  if (code == kAbsent) return kNoValue;
  Celement nucleus;
  nucleus.SetFromZNCode(code);
  if (GetNuclideState(nucleus) <= 0) return kNoValue;
  ParallelMomentumDistribution(nucleus, energy, -1, 1.0);
  return ConvolutionCharacteristic(r.parameter, gMomentumDistributionResult, GammaFromEnergy(energy));
}

}  // namespace

double ConvolutionCharacteristic(int parameter, const MomentumDistributionResult& m, double gamma) {
  switch (parameter) {
    case 0: return m.meanVelocityRatio;
    case 1: return m.peakVelocityRatio;
    case 2: return m.fwhm;
    case 3: return m.sigma;
    case 4: return m.sigma / gamma;
    case 5: return m.leftSigma;
    case 6: return m.rightSigma;
    case 7: {
      const double sum = m.leftSigma + m.rightSigma;
      return sum > 0 ? 100 * (2 * m.leftSigma / sum - 1) : kNoValue;
    }
    case 8: return m.separationEnergy;
    case 9: return m.tailSlope;
    default: return kNoValue;
  }
}

std::vector<ChainCurve> ComputeConvolutionAnalysis(const ConvolutionAnalysisRequest& r,
                                                   const std::function<void(int)>& progress) {
  const std::vector<ChainRange> ranges = KnownRanges(r);
  int total = 0;
  for (const ChainRange& range : ranges) total += range.end - range.first;
  const double energy = gProjectile->GetEnergy();
  std::vector<ChainCurve> curves;
  int done = 0;
  for (const ChainRange& range : ranges) {
    ChainCurve& curve = curves.emplace_back();
    curve.name = Format("%s=%d", gChartAxisSymbols[r.chainKind], range.chain);
    for (int x = range.first; x < range.end; ++x) {
      if (progress) progress(100 * done++ / total);
      curve.points.push_back({range.chain, x, ValueAt(r, range.chain, x, energy)});
    }
  }
  return curves;
}

std::string ConvolutionAnalysisTitle(int parameter) {
  const int variant = Variant();
  const char* name = gConvolutionCharacteristicNames[Characteristic(parameter)];
  return Format("Convolution Model: #%d [%s];  Parameter: ", variant, kVariantNames[variant]) + "\"" + name + "\"";
}

std::array<std::string, 3> ConvolutionAnalysisNotes(const ConvolutionAnalysisRequest& r) {
  const ProgramOptions& o = *gOptions;
  const int variant = Variant();
  std::string reaction = gProjectile->GetText(10);
  if (gTargetBlock) reaction += Format(" + %s", gTargetBlock->Material().GetComponentText(0).c_str());
  return {reaction + " -> " + ChainRangeNote(r.chainKind, r.chains),
          Format("Sigma~0~$conv $ = %.1f;     Coef$ conv $=%.3f;    Shift$ conv $=%.3f",
                 gFragmentationSettings.convolutionSigma, o.ConvolutionCoef[variant], o.ConvolutionShift[variant]),
          Format("Convolution Model: #%d [%s];     ", variant, kVariantNames[variant]) +
              Format("Flag of Exceeding : %s", FlagText(gFragmentationSettings.velocityExceed)) +
              Format(";     A~ beam ~/2 symmetry : %s", FlagText(o.VelocitySymmetry))};
}

TGraph* ShowConvolutionAnalysis(QWidget* parent, const ConvolutionAnalysisRequest& r) {
  auto* graph = new TGraph(parent, r.chart ? kPlotChart : kPlotGridCurves, 0);
  const std::string title = ConvolutionAnalysisTitle(r.parameter);
  graph->SetTitle(title.c_str());
  graph->show();
  graph->StartProgress();
  const std::vector<ChainCurve> curves =
      ComputeConvolutionAnalysis(r, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const char* name = gConvolutionCharacteristicNames[Characteristic(r.parameter)];
  if (r.chart) {
    SetChainCells(plot, curves, r.chainKind, r.xKind, kCharacteristicUnits[Characteristic(r.parameter)]);
    plot.SetAxisTitles(gChartAxisTitles[r.chainKind], gChartAxisTitles[r.xKind]);
  } else {
    ChainSpan ys = ChainValueSpan(curves);
    if (ys.Empty()) ys = {0, 1};
    const double margin = std::max(0.05 * (ys.hi - ys.lo), 1e-3 * std::max(std::abs(ys.hi), 1.0));
    SetChainCurves(plot, curves, "MeV", ys.lo - margin, ys.hi + margin);
    plot.SetAxisTitles(gChartAxisTitles[r.xKind], name);
  }
  const std::array<std::string, 3> notes = ConvolutionAnalysisNotes(r);
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  return graph;
}

TGraph* PlotConvolutionAnalysis(QWidget* parent) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (TPlotCS_VelocityConvolution_Dlg(parent, type, range).Execute() != kIdOk) return nullptr;
  ConvolutionAnalysisRequest request;
  request.parameter = range.method;
  request.chainKind = type.type;
  request.xKind = type.axis;
  request.chains = AxisRange{range.lower, range.upper, 0, range.parity};
  request.chart = gTwoDimensionalPlot != 0;
  return ShowConvolutionAnalysis(nullptr, request);
}

}  // namespace zefa::ui
