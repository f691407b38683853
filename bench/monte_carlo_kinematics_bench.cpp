// The runs of a Monte Carlo over the calculated group: 30 abrasion-fission
// fragments of 238U at 1000 MeV/u on beryllium (the three excitation regions in
// turn), each run made with the kinematics of its conjugate fragment.

#include <benchmark/benchmark.h>

#include "app/monte_carlo_run.h"
#include "bench/uranium_on_beryllium.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/production_data.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "montecarlo/mc_trans_plot.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;

constexpr int kFragments = 30;

void BM_AbrasionFissionRunsWithTheirKinematics(benchmark::State& state) {
  UraniumOnBeryllium uranium(1000);
  ClearResults();
  for (int i = 0; i < kFragments; ++i) {
    const int Z = 36 + i / 2;
    gOptions->MainMechanism = kAbrasionFissionLow + i % 3;
    Ccalc entry(Z, Z * 3 / 2 + 2 * (i % 2));
    entry.ResizeResults();
    entry.SetResultsToOne();
    ProductionData(entry);
    RegisterResult(entry);
  }
  gOptions->MainMechanism = kProjectileFragmentation;
  McRunRequest request;
  request.source = kMcIsotopeGroup;
  request.x = TransPlot_component(0, gStripperBlock, gStripperBlock, gStripperBlock);
  request.y = TransPlot_component(2, gStripperBlock, gStripperBlock, gStripperBlock);
  for (auto _ : state) {
    const std::unique_ptr<McRecordSet> records = MakeMcRecords(request);
    int moving = 0;
    for (int i = 0; i < records->GetMCRecordCount(); ++i)
      moving += dynamic_cast<McTransIsotopeRun&>(*records->GetMCRecord(i)).Run().Kinematics() != nullptr;
    if (moving != kFragments) state.SkipWithError("a run has no kinematics");
  }
}
BENCHMARK(BM_AbrasionFissionRunsWithTheirKinematics)->Unit(benchmark::kMillisecond);

}  // namespace
