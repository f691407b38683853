// The wedge angles from the formulae (3 x 257 range look-ups) on the default
// experiment's wedge, the last block as the setting block.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "engine/wedge_angles.h"

namespace {

using namespace zefa;

void BM_WedgeAnglesFromFormulae(benchmark::State& state) {
  DefaultExperiment experiment(1);
  TuneDipolesForSettingNucleus();
  BLOCK_Wedge* wedge = nullptr;
  for (BLOCK* b = gFirstBlock; b != nullptr && wedge == nullptr; b = b->NextEnabled())
    if (b->GetKind() == kWedgeBlock) wedge = static_cast<BLOCK_Wedge*>(b);
  if (wedge == nullptr) {
    state.SkipWithError("no wedge in the default line");
    return;
  }
  BLOCK_Wedge_Dlg record(wedge);
  record.ComputeSlitLimits();
  if (record.slitLower == -1000) record.slitLower = -20;
  if (record.slitUpper == 1000) record.slitUpper = 20;
  if (record.dispersion == 0) record.dispersion = 30;
  record.settingBlock = gLastBlock;
  double achromatic = 0, monochromatic = 0;
  for (auto _ : state) {
    WedgeAnglesFromFormulae(achromatic, monochromatic, record);
    benchmark::DoNotOptimize(achromatic);
    benchmark::DoNotOptimize(monochromatic);
  }
}
BENCHMARK(BM_WedgeAnglesFromFormulae)->Unit(benchmark::kMicrosecond);

}  // namespace
