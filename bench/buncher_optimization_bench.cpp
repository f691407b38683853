// The RF buncher's map of the energy spread over phase shift and voltage
// (91 x 100 cells) for the setting fragment of the default experiment, with a
// buncher added behind the last block.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/buncher_phase_scan.h"
#include "beamline/rf_buncher_block.h"
#include "engine/tests/default_experiment.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

void BM_BuncherPhaseVoltageMap(benchmark::State& state) {
  DefaultExperiment experiment(1);
  auto* buncher = static_cast<BLOCK_Buncher*>(CreateBlock(kRFbuncherBlock, nullptr, nullptr));
  BLOCK* before = buncher->PrevEnabled();
  const RfColumns columns = TraceRfColumns(before != nullptr ? *before : *buncher);
  for (auto _ : state) {
    const BuncherPhaseVoltageMap map = MapBuncherPhaseAndVoltage(*buncher, columns, kSpread5);
    benchmark::DoNotOptimize(map.minimum);
  }
  delete buncher;
}
BENCHMARK(BM_BuncherPhaseVoltageMap)->Unit(benchmark::kMillisecond);

}  // namespace
