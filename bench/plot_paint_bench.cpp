// Painting plots offscreen into a 1200 x 900 image: a curve plot of 10
// spline-drawn curves of 1000 points, and a chart plot of 100 x 100 cells
// with nucleus labels and values.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "plot/chart_axes.h"
#include "platform/ui/painter_dc.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"

namespace {

using namespace zefa;

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

// The fill, the painter and the mapping are made anew in each round and are timed with the
// painting. The painter ends with the loop body, so the next fill meets an image that is not being
// painted.
void PaintRepeatedly(benchmark::State& state, TMyPlot& plot) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    ui::PainterDC dc(painter);
    MapLayoutSpace(dc, {0, 0, kWidth, kHeight});
    plot.Paint(dc, 35, 2, false, false);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_PaintCurvePlot(benchmark::State& state) {
  constexpr int kCurves = 10;
  constexpr int kPoints = 1000;
  std::vector<distribution> curves;
  for (int c = 0; c < kCurves; ++c) {
    // The third argument is the last index filled, 999, not the number of points.
    distribution d(0, 100, kPoints - 1);
    for (int i = 0; i < kPoints; ++i) {
      // Curve c peaks near 10 + 8c, from 10 for the first to 82 for the last, with a height
      // falling from about 100 to 10. The ripple of 0.5 on an offset of 1 keeps every value above
      // zero.
      const double x = d.GetX(i) - 10 - 8 * c;
      d.PutValue(i, 100.0 / (1 + c) * std::exp(-x * x / 100) + 0.5 * std::sin(i * 0.3) + 1);
    }
    curves.push_back(d);
  }
  // The addresses are taken once all curves are stored, because a growing vector may move its
  // elements and leave earlier pointers dangling.
  std::vector<distribution*> pointers;
  for (distribution& d : curves) pointers.push_back(&d);
  const std::vector<double> weights(kCurves, 1.0);
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 0, 0, 100, 0, 100, false, true, false);
  plot.SetCurves(kCurves, pointers.data(), nullptr, weights.data(), kLegendBox, true, kDrawSpline, false);
  plot.SetAxisTitles("Energy (MeV/u)", "Yield (pps)");
  PaintRepeatedly(state, plot);
}
BENCHMARK(BM_PaintCurvePlot)->Unit(benchmark::kMillisecond);

// show: the identification settings' show mode of labels and values (1 only
// where the text fits the cell, 0 always).
void BM_PaintChartPlot(benchmark::State& state) {
  const int show = static_cast<int>(state.range(0));
  constexpr int kSide = 100;
  std::vector<double> x, y, half, values;
  for (int z = 0; z < kSide; ++z) {
    for (int n = 0; n < kSide; ++n) {
      x.push_back(20 + n);
      y.push_back(10 + z);
      half.push_back(0.5);
      // The remainder runs from 0 to 28, so the values span 1 to 1e6. For z = 1 and n = 2 it is
      // 13, which gives 10^(78/28), about 611.
      values.push_back(std::pow(10.0, 6.0 * ((z * 7 + n * 3) % 29) / 28));
    }
  }
  TMyPlot plot;
  // Cells are centred on whole numbers with a half width of 0.5, so limits of 19.5 to 119.5 and
  // 9.5 to 109.5 show the outermost cells whole.
  plot.SetLayout(0, 1000, 900, 0, 2, 19.5, 19.5 + kSide, 9.5, 9.5 + kSide, false, false, false);
  plot.SetCells(kSide * kSide, x.data(), half.data(), y.data(), half.data(), values.data(), true, kPlotChart, nullptr,
                nullptr);
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetAxisTitles("N", "Z");
  plot.SetThresholdBitmaps(13398, 13399);
  plot.IdentSettings().labels.show = show;
  plot.IdentSettings().values.show = show;
  PaintRepeatedly(state, plot);
}
BENCHMARK(BM_PaintChartPlot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
