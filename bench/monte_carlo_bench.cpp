// Monte Carlo transmission of the main road: 42S made in the target of the default
// experiment (tuned for it) and followed to the second dipole, in rays per second.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "montecarlo/mc_trans_plot.h"

namespace {

using namespace zefa;

BLOCK* SecondDipole() {
  int n = 2;
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetKind() == kDipoleBlock && --n == 0) return b;
  return nullptr;
}

void BM_MonteCarloRaysToSecondDipole(benchmark::State& state) {
  DefaultExperiment experiment(1);
  TuneDipolesForSettingNucleus();
  BLOCK* dipole = SecondDipole();
  MC_TransPlot run(Ccalc(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN), 0,
                   TransPlot_component(0, dipole, dipole, dipole), TransPlot_component(2, dipole, dipole, dipole));
  run.PrepareIsotope();
  double x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(run.TransportEvent(x, y));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonteCarloRaysToSecondDipole)->Unit(benchmark::kMicrosecond);

}  // namespace
