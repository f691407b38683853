// Abrasion-ablation runs at 1 A GeV on beryllium with the program's options:
// 136Xe from the projectile down to Z 40 (default options), and 238U down to
// Z 70 with fission off and twice the default excitation per abraded nucleon,
// without and with the limiting temperature (argument 0, 1), compared with
// EPAX 3.1a (counters: the worst factor over the isotopes EPAX puts above
// 0.1 mb and the largest centroid offset of Z 70-90, mass units).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "deexcitation/tests/epax_comparison.h"
#include "engine/tests/default_experiment.h"
#include "foundation/projectile.h"
#include "settings/evaporation_settings.h"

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

void BM_UraniumOnBerylliumAgainstEpax31a(benchmark::State& state) {
  DefaultExperiment experiment(0);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gFireball->Update();
  const int16_t fission = gEvaporationChannels[kChannelFission];
  const double coefficient = gPrefragmentSettings.energyByAbradedMass[1];
  const int limit = gExcitationModelOptions.limitTemperature;
  gEvaporationChannels[kChannelFission] = 0;
  gPrefragmentSettings.energyByAbradedMass[1] = 2 * coefficient;
  gExcitationModelOptions.limitTemperature = static_cast<int>(state.range(0));
  double worst = 1, offset = 0;
  for (auto _ : state) {
    ManagementAbrationAblation run(false, *gProjectile, 0, kRunAbrasionAblation, false, 70, EvaporationFiles{}, 0, 0,
                                   kFusionCompoundCS, 0, nullptr, 0);
    for (const testing::ElementAgainstEpax& e : testing::CompareWithEpax31a(run, 238, 92, 9, 4, 70, 90, 0.1)) {
      worst = std::max(worst, e.worstFactor);
      offset = std::max(offset, std::fabs(e.centroid - e.epaxCentroid));
    }
  }
  gEvaporationChannels[kChannelFission] = fission;
  gPrefragmentSettings.energyByAbradedMass[1] = coefficient;
  gExcitationModelOptions.limitTemperature = limit;
  state.counters["worst_factor"] = worst;
  state.counters["centroid_offset"] = offset;
}
BENCHMARK(BM_UraniumOnBerylliumAgainstEpax31a)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
