// TMyPlot::LoadSpectrum2D and LoadEventSpectrum: measured spectra as plot content.
#include <algorithm>

#include "numerics/distribution2.h"
#include "plot/my_plot.h"

namespace zefa {

// The cell count is checked before anything is touched, so a refused load leaves the old content
// in place. Negative columns or rows count as 0, which makes the product 0 and the load fail.
// Counts beyond columns times rows are ignored.
bool TMyPlot::LoadSpectrum2D(const Spectrum2DData& spectrum) {
  const std::size_t cells = static_cast<std::size_t>(std::max(spectrum.columns, 0)) * std::max(spectrum.rows, 0);
  if (cells == 0 || spectrum.counts.size() < cells) return false;
  if (Count() > 0) ClearContent();
  mode_ = kPlotSpectrum2D;
  grid2D_ = GridOf(spectrum);
  counts2D_.assign(spectrum.counts.begin(), spectrum.counts.begin() + static_cast<std::ptrdiff_t>(cells));
  const double xb = grid2D_.xBin, yb = grid2D_.yBin;
  // Each range runs half a bin plus 1 beyond the outer channel centres: xMin 0 with bin 1 starts
  // the axis at -1.5.
  SetLayout(0, 1000, 900, 0, 2, spectrum.xMin - xb / 2 - 1, spectrum.xMax + xb / 2 + 1, spectrum.yMin - yb / 2 - 1,
            spectrum.yMax + yb / 2 + 1, false, true, false);
  zScale_.linearMin = 1;
  zScale_.logMin = 1;
  CreateColourScale();
  return true;
}

bool TMyPlot::LoadEventSpectrum(const EventSpectrumData& spectrum) {
  const int channels = static_cast<int>(spectrum.values.size());
  if (channels < 2) return false;
  distribution2 curve(spectrum.xMin, spectrum.xMax, channels - 1, "bi", "event");
  for (int i = 0; i < channels; ++i) curve.PutValue(i, spectrum.values[i]);
  distribution2* curves[] = {&curve};
  const char* names[] = {" "};
  const double weights[] = {1};
  SetCurvesFromDistributions(1, curves, names, weights, kLegendNone, true, kDrawHorizontalHistogram, false);
  // Set after the curve setter, which puts its own mode 2 in place.
  mode_ = kPlotEventSpectrum;
  const auto [low, high] = std::minmax_element(spectrum.values.begin(), spectrum.values.end());
  // The limits are channel centres: 0 to 1023 in 1024 channels gives a bin of 1 and an axis from
  // -0.5 to 1023.5.
  const double bin = (spectrum.xMax - spectrum.xMin + 1) / channels;
  SetLayout(0, 1000, 1000, 0, 0, spectrum.xMin - bin / 2, spectrum.xMax + bin / 2, std::max(0.99 * *low, 0.1),
            1.1 * *high, false, true, false);
  return true;
}

}  // namespace zefa
