// One follow of every registered table file (FollowTableFiles), the cost a
// command pays as it begins: with nothing changed, with the nuclide-state
// table's modification time a year ahead, and with the user cross-section file
// attached and the Monte Carlo isotope list and input rays files chosen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/isotope_list.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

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

void BM_FollowEveryTableFileWithTheInputFilesInForce(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const std::string folder = zefa::testing::RunFolder().string();
  const std::string attached = folder + "/followed.cs", list = folder + "/followed.listiso",
                    rays = folder + "/followed.inray";
  zefa::testing::WriteBytes(attached, "16 26 0.0125 R0\n");
  zefa::testing::WriteBytes(list, "16 26 R0 16\n");
  zefa::testing::WriteBytes(rays, "16 26 16 1.5 0 2 0 -0.5 0 -3 0 150 0\n");
  CSfile& store = *gUserCrossSections;
  store.storeInExperiment = 0;
  store.Clear();
  store.SetFileName(attached, {}, FileNameSource::kUser);
  store.Read();
  gMcIsotopeListFile = list;
  ReadIsotopeList(list);
  gMcInputRaysFile = rays;
  gInputRayCount = CountInputRays(rays);
  PastTheClockStep();
  FollowTableFiles();
  for (auto _ : state) benchmark::DoNotOptimize(FollowTableFiles());
  gMcIsotopeListFile.clear();
  gMcInputRaysFile.clear();
}
BENCHMARK(BM_FollowEveryTableFileWithTheInputFilesInForce)->Unit(benchmark::kMicrosecond);

}  // namespace
