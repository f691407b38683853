// One follow of every registered table file (FollowTableFiles), the cost a
// command pays as it begins: with nothing changed, and with the nuclide-state
// table's modification time a year ahead; with the installation's nuclide and
// isomer databases open, unchanged and with the nuclide database saved by
// another program before each follow (read again, the masses made again).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "platform/dbase/dbase.h"
#include "platform/system/file_text.h"
#include "settings/databases.h"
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
