// The charge-state search for the setting fragment 42S of the default
// experiment: every followed combination tuned for and transmitted.

#include <benchmark/benchmark.h>

#include "engine/charge_state_search.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_OptimizeChargeStatesOfSettingFragment(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const Creglage setting(*gSettingNucleus);
  for (auto _ : state) {
    Creglage nucleus(setting);
    benchmark::DoNotOptimize(OptimizeChargeStates(nucleus, false));
  }
}
BENCHMARK(BM_OptimizeChargeStatesOfSettingFragment)->Unit(benchmark::kMillisecond);

}  // namespace
