// The area calculation of the main road: the default experiment of the start-up
// stages, tuned for 42S, then every nucleus within three units of Z and N of it
// through the rate driver, the registry emptied before each round.

#include <benchmark/benchmark.h>

#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr int kWindow = 3;

void BM_AreaAroundSettingFragment(benchmark::State& state) {
  DefaultExperiment experiment(kWindow);
  TuneDipolesForSettingNucleus();
  for (auto _ : state) {
    ClearResults();
    for (int Z = DefaultExperiment::kSettingZ - kWindow; Z <= DefaultExperiment::kSettingZ + kWindow; ++Z)
      for (int N = DefaultExperiment::kSettingN - kWindow; N <= DefaultExperiment::kSettingN + kWindow; ++N) {
        gSelectedNucleus->SetZNQ(Z, N, Z);
        CalculateNucleusRate(1);
      }
    benchmark::DoNotOptimize(gLastResultIndex);
  }
}
BENCHMARK(BM_AreaAroundSettingFragment)->Unit(benchmark::kMillisecond);

}  // namespace
