// Speed of the Monte Carlo's matter and two-body samplers: building the angular
// distribution of a layer, and drawing two-body events with the reaction point
// sampled in the target. The range tables they read are built before timing.
#include <benchmark/benchmark.h>

#include "reactions/monte_carlo_fission_plot.h"
#include "foundation/compound.h"
#include "reactions/compound_scattering.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// 238U at 300 MeV/u through 1 g/cm2 of aluminium, step factor 1.
void BM_RuthDistrUraniumInAluminium(benchmark::State& state) {
  ProgramOptions options;
  gOptions = &options;
  const Celement uranium(92, 146, 92);
  const Compound aluminium(13, 1000, kMgPerCm2);
  RuthDistr(uranium, 300, aluminium, 1000, 180, 1);  // the range tables are built once
  for (auto _ : state) {
    RuthDistr r(uranium, 300, aluminium, 1000, 180, 1);
    benchmark::DoNotOptimize(r.GetStatus());
  }
  gOptions = nullptr;
}
BENCHMARK(BM_RuthDistrUraniumInAluminium)->Unit(benchmark::kMillisecond);

// 10^5 events of 12C on 10 mg/cm2 of gold at 30 MeV/u, fragment and partner, the
// reaction point sampled.
void BM_TwoBodyEventsWithReactionPoint(benchmark::State& state) {
  ProgramOptions options;
  gOptions = &options;
  const Compound gold(79, 10, kMgPerCm2);
  const Celement carbon(6, 6, 6);
  const ReactionCinematiqueDistribution kinematics(30, carbon, 0, gold, 0, carbon, 0, gold.GetComponent(0), 0, false);
  FissionKinematicsMCSettings settings;
  settings.sampleReactionPoint = 1;
  settings.samplePartner = 1;
  MonteCarloFissionPlot plot(kinematics, settings, 30, nullptr, false);
  double x1, y1, x2, y2;
  plot.NextEvent(x1, y1, x2, y2);  // the range tables are built once
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(plot.NextEvent(x1, y1, x2, y2));
  }
  gOptions = nullptr;
}
BENCHMARK(BM_TwoBodyEventsWithReactionPoint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zefa
