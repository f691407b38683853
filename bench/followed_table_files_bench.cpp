// One follow of every registered table file (FollowTableFiles), the cost a
// command pays as it begins: with nothing changed, and with the nuclide-state
// table's modification time a year ahead.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

// Longer than the step within which a file's times cannot tell a write.
void PastTheClockStep() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

void BM_FollowEveryTableFileUnchanged(benchmark::State& state) {
  DefaultExperiment experiment(1);
  PastTheClockStep();
  FollowTableFiles();  // every file marked
  for (auto _ : state) benchmark::DoNotOptimize(FollowTableFiles());
  state.counters["followers"] = static_cast<double>(RegisteredTableFollowers().size());
}
BENCHMARK(BM_FollowEveryTableFileUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FollowEveryTableFileWithATimeAhead(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const std::filesystem::path states = NuclideStateTablePath();
  std::filesystem::last_write_time(states, std::filesystem::last_write_time(states) + std::chrono::hours(24 * 365));
  PastTheClockStep();
  FollowTableFiles();
  for (auto _ : state) benchmark::DoNotOptimize(FollowTableFiles());
}
BENCHMARK(BM_FollowEveryTableFileWithATimeAhead)->Unit(benchmark::kMicrosecond);

}  // namespace
