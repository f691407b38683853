/*
 * Keeps the plot choices in one global record; the two Fit methods only lower a value, so location
 * 5 becomes 2 with three locations and 0 with none.
 */
#include "tools/spectra/ray_tracing_plot_settings.h"

#include <algorithm>
#include <cmath>

namespace zefa {

MoterPlotSettings gMoterPlotSettings;

void MoterPlotSettings::SetSmoothing(double value) {
  // Not a number is caught first because std::clamp would pass it through.
  smoothing = std::isnan(value) ? 0 : std::clamp(value, 0.0, kMoterMaxSmoothing);
}

void MoterPlotSettings::FitLocations(int count) {
  const int last = std::max(count - 1, 0);
  xLocation = std::min(xLocation, last);
  yLocation = std::min(yLocation, last);
}

void MoterPlotSettings::FitRaySelection(int rays) { raySelection = std::min(raySelection, std::max(rays, 0)); }

}  // namespace zefa
