// What the results' stamp costs a scan: the optimum-target scan of 42S in the
// default experiment over 100 target thicknesses, once with the stamp source
// the program installs and once without, alternately in one run. "ratio" is
// the time with the stamp over the time without; "stamps_per_scan" counts the
// stamp texts a scan builds.

#include <benchmark/benchmark.h>

#include <chrono>

#include "commands/optimum_target_scan.h"
#include "documents/result_stamp_text.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "settings/global_objects.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr int kScanIntervals = 99;  // 100 points

double ScanSeconds(OptimumTargetEngine& engine) {
  gSelectedNucleus->Assign(*gSettingNucleus);
  const auto start = std::chrono::steady_clock::now();
  const OptimumTargetScan scan = ScanOptimumTarget({}, kScanIntervals, engine, {});
  benchmark::DoNotOptimize(scan.optimum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HundredPointScanWithAndWithoutTheResultsStamp(benchmark::State& state) {
  DefaultExperiment experiment(1);
  TuneDipolesForSettingNucleus();
  OptimumTargetEngine engine;
  double with = 0, without = 0;
  int stamps = 0;
  for (auto _ : state) {
    UseResultStampSource([&stamps] {
      ++stamps;
      return ResultStampText();
    });
    with += ScanSeconds(engine);
    UseResultStampSource({});
    without += ScanSeconds(engine);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["with_stamp_s"] = with / runs;
  state.counters["without_s"] = without / runs;
  state.counters["ratio"] = without > 0 ? with / without : 0;
  state.counters["stamps_per_scan"] = stamps / runs;
}
BENCHMARK(BM_HundredPointScanWithAndWithoutTheResultsStamp)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
