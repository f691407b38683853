// The one-neutron separation energy as a chart over the whole installed
// mass table (about 3500 nuclei): computed from the database and painted
// offscreen into a 1200 x 900 image. Reads the installation data beside the
// benchmark executable.

#include <benchmark/benchmark.h>

#include "bench/chart_plot_bench_support.h"
#include "commands/nuclear_property_plot.h"
#include "commands/nuclear_property_window.h"
#include "foundation/nuclear_properties.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"

namespace {

using namespace zefa;

void BM_SeparationEnergyChart(benchmark::State& state) {
  const bench::InstalledChart chart(state);
  if (!chart.Loaded()) return;
  PropertyPlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 0;
  request.last = 180;
  request.chart = true;
  QImage image(1200, 900, QImage::Format_RGB32);
  std::size_t cells = 0;
  for (auto _ : state) {
    const PropertyPlotData data = BuildNuclearPropertyPlot(kSn, request);
    TMyPlot plot;
    plot.SetLayout(0, 1000, 900, 0, 2, data.x.low - 0.4, data.x.high + 0.4, data.y.low - 0.4, data.y.high + 0.4, false,
                   true, false);
    SetPropertyCells(plot, data.cells, kPlotChart);
    plot.SetChartAxes(kAxisN, kAxisZ);
    plot.BuildChartCells(kAxisN, kAxisZ);
    plot.ComputeColourScale();
    bench::PaintOffscreen(plot, image);
    cells = data.cells.size();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_SeparationEnergyChart)->Unit(benchmark::kMillisecond);

}  // namespace
