// Abrasion-ablation runs at 1 A GeV on beryllium with the program's options and
// the installation's evaluated masses and chart (read beside the benchmark
// executable, the program folder of its build tree): 136Xe from the projectile
// down to Z 40, and 136Xe (Z 46-54) and 238U with fission off (Z 70-90)
// compared with EPAX 3.1a. The comparisons take the multiple of the default
// excitation per abraded nucleon (1, 2) and "Apply_LimTemp" (0, 1) as
// arguments; their counters are the worst factor over the isotopes EPAX puts
// above 0.1 mb, the lowest and highest centroid offset (mass units) and
// element sum over EPAX's, and the one-neutron and one-proton removal cross
// sections over EPAX's. The
// grid comparisons run 136Xe (Z 46-54) and 238U (Z 70-92) with 32, 64 or 96
// excitation-energy points against 128, and 128 against 256.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "deexcitation/tests/epax_comparison.h"
#include "foundation/text_format.h"
#include "bench/installed_nuclides.h"
#include "engine/tests/default_experiment.h"
#include "foundation/projectile.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

// The default experiment with the installation's nuclide database, states and
// masses in place of its formula masses and nearly empty chart; the excitation
// and evaporation settings are put back at the end.
class InstalledExperiment {
 public:
  InstalledExperiment() = default;
  ~InstalledExperiment() {
    gPrefragmentSettings = prefragment_;
    gExcitationModelOptions = excitation_;
  }
  InstalledExperiment(const InstalledExperiment&) = delete;
  InstalledExperiment& operator=(const InstalledExperiment&) = delete;

  // False, with the benchmark skipped, when there is no installation data.
  bool Ready(benchmark::State& state) const {
    if (!nuclides_.Loaded()) state.SkipWithError("no installation data beside the benchmark");
    return nuclides_.Loaded();
  }
  // The beam (Z, N) at 1 A GeV.
  static void UseBeam(int Z, int N) {
    *gProjectile = Cproj(Z, N, Z, 1000.0, 1.0, kPnA);
    gFireball->Update();
  }

 private:
  DefaultExperiment experiment_{0};
  const EvaporationSettingsOverride evaporation_;
  const PrefragmentSettings prefragment_ = gPrefragmentSettings;
  const ExcitationModelOptions excitation_ = gExcitationModelOptions;
  const bench::InstalledNuclides nuclides_;
};

void BM_XenonOnBerylliumDownToZ40(benchmark::State& state) {
  InstalledExperiment experiment;
  if (!experiment.Ready(state)) return;
  InstalledExperiment::UseBeam(54, 82);
  for (auto _ : state) {
    ManagementAbrationAblation run(false, *gProjectile, 0, kRunAbrasionAblation, false, 40, EvaporationFiles{}, 0, 0,
                                   kFusionCompoundCS, 0, nullptr, 0);
    benchmark::DoNotOptimize(run.totalRest);
  }
}
BENCHMARK(BM_XenonOnBerylliumDownToZ40)->Unit(benchmark::kMillisecond);

void CompareWithEpax(benchmark::State& state, int Z, int N, int zLow, int zHigh) {
  InstalledExperiment experiment;
  if (!experiment.Ready(state)) return;
  InstalledExperiment::UseBeam(Z, N);
  gEvaporationChannels[kChannelFission] = 0;
  gPrefragmentSettings.energyByAbradedMass[1] *= static_cast<double>(state.range(0));
  gExcitationModelOptions.limitTemperature = static_cast<int>(state.range(1));
  double worst = 1, low = 0, high = 0, sumLow = 1e99, sumHigh = 0, neutronRemoval = 0, protonRemoval = 0;
  for (auto _ : state) {
    ManagementAbrationAblation run(false, *gProjectile, 0, kRunAbrasionAblation, false, zLow, EvaporationFiles{}, 0,
                                   0, kFusionCompoundCS, 0, nullptr, 0);
    for (const testing::ElementAgainstEpax& e : testing::CompareWithEpax31a(run, Z + N, Z, 9, 4, zLow, zHigh, 0.1)) {
      worst = std::max(worst, e.worstFactor);
      low = std::min(low, e.centroid - e.epaxCentroid);
      high = std::max(high, e.centroid - e.epaxCentroid);
      sumLow = std::min(sumLow, e.sum / e.epaxSum);
      sumHigh = std::max(sumHigh, e.sum / e.epaxSum);
    }
    // One neutron or one proton removed from the projectile: the run over EPAX.
    const auto removal = [&](int z) {
      return run.GetCrossSection(Z + N - 1, z) / Epax31aCrossSection(Z + N, Z, 9, 4, Z + N - 1, z);
    };
    neutronRemoval = removal(Z);
    protonRemoval = removal(Z - 1);
  }
  state.counters["worst_factor"] = worst;
  state.counters["centroid_low"] = low;
  state.counters["centroid_high"] = high;
  state.counters["sum_ratio_low"] = sumLow;
  state.counters["sum_ratio_high"] = sumHigh;
  state.counters["neutron_removal_over_epax"] = neutronRemoval;
  state.counters["proton_removal_over_epax"] = protonRemoval;
}

