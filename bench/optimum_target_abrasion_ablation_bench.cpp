// The optimum-target scan of 132Sn from 238U at 500 MeV/u on 1 g/cm2 of beryllium by the
// abrasion-ablation run (full mode), 11 thicknesses, against its points alone (the run built
// before) and one run of the model alone: the run reads no thickness, so the scan builds it
// once and its points add the transport.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/optimum_target_scan.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;

class UraniumAbrasionAblationOnBeryllium {
 public:
  UraniumAbrasionAblationOnBeryllium() {
    *gProjectile = Cproj(92, 146, 92, 500.0, 1.0, kPnA);
    gTargetBlock->Material() = Compound(4, 1000.0, kMgPerCm2);
    gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
    gOptions->MainMechanism = kProjectileFragmentation;
    gOptions->CrossSectionMethod = 0;
    gOptions->AAFast = 0;
    gAbrasionAblationRangeMode = 3;  // no question: the run goes down to the fragment
    SetNuclideState(kFragment, kStateBetaMinus);
    gSettingNucleus->SetZNQ(kFragment.GetZ(), kFragment.GetN(), kFragment.GetZ());
    gSelectedNucleus->Assign(*gSettingNucleus);
    TuneDipolesForSettingNucleus();
  }
  static inline const Celement kFragment{50, 82};

 private:
  testing::DefaultExperiment experiment_{0};
};

double BuildRunDownToTin() {
  const Celement& f = UraniumAbrasionAblationOnBeryllium::kFragment;
  gAbrasionAblationLastZ = f.GetZ();
  return AbrasionAblationCrossSection(f.GetA(), f.GetZ(), 238, 92, 9, 4);
}

void ScanEleven() {
  OptimumTargetEngine engine;
  gSelectedNucleus->Assign(*gSettingNucleus);
  const OptimumTargetScan scan = ScanOptimumTarget({}, 10, engine, {});
  benchmark::DoNotOptimize(scan.optimum);
}

// The scan from empty caches: one run and the points.
void BM_OptimumTargetScanOfUraniumAbrasionAblation(benchmark::State& state) {
  UraniumAbrasionAblationOnBeryllium setUp;
  for (auto _ : state) {
    FreeAbrasionAblationRuns();
    ScanEleven();
  }
}
BENCHMARK(BM_OptimumTargetScanOfUraniumAbrasionAblation)->Unit(benchmark::kMillisecond);

// The points alone: the run built by a scan before (under the settings a scan takes).
void BM_OptimumTargetScanWithTheRunBuilt(benchmark::State& state) {
  UraniumAbrasionAblationOnBeryllium setUp;
  FreeAbrasionAblationRuns();
  ScanEleven();
  for (auto _ : state) ScanEleven();
}
BENCHMARK(BM_OptimumTargetScanWithTheRunBuilt)->Unit(benchmark::kMillisecond);

// The run alone.
void BM_AbrasionAblationRunOfUraniumDownToTin(benchmark::State& state) {
  UraniumAbrasionAblationOnBeryllium setUp;
  for (auto _ : state) {
    FreeAbrasionAblationRuns();
    benchmark::DoNotOptimize(BuildRunDownToTin());
  }
}
BENCHMARK(BM_AbrasionAblationRunOfUraniumDownToTin)->Unit(benchmark::kMillisecond);

}  // namespace
