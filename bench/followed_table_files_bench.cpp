// One follow of every registered table file (FollowTableFiles), the cost a
// command pays as it begins: with nothing changed, with the nuclide-state
// table's modification time a year ahead, with a wedge's profile and a delay
// block's three efficiency tables read from their files, with the user
// cross-section file attached and the Monte Carlo isotope list and input rays
// files chosen; with the installation's nuclide and isomer databases open,
// unchanged and with the nuclide database saved by another program before
// each follow (read again, the masses made again).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/wedge_block.h"
#include "documents/block_part_reader.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/isotope_list.h"
#include "platform/dbase/dbase.h"
#include "platform/system/file_text.h"
#include "settings/databases.h"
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

// Copies of the installation's nuclide and isomer databases, open as the
// program's, with the masses read from the nuclide database.
class OpenDatabaseCopies {
 public:
  OpenDatabaseCopies() {
    for (auto [table, name] : {std::pair{&nuclides_, "zefa2016.dbf"}, std::pair{&isomers_, "isomer.dbf"}}) {
      table->path = folder_ / name;
      std::filesystem::copy_file(testing::ProgramDir() + "/bin/" + name, table->path);
      d_open(*table);
    }
    gNuclideDatabase = &nuclides_;
    gIsomerDatabase = &isomers_;
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
  }
  ~OpenDatabaseCopies() {
    gNuclideDatabase = gIsomerDatabase = nullptr;
    d_close(nuclides_);
    d_close(isomers_);
  }
  OpenDatabaseCopies(const OpenDatabaseCopies&) = delete;
  OpenDatabaseCopies& operator=(const OpenDatabaseCopies&) = delete;
  const std::string& NuclidesPath() const { return nuclides_.path; }

 private:
  testing::TempFolder folder_;
  DBF nuclides_;
  DBF isomers_;
};

void BM_FollowEveryTableFileWithTheDatabasesUnchanged(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const OpenDatabaseCopies databases;
  PastTheClockStep();
  FollowTableFiles();
  for (auto _ : state) benchmark::DoNotOptimize(FollowTableFiles());
}
BENCHMARK(BM_FollowEveryTableFileWithTheDatabasesUnchanged)->Unit(benchmark::kMicrosecond);

// Another program's save alternates between two contents (a mass excess of
// the first record with a value, one digit apart), so each follow finds a change.
void BM_FollowEveryTableFileWithTheNuclideDatabaseSaved(benchmark::State& state) {
  DefaultExperiment experiment(1);
  const OpenDatabaseCopies databases;
  const std::string original = gNuclideDatabase->table.Serialize();
  DbfTable edited = gNuclideDatabase->table;
  std::string record = edited.Record(1);
  edited.SetFieldText(record, kFieldMassExcess, "1.000");
  edited.PutRecord(1, record);
  const std::string saves[] = {edited.Serialize(), original};
  int follows = 0, changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReplaceFileContents(databases.NuclidesPath(), saves[follows++ % 2]);
    state.ResumeTiming();
    changed += FollowTableFiles() ? 1 : 0;
  }
  state.counters["changed"] = static_cast<double>(changed) / follows;
}
BENCHMARK(BM_FollowEveryTableFileWithTheNuclideDatabaseSaved)->Unit(benchmark::kMillisecond);

}  // namespace
