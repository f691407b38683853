// The optimum-target scan of 42S in the default experiment, headless: 33
// target thicknesses, the separator retuned and the fragment transmitted at
// each, then the optimum recalculated.

#include <benchmark/benchmark.h>

#include "commands/optimum_target_scan.h"
#include "engine/tests/default_experiment.h"
#include "engine/spectrometer_tuning.h"
#include "settings/global_objects.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_OptimumTargetScanOfSettingFragment(benchmark::State& state) {
  DefaultExperiment experiment(1);
  TuneDipolesForSettingNucleus();
  OptimumTargetEngine engine;
  for (auto _ : state) {
    gSelectedNucleus->Assign(*gSettingNucleus);
    const OptimumTargetScan scan = ScanOptimumTarget({}, 32, engine, {});
    benchmark::DoNotOptimize(scan.optimum);
  }
}
BENCHMARK(BM_OptimumTargetScanOfSettingFragment)->Unit(benchmark::kMillisecond);

}  // namespace
