// An abrasion-ablation run of 136Xe at 1 A GeV on beryllium, from the
// projectile down to Z 40, with the default options of the program.
#include <benchmark/benchmark.h>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/fireball.h"
#include "engine/tests/default_experiment.h"
#include "foundation/projectile.h"

namespace {

using namespace zefa;

void BM_XenonOnBerylliumDownToZ40(benchmark::State& state) {
  DefaultExperiment experiment(0);
  *gProjectile = Cproj(54, 82, 54, 1000.0, 1.0, kPnA);
  gFireball->Update();
  for (auto _ : state) {
    ManagementAbrationAblation run(false, *gProjectile, 0, kRunAbrasionAblation, false, 40, EvaporationFiles{}, 0, 0,
                                   kFusionCompoundCS, 0, nullptr, 0);
    benchmark::DoNotOptimize(run.totalRest);
  }
}
BENCHMARK(BM_XenonOnBerylliumDownToZ40)->Unit(benchmark::kMillisecond);

}  // namespace
