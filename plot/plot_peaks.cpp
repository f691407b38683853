// The spot setters of peak and identification plots.
#include <algorithm>

#include "foundation/calculated_fragment.h"
#include "engine/result_filters.h"
#include "plot/my_plot.h"
#include "plot/fragment_texts.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The smallest value the plot options let a z scale show.
double PlotThreshold() { return gPlotOptions ? gPlotOptions->threshold : 1e-20; }

}  // namespace

void TMyPlot::SetPeaksFromFragments(int count, const double* xMeans, const double* xSigmas, const double* yMeans,
                                    const double* ySigmas, std::span<const std::unique_ptr<Ccalc>> fragments) {
  std::vector<PlotPeak> peaks;
  const bool mainOnly = gOptions->PlotReaction == 0;
  const int textMode = gOptions->ChargeStateMode * 2;
  for (int j = 0; j < count && !fragments.empty(); ++j) {
    const std::unique_ptr<Ccalc>& fragment = fragments[j % fragments.size()];
    if (!fragment || !MatchesResultFilter(*fragment, defaultChargeStatesOnly_, mainOnly, true)) continue;
    PlotPeak& peak = peaks.emplace_back();
    peak.xMean = xMeans[j];
    peak.xSigma = xSigmas[j];
    peak.yMean = yMeans[j];
    peak.ySigma = ySigmas[j];
    peak.nucleus = std::make_shared<Ccalc>(*fragment);
    peak.shown = peak.values[0] = fragment->GetResultCount() > 0 ? fragment->GetResult(0) : 0;
    peak.label = FragmentSpotLabel(*fragment);
    peak.name = fragment->GetText(textMode);
  }
  SetPeaks(std::move(peaks), kPlotSpots);
}

void TMyPlot::SetPeaks(std::vector<PlotPeak> peaks, int mode) {
  if (Count() > 0) ClearContent();
  mode_ = mode;
  peaks_ = std::move(peaks);
  if (mode == kPlotSpots && peaks_.size() > 50) identification_ = false;
  peakValueIndex_ = 0;
  SetScaleFromShownValues();
  CreateColourScale();
}

// Both smallest values of the z scale from the smallest positive shown value,
// and the decades per level that let the 17 levels reach the largest one.
void TMyPlot::SetScaleFromShownValues() {
  double vmin = 1e50;
  double vmax = 0;
  for (const PlotPeak& peak : peaks_) {
    if (peak.shown > 0) vmin = std::min(vmin, peak.shown);
    vmax = std::max(vmax, peak.shown);
  }
  if (vmin == 1e50) vmin = PlotThreshold();  // no positive value: the threshold itself
  zScale_.logMin = std::max(vmin * 0.90909, PlotThreshold());
  zScale_.linearMin = std::max(vmin, PlotThreshold());
  zScale_.decadesPerLevel = DecadesPerLevel(vmin, std::max(vmax, vmin));
}

void TMyPlot::SelectPeakValue(int index) {
  if (index < 0 || index > 2) return;
  peakValueIndex_ = index;
  for (PlotPeak& peak : peaks_) peak.shown = peak.values[index];
  SetScaleFromShownValues();
  if (mcRunState_ == 1) {
    axesChanged_ = true;
  } else {
    ComputeColourScale();
  }
}

}  // namespace zefa
