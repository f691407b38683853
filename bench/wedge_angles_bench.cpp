// The wedge angles on the default experiment's wedge, the last block as the
// setting block: from the formulae (3 x 257 range look-ups) and by the scan of
// 16 intervals with the transmission of the fragment.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "engine/wedge_angle_scan.h"
#include "engine/wedge_angles.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

// The first wedge of the tuned line; null (and the benchmark skipped) when none.
BLOCK_Wedge* FirstWedge(benchmark::State& state) {
  TuneDipolesForSettingNucleus();
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled())
    if (b->GetKind() == kWedgeBlock) return static_cast<BLOCK_Wedge*>(b);
  state.SkipWithError("no wedge in the default line");
  return nullptr;
}

void BM_WedgeAnglesFromFormulae(benchmark::State& state) {
  DefaultExperiment experiment(1);
  BLOCK_Wedge* wedge = FirstWedge(state);
  if (wedge == nullptr) return;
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

void BM_WedgeAngleScan16(benchmark::State& state) {
  DefaultExperiment experiment(1);
  BLOCK_Wedge* wedge = FirstWedge(state);
  if (wedge == nullptr) return;
  BLOCK_Wedge_Dlg record(wedge);
  record.ComputeSlitLimits();
  record.settingBlock = gLastBlock;
  WedgeScanCurves curves;
  curves.Recreate(record.slopeLower, record.slopeUpper, 16);
  for (auto _ : state) benchmark::DoNotOptimize(ScanWedgeAngles(record, curves, [](int) {}).found);
}
BENCHMARK(BM_WedgeAngleScan16)->Unit(benchmark::kMillisecond);

}  // namespace
