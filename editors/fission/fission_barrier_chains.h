#pragma once
// The fission barrier (L = 0) along chains of nuclei of the chart: for each
// value of the chain quantity, the barrier of one model, or the difference of
// two, over the other quantity wherever nuclei are known; or every model
// along the first chain. Button "Fission Barrier Plot : f (A,Z,N)" of the
// fission barrier dialog draws them as curves or as a chart.

#include <functional>
#include <string>
#include <vector>

#include "plot/chart_axes.h"
#include "plot/chart_chains.h"

namespace zefa {
class Celement;
class TGraph;
}  // namespace zefa

class QWidget;

namespace zefa::ui {

// model: the entry of the first data-set list; this one draws every model.
inline constexpr int kAllBarrierModels = 7;

struct BarrierChainRequest {
  int chainKind = kAxisZ;  // ChartAxisKind of the chain quantity
  int xKind = kAxisN;
  AxisRange chains;  // the chain values with their parity filter
  int model = 0;
  bool compare = false;  // model minus model2
  int model2 = 0;
  int decayFilter = 0;  // 0 every nucleus, else the nuclide state + 1 kept
  double factor = 1;    // of the liquid-drop barriers
};

// Barriers in MeV; -777 without a barrier.
struct BarrierChains {
  std::vector<ChainCurve> curves;
  double squareSum = 0;  // of the differences
  int differences = 0;
};

// progress, when given, hears the share of chains done (percent).
BarrierChains ComputeBarrierChains(const BarrierChainRequest& request,
                                   const std::function<void(int)>& progress = {});
// sqrt(sum / (n - 1)) for n >= 2, sqrt(sum) for n = 1, 0 without differences.
double DifferenceSigma(double squareSum, int count);
// "<number> - <name>" of a model, with " - \"in\"", "out" or "max" for the
// tables 3 and 4 by the barrier option.
std::string BarrierModelShortName(int model);

// Asks the chain choice (the data-base plot-type dialog in its barrier mode)
// and draws it; null after Cancel. With a nucleus the dialog offers the chain
// through it.
TGraph* PlotFissionBarrierChains(QWidget* parent, const Celement* nucleus = nullptr);

}  // namespace zefa::ui
