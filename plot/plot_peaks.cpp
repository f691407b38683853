// The spot setters of peak and identification plots.
#include <algorithm>

#include "plot/my_plot.h"
#include "settings/plot_options.h"

namespace zefa {

namespace {

// The smallest value the plot options let a z scale show.
double PlotThreshold() { return gPlotOptions ? gPlotOptions->threshold : 1e-20; }

}  // namespace

void TMyPlot::SetPeaks(std::vector<PlotPeak> peaks, int mode) {
  if (Count() > 0) ClearContent();
  mode_ = mode;
  peaks_ = std::move(peaks);
  if (mode == kPlotSpots && peaks_.size() > 50) identification_ = false;
  peakValueIndex_ = 0;
  SetScaleFromShownValues();
  CreateColourScale();
}

// Both smallest values of the z scale from the smallest positive shown value.
void TMyPlot::SetScaleFromShownValues() {
  double vmin = 1e50;
  for (const PlotPeak& peak : peaks_) {
    if (peak.shown > 0) vmin = std::min(vmin, peak.shown);
  }
  if (vmin == 1e50) vmin = PlotThreshold();  // no positive value: the threshold itself
  zScale_.logMin = std::max(vmin * 0.90909, PlotThreshold());
  zScale_.linearMin = std::max(vmin, PlotThreshold());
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
