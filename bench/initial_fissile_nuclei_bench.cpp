// The initial-fissile-nuclei search of 238U at 1000 MeV/u on lead for the final
// fragment 132Sn with the default settings (Coulomb fission on, one point,
// median statistics): stage I down to Z_stop, then stage II over every used
// fissile nucleus. Counters: the nuclei of the region and those used, the
// gated cross section (mb), the mean fissile Z and the mean number of neutrons
// evaporated to reach the final fragment.
#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "engine/tests/default_experiment.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_InitialFissileNucleiUraniumOnLead(benchmark::State& state) {
  DefaultExperiment experiment(0);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 1000, kMgPerCm2);
  gFireball->Update();
  gIfnSettings = IfnSettings{};
  gIfnSettings.generalLog = false;
  gIfnSettings.statistics = kIfnMean;
  InitialFissileNucleiSearch search(Celement(50, 82));
  for (auto _ : state) {
    search.Reset();
    search.ApplyCoefficients();
    search.RunStageOne(false);
    search.RunStageTwo();
  }
  state.counters["region"] = search.InRegion();
  state.counters["used"] = search.Used();
  state.counters["gated_mb"] = search.GatedCrossSection();
  state.counters["fissile_Z"] = search.ZStatistic().centre;
  state.counters["neutrons"] = search.Statistic(kIfnNeutrons).centre;
}
BENCHMARK(BM_InitialFissileNucleiUraniumOnLead)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
