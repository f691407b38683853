// One follow of every registered table file (FollowTableFiles), the cost a
// command pays as it begins: with nothing changed, with the nuclide-state
// table's modification time a year ahead, with a wedge's profile and a delay
// block's three efficiency tables read from their files, and with the user
// cross-section file attached and the Monte Carlo isotope list and input rays
// files chosen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/wedge_block.h"
#include "documents/block_part_reader.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/scoped_value.h"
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

void BM_FollowEveryTableFileWithBlockFiles(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const testing::TempFolder folder;
  const ScopedValue<std::string> degraders(gDegraderFolder, folder.Path());
  const ScopedValue<std::string> work(gWorkDir, folder.Path());
  std::string profile = "; Version 1.0\n;\n;\n;\n; N\n; 16 4 8 0 100\n;\n;\n";
  for (int i = 0; i <= 16; ++i) profile += std::to_string(i) + "\t0\t100\t0\t0.5\n";
  testing::WriteBytes(WedgeProfilePath("bench.degra"), profile);
  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(0);
  wedge->SetProfileFileName("bench.degra");
  LoadWedgeProfile(wedge, false, DocumentText(std::string()), 0);
  std::filesystem::create_directories(std::filesystem::path(EfficiencyFilePath("bench.eff")).parent_path());
  testing::WriteBytes(EfficiencyFilePath("bench.eff"), "2 0 0\n1 0.5\n10 0.5\n");
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, "Delay", gStripperBlock));
  for (int region = 0; region < kEfficiencyRegionCount; ++region) {
    EfficiencyFile& file = delay->Region(kRateEfficiencyTable, region).file;
    file.SetFileName("bench.eff");
    file.Load(EfficiencyFilePath("bench.eff"));
  }
  PastTheClockStep();
  FollowTableFiles();
  for (auto _ : state) benchmark::DoNotOptimize(FollowTableFiles());
  delete delay;
}
BENCHMARK(BM_FollowEveryTableFileWithBlockFiles)->Unit(benchmark::kMicrosecond);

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
