// Cost of one stopping-power evaluation, as the range-table build calls it (267 intervals of
// 11 points per table).

#include <benchmark/benchmark.h>

#include "platform/energyloss/helium_based_stopping.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/straggling_rates.h"

namespace {

// Energies spread over the grid of the range tables, 1 keV/u to 50 GeV/u.
double EnergyAt(int i) {
  static constexpr double kEnergies[] = {0.001, 0.01, 0.1, 1.0, 5.0, 20.0, 60.0, 200.0, 1000.0, 5e4};
  return kEnergies[i % 10];
}

void BM_DedxPerCall(benchmark::State& state) {
  const int ls = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        zefa::dedx(92, 82, 238.0, 207.2, nullptr, 0.0, 1.0, EnergyAt(i++), false, ls));
  }
}
BENCHMARK(BM_DedxPerCall)->Arg(0)->Arg(1);

void BM_HubertStoppingPerCall(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zefa::HubertStopping(18, 40.0, 13, 26.98, EnergyAt(i++), false));
  }
}
BENCHMARK(BM_HubertStoppingPerCall);

void BM_EnlostPerCall(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zefa::enlost(92, 238.0, 82, 207.2, EnergyAt(i++)));
  }
}
BENCHMARK(BM_EnlostPerCall);

}  // namespace
