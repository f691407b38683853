// The fission-fragment model of 238U at 20 MeV excitation: the full
// computation with post-scission evaporation, and one fragment lookup.
#include <benchmark/benchmark.h>

#include "deexcitation/fission_fragment_yields.h"
#include "engine/tests/default_experiment.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_UraniumYieldsWithPostScission(benchmark::State& state) {
  DefaultExperiment experiment(0);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  for (auto _ : state) {
    // A new model is built in each iteration, so the time covers its construction and setup as
    // well as Compute, and no iteration can reuse the yields of the one before.
    FissionCS cs(*gProjectile, kCoulombFission, 20.0, 1000.0);
    cs.SetPostScissionEvaporation(true);
    benchmark::DoNotOptimize(cs.Compute(2, 200));
  }
}
BENCHMARK(BM_UraniumYieldsWithPostScission)->Unit(benchmark::kMillisecond);

void BM_FragmentCrossSectionOfAComputedModel(benchmark::State& state) {
  DefaultExperiment experiment(0);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  FissionCS cs(*gProjectile, kCoulombFission, 20.0, 1000.0);
  cs.SetPostScissionEvaporation(false);
  // Compute runs once, before the loop, so the timed part is the lookup alone.
  cs.Compute(2, 200);
  int z = 30;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cs.FragmentCrossSection(z, 80, false));
    // The first argument walks from 30 to 60 and wraps, giving 31 different lookups while the
    // second stays at 80.
    z = z == 60 ? 30 : z + 1;
  }
}
BENCHMARK(BM_FragmentCrossSectionOfAComputedModel);

}  // namespace
