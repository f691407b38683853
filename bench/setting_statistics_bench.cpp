// One refresh of the transmission statistics after a block change: the factors up
// to the block, the setting's rates and the rate sum over a registry of 3000 entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/setting_statistics.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr int kRegistrySize = 3000;

void BM_StatisticsRefreshOnBlockChange(benchmark::State& state) {
  DefaultExperiment experiment(1);
  TuneDipolesForSettingNucleus();
  ClearResults();
  // Takes the setting fragment and its eight neighbours in Z and N, with the charge equal to Z.
  // The nucleus is handed over through the global gSelectedNucleus, so it is set before each rate
  // call.
  for (int Z = DefaultExperiment::kSettingZ - 1; Z <= DefaultExperiment::kSettingZ + 1; ++Z)
    for (int N = DefaultExperiment::kSettingN - 1; N <= DefaultExperiment::kSettingN + 1; ++N) {
      gSelectedNucleus->SetZNQ(Z, N, Z);
      CalculateNucleusRate(1);
    }
  // gLastResultIndex is the index of the last entry, so the count is one more. The count is the
  // divisor in the filling loop below and must not be zero.
  const int calculated = gLastResultIndex + 1;
  if (calculated <= 0) {
    state.SkipWithError("no registry entry");
    return;
  }
  // Fills the registry with copies taken in turn: with 9 calculated entries, entry 9 copies entry
  // 0 and entry 10 copies entry 1. The index moves on only after its slot is filled.
  while (gLastResultIndex + 1 < kRegistrySize) {
    const int next = gLastResultIndex + 1;
    gResults[next] = std::make_unique<Ccalc>(*gResults[next % calculated]);
    gLastResultIndex = next;
  }
  std::vector<int> entries;
  for (int i = 0; i < calculated; ++i) entries.push_back(i);
  int blockCount = 0;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabledNotFit()) ++blockCount;
  int blockIndex = 0;
  for (auto _ : state) {
    // Advances before use, so with several blocks the first round takes block 1, and block 0 comes
    // after the last one.
    blockIndex = (blockIndex + 1) % blockCount;
    const BLOCK* block = StatisticsBlock(blockIndex);
    benchmark::DoNotOptimize(FactorsAfter(*gResults[0], blockIndex));
    benchmark::DoNotOptimize(RatesAt(block, 0));
    benchmark::DoNotOptimize(SumRatesAt(block, entries));
    benchmark::DoNotOptimize(RegistryRateAt(block));
  }
  ClearResults();
}
BENCHMARK(BM_StatisticsRefreshOnBlockChange)->Unit(benchmark::kMillisecond);

}  // namespace
