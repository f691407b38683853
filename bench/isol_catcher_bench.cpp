// Catcher run events of the default set-up (7Li at 35 MeV/u on 2 mm beryllium, 6He
// followed to its stopping place in the carbon catcher), in events per second.

#include <benchmark/benchmark.h>

#include "engine/tests/default_experiment.h"
#include "tools/setup/isol_catcher_run.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_IsolCatcherFragmentStoppingEvents(benchmark::State& state) {
  DefaultExperiment experiment(0);
  const o_isol_catcher settings;
  MonteCarloIsolPlot run(settings);
  double x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(run.TransportEvent(x, y));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsolCatcherFragmentStoppingEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