void BM_XenonOnBerylliumAgainstEpax31a(benchmark::State& state) { CompareWithEpax(state, 54, 82, 46, 54); }
BENCHMARK(BM_XenonOnBerylliumAgainstEpax31a)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_UraniumOnBerylliumAgainstEpax31a(benchmark::State& state) { CompareWithEpax(state, 92, 146, 70, 90); }
BENCHMARK(BM_UraniumOnBerylliumAgainstEpax31a)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An excitation-energy grid against a finer one, fission off: the worst ratio of an
// isotope's cross section over the isotopes of Z zLow..Z above 0.1 mb (and above 1 ub) on
// the finer grid, with its Z and A, and the finer run's time over the coarser's; the
// arguments are the two point counts.
void CompareWithFineGrid(benchmark::State& state, int Z, int N, int zLow) {
  InstalledExperiment experiment;
  if (!experiment.Ready(state)) return;
  InstalledExperiment::UseBeam(Z, N);
  gEvaporationChannels[kChannelFission] = 0;
  struct Worst {
    double ratio = 1;
    int Z = 0, A = 0;
  };
  Worst above100ub, above1ub;
  double timeRatio = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gEvaporationSettings.NPevaporation = static_cast<int>(state.range(1));
    const ManagementAbrationAblation fine(false, *gProjectile, 0, kRunAbrasionAblation, false, zLow,
                                          EvaporationFiles{}, 0, 0, kFusionCompoundCS, 0, nullptr, 0);
    const auto between = std::chrono::steady_clock::now();
    gEvaporationSettings.NPevaporation = static_cast<int>(state.range(0));
    const ManagementAbrationAblation coarse(false, *gProjectile, 0, kRunAbrasionAblation, false, zLow,
                                            EvaporationFiles{}, 0, 0, kFusionCompoundCS, 0, nullptr, 0);
    timeRatio = std::chrono::duration<double>(between - start) /
                std::chrono::duration<double>(std::chrono::steady_clock::now() - between);
    for (int z = Z; z >= zLow; --z) {
      for (int A = 2 * z; A < Z + N; ++A) {
        const double reference = fine.GetCrossSection(A, z), sigma = coarse.GetCrossSection(A, z);
        if (!(reference > 1e-3)) continue;
        const double ratio = sigma > 0 ? std::max(sigma / reference, reference / sigma) : 1e99;
        if (ratio > above1ub.ratio) above1ub = {ratio, z, A};
        if (reference > 0.1 && ratio > above100ub.ratio) above100ub = {ratio, z, A};
      }
    }
  }
  state.counters["worst_ratio"] = above100ub.ratio;
  state.counters["worst_Z"] = above100ub.Z;
  state.counters["worst_A"] = above100ub.A;
  state.counters["worst_ratio_1ub"] = above1ub.ratio;
  state.counters["worst_Z_1ub"] = above1ub.Z;
  state.counters["worst_A_1ub"] = above1ub.A;
  state.counters["time_fine_over_coarse"] = timeRatio;
  state.SetLabel(Format("default grid %d points", EvaporationSettings{}.NPevaporation));
}

// The point counts compared: 32, 64 and 96 against 128, and 128 against 256.
void GridPointCounts(benchmark::internal::Benchmark* b) {
  b->Args({32, 128})->Args({64, 128})->Args({96, 128})->Args({128, 256})->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_XenonOnBerylliumGridAgainstFinerGrid(benchmark::State& state) { CompareWithFineGrid(state, 54, 82, 46); }
BENCHMARK(BM_XenonOnBerylliumGridAgainstFinerGrid)->Apply(GridPointCounts);

void BM_UraniumOnBerylliumGridAgainstFinerGrid(benchmark::State& state) { CompareWithFineGrid(state, 92, 146, 70); }
BENCHMARK(BM_UraniumOnBerylliumGridAgainstFinerGrid)->Apply(GridPointCounts);

}  // namespace
