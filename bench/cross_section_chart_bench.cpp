// The fragmentation cross sections of a 238U beam on beryllium as a chart of
// Z 1..50 against N (every bound nucleus there: 1423 cells) by EPAX 2.15:
// computed along the chart lines and painted offscreen into a 1200 x 900 image.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "bench/chart_plot_bench_support.h"
#include "commands/cross_section_plot.h"
#include "commands/cross_section_plot_command.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "plot/chart_axes.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;

void BM_FragmentationCrossSectionChart(benchmark::State& state) {
  const bench::InstalledChart chart(state);
  if (!chart.Loaded()) return;
  ProgramOptions options;
  Cproj beam(92, 146, 92, 1000.0, 1.0, kPnA);
  gOptions = &options;
  gProjectile = &beam;
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gTargetBlock->Material() = Compound(4, 1000, kMicron);
  CrossSectionPlotRequest request;
  request.fixedKind = kAxisZ;
  request.axisKind = kAxisN;
  request.first = 1;
  request.last = 50;
  request.method = kEpax215;
  request.chart = true;
  const CrossSectionModel model = [](const Celement& nucleus, int method) {
    return EPAX().CrossSectionOf(nucleus, method, true);
  };
  QImage image(1200, 900, QImage::Format_RGB32);
  std::size_t cells = 0;
  for (auto _ : state) {
    CrossSectionPlotData data = BuildCrossSectionPlot(request, model, nullptr);
    TMyPlot plot;
    SetCrossSectionPlot(plot, data, request, beam.GetZ(), beam.GetN());
    bench::PaintOffscreen(plot, image);
    cells = data.cells.size();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = static_cast<double>(cells);
  delete gTargetBlock;
  gTargetBlock = nullptr;
  gProjectile = nullptr;
  gOptions = nullptr;
}
BENCHMARK(BM_FragmentationCrossSectionChart)->Unit(benchmark::kMillisecond);

}  // namespace
