// The counting loop of a two-dimensional identification Monte Carlo run: a
// sampler of 50 spots draws (x, y), the pair is mapped to a cell of a
// 400 x 300 cell matrix and a cell whose class rises is painted into the
// backing image. Items per second = events per second.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "numerics/plot_cell_samplers.h"
#include "plot/mc_cell_raster.h"
#include "plot/mc_counting_run.h"

namespace {

using namespace zefa;

constexpr int kSpots = 50;
constexpr int kColumns = 400;
constexpr int kRows = 300;

distribution Profile(double mean, double sigma) {
  distribution profile(-20, 20, 200);
  profile.SetGaussianRange(-20, 20, mean, sigma);
  return profile;
}

void BM_IdentificationCounting(benchmark::State& state) {
  std::vector<double> rates(kSpots);
  for (int i = 0; i < kSpots; ++i) rates[i] = 1 + i % 7;
  MonteCarloPlot sampler(kSpots, true, {rates.data(), rates.data(), rates.data()});
  distribution2 axis(-20, 20, 200);
  axis.SetValuesToX();
  for (int i = 0; i < kSpots; ++i) {
    double xMedian = 0, yMedian = 0;
    sampler.SetCell(i, Profile(-15 + 0.6 * i, 0.5), Profile(-10 + 0.4 * i, 0.7), axis, axis, 0.1, 0.1, 0.05, 0.05,
                    xMedian, yMedian);
  }
  SamplerEventSource source(sampler);
  McCellMatrix matrix;
  matrix.Reset(kColumns, kRows);
  McCellRaster raster;
  raster.Reset(kColumns, kRows, 2);
  McCounters counters;
  const double x0 = sampler.XLow(), xScale = kColumns / (sampler.XHigh() - x0);
  const double y0 = sampler.YLow(), yScale = kRows / (sampler.YHigh() - y0);
  McCountingRun run(
      20, source, matrix, counters,
      [&](double x, double y) {
        const int column = static_cast<int>((x - x0) * xScale), row = static_cast<int>((y - y0) * yScale);
        return column < 0 || column >= kColumns || row < 0 || row >= kRows ? -1 : row * kColumns + column;
      },
      [&](int index, int k) { raster.PaintCell(index, k); });
  constexpr int kSlice = 10000;
  for (auto _ : state) run.RunSlice(kSlice);
  state.SetItemsProcessed(state.iterations() * kSlice);
}
BENCHMARK(BM_IdentificationCounting)->Unit(benchmark::kMillisecond);

}  // namespace
