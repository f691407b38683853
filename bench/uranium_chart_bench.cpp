// A whole chart through the rate driver: 238U at 1000 MeV/u on the default
// beryllium target, the line tuned for 132Sn, then every nucleus of the
// installed chart that "All nuclei" visits under fragmentation (Z up to the
// beam's + 1, N up to the beam's + 2), the registry emptied before each round.
// One iteration is the figure.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/uranium_chart_experiment.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "foundation/charge_state_setting.h"
#include "foundation/scoped_value.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/production_cross_section.h"

namespace {

using namespace zefa;

void BM_UraniumChartTunedForTin(benchmark::State& state) {
  UraniumChartExperiment experiment;
  if (!experiment.Loaded()) {
    state.SkipWithError("the installation data are missing beside the benchmark");
    return;
  }
  int nuclei = 0;
  for (auto _ : state) {
    ClearResults();
    nuclei = 0;
    for (int Z = kUraniumZ + 1; Z >= 1; --Z)
      for (int N = kUraniumN + 2; N >= 0; --N) {
        gSelectedNucleus->SetZNQ(Z, N, -1);
        if (GetNuclideState(*gSelectedNucleus) >= 1) ++nuclei;
        CalculateNucleusRate(1);
      }
  }
  state.counters["nuclei"] = nuclei;
  state.counters["entries"] = gLastResultIndex + 1;
}
BENCHMARK(BM_UraniumChartTunedForTin)->Unit(benchmark::kSecond)->Iterations(1);

// The chart through the parallel run on `workers` workers with the cross
// sections `method`: 0 the formula, 1 abrasion-ablation (one run down to Z 1),
// 2 low-excitation abrasion-fission (its region alone). The shared models are
// built by an untimed first round unless `modelTimed`.
void ChartOnWorkers(benchmark::State& state, int workers, int method, bool modelTimed) {
  UraniumChartExperiment experiment;
  if (!experiment.Loaded()) {
    state.SkipWithError("the installation data are missing beside the benchmark");
    return;
  }
  const ScopedValue workerCount(gNucleusWorkers, workers);
  const ScopedValue rangeMode(gAbrasionAblationRangeMode, 3);
  const ScopedValue lastZ(gAbrasionAblationLastZ, 1);
  PrefragmentSettings prefragment;
  PrefragmentSettings::SetDefaults(prefragment);
  const ScopedValue excitation(gPrefragmentSettings, prefragment);
  if (method == 1) gOptions->CrossSectionMethod = kAbrasionAblation;
  if (method == 2) {
    gOptions->MainMechanism = kAbrasionFissionLow;
    gOptions->AbrasionFissionRegions = 1;
  }
  std::vector<Celement> nuclei;
  for (int Z = kUraniumZ + 1; Z >= 1; --Z)
    for (int N = kUraniumN + 2; N >= 0; --N)
      if (GetNuclideState(Celement(Z, N)) >= 1) nuclei.emplace_back(Z, N);
  FreeAbrasionAblationRuns();
  if (!modelTimed) CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [](std::size_t) { return true; });
  for (auto _ : state) {
    ClearResults();
    CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [](std::size_t) { return true; });
  }
  FreeAbrasionAblationRuns();
  state.counters["nuclei"] = static_cast<double>(nuclei.size());
  state.counters["entries"] = gLastResultIndex + 1;
}

// The first argument's number of workers, the second's cross sections.
void BM_UraniumChartTunedForTinOnWorkers(benchmark::State& state) {
  ChartOnWorkers(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}
BENCHMARK(BM_UraniumChartTunedForTinOnWorkers)
    ->Args({8, 0})
    ->Args({1, 0})
    ->Args({8, 1})
    ->Args({1, 1})
    ->Args({8, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The first abrasion-ablation chart on the argument's number of workers: the
// shared model (the whole abrasion-ablation run of 238U) is built inside the
// timing.
void BM_FirstAbrasionAblationChartOnWorkers(benchmark::State& state) {
  ChartOnWorkers(state, static_cast<int>(state.range(0)), 1, true);
}
BENCHMARK(BM_FirstAbrasionAblationChartOnWorkers)->Arg(8)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
