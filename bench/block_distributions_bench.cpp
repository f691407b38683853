// The "Horizontal (X) space" distributions at the second dipole of the tuned
// default experiment for 30 registered fragments of the area around the
// setting fragment: the sort and the transmissions of the plot. Goal: under
// one second.

#include <benchmark/benchmark.h>

#include <optional>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "engine/block_distributions.h"
#include "engine/nucleus_rate.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr int kPlotted = 30;
constexpr int kWindow = 4;  // the area: Z and N of the setting fragment -+ 4

// The item position of the n-th dipole (from 1); -1 when there is none.
int DipolePosition(int n) {
  int position = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextNotFit(), ++position)
    if (b->GetKind() == kDipoleBlock && --n == 0) return position;
  return -1;
}

void BM_XSpaceAtSecondDipole(benchmark::State& state) {
  DefaultExperiment experiment(kWindow);
  gOptions->MainMechanism = kProjectileFragmentation;
  gActiveMechanisms = 1;
  TuneDipolesForSettingNucleus();
  ClearResults();
  for (int Z = DefaultExperiment::kSettingZ + kWindow; Z >= DefaultExperiment::kSettingZ - kWindow; --Z)
    for (int N = DefaultExperiment::kSettingN + kWindow; N >= DefaultExperiment::kSettingN - kWindow; --N) {
      gSelectedNucleus->SetZNQ(Z, N, -1);
      CalculateNucleusRate(1);
    }
  const std::optional<BlockPlotRequest> request = DecodeBlockPlotId(BlockPlotId(kXSpaceKind, DipolePosition(2)));
  if (!request || gLastResultIndex + 1 < kPlotted) {
    state.SkipWithError("no second dipole or too few fragments");
    return;
  }
  for (auto _ : state) {
    SortResults(request->block, true);
    benchmark::DoNotOptimize(ComputeBlockDistributions(*request, kPlotted));
  }
  state.counters["entries"] = kPlotted;
  gActiveMechanisms = 0;
}
BENCHMARK(BM_XSpaceAtSecondDipole)->Unit(benchmark::kMillisecond);

}  // namespace
