// "All nuclei" of 238U at 1000 MeV/u on beryllium, the line tuned for 132Sn,
// through the running program: the main window's command (workers, merging on
// the main thread, status texts, chart repaints) against the same nuclei
// through the parallel run alone in the same program. The command should take
// at most 1.3 times the run alone offscreen, 1.2 times on an X display
// (scripts/bench_on_display). One iteration is the figure.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_window.h"
#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/tests/startup_folder.h"
#include "settings/worker_count.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace {

using namespace zefa;

// The program started in a fresh folder with the installation's data beside
// the benchmark, the beam 238U at 1000 MeV/u and the separator tuned for 132Sn.
class UraniumProgram {
 public:
  UraniumProgram() {
    namespace fs = std::filesystem;
    const fs::path installation = fs::path(zefa::testing::ProgramDir());
    for (const char* name : {"bin", "charge_data", "discovery.iso"})
      fs::copy(installation / name, fs::path(folder_.Path()) / name, fs::copy_options::recursive);
    if (const char* home = getenv("HOME")) savedHome_ = home;
    setenv("HOME", home_.Path().c_str(), 1);
    app_ = std::make_unique<TApp>(folder_.Path());
    if (app_->BuildMainWindow() != 0 || app_->StartUp() != 0) return;
    *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
    gOptions->MainMechanism = kProjectileFragmentation;
    gOptions->ShowTime = 0;
    gSettingNucleus->SetZNQ(50, 82, 50);
    gCalcBlock->Rebuild();
    RecalculateOptics();
    loaded_ = TuneDipolesForSettingNucleus() == 1;
  }
  ~UraniumProgram() {
    ClearResults();
    app_.reset();
    setenv("HOME", savedHome_.c_str(), 1);
  }
  UraniumProgram(const UraniumProgram&) = delete;
  UraniumProgram& operator=(const UraniumProgram&) = delete;

  bool Loaded() const { return loaded_; }
  TMainWindow& Window() { return *app_->MainWindow(); }

 private:
  testing::StartupFolder folder_;
  testing::TempFolder home_;
  std::string savedHome_;
  testing_support::ScriptedUser user_;
  std::unique_ptr<TApp> app_;
  bool loaded_ = false;
};

void BM_AllNucleiCommandOfUranium(benchmark::State& state) {
  UraniumProgram program;
  if (!program.Loaded()) {
    state.SkipWithError("the installation data are missing beside the benchmark");
    return;
  }
  int entries = 0;
  for (auto _ : state) {
    ClearResults();
    program.Window().Command(kCmTransmissionAllNuclei);
    entries = gLastResultIndex + 1;
    QCoreApplication::processEvents();
  }
  state.counters["entries"] = entries;
  state.counters["workers"] = UsableWorkerCount();
}
BENCHMARK(BM_AllNucleiCommandOfUranium)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The nuclei the command visits (Z up to the beam's + 1, N up to the beam's + 2)
// through the parallel run alone.
void BM_AllNucleiHeadlessOfUranium(benchmark::State& state) {
  UraniumProgram program;
  if (!program.Loaded()) {
    state.SkipWithError("the installation data are missing beside the benchmark");
    return;
  }
  std::vector<Celement> nuclei;
  for (int Z = 93; Z >= 1; --Z)
    for (int N = 148; N >= 0; --N)
      if (GetNuclideState(Celement(Z, N)) >= 1) nuclei.emplace_back(Z, N);
  const ScopedValue workers(gNucleusWorkers, UsableWorkerCount());
  for (auto _ : state) {
    ClearResults();
    CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [](std::size_t) { return true; });
  }
  state.counters["entries"] = gLastResultIndex + 1;
  state.counters["workers"] = UsableWorkerCount();
}
BENCHMARK(BM_AllNucleiHeadlessOfUranium)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
