// Speed of a whole radiation residue run for 132Sn with the default settings:
// the pre-stage over every nuclide of the installed chart, then the main stage
// over the residues it finds and their decay products. Reads the installation
// data beside the benchmark executable (the program folder of its build tree).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/chart_tables.h"
#include "foundation/half_lives.h"
#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "platform/dbase/dbase.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

void BM_RadiationResidueRun(benchmark::State& state) {
  const std::string program = zefa::testing::ProgramDir() + "/";
  gProgramDir = gWorkDir = program;
  DBF nuclides;
  nuclides.path = program + "bin/zefa2016.dbf";
  if (d_open(nuclides) != 0) {
    state.SkipWithError("no installation data beside the benchmark");
    return;
  }
  ProgramOptions options;
  ProgramOptions* const savedOptions = gOptions;
  gOptions = &options;
  gNuclideDatabase = &nuclides;
  gInitStage = 2;
  AllocateChartTables();
  ReadNuclideStateTable();
  auto mass = std::make_unique<s_mass>(0, 0, 2);
  gMassModel = mass.get();
  gMassModel->LoadDatabaseMasses();
  gMassModel->Rebuild();
  const char* tables[] = {"beta_halflives.ztime", "alpha_halflives.ztime", "branching_ratio.zbase"};
  for (int i = 0; i < 3; ++i) gHalfLifeTableFiles[i] = program + "bin/" + tables[i];
  LoadHalfLifeTables();
  gRadiationAll = std::make_unique<Radiation>();
  gRadiationIrradiation = RadiationIrradiation{};
  const RadiationImplant tin{0, 50, 82, {}};
  for (auto _ : state) {
    RadiationResidueRun run;
    if (run.Calculate(tin) != 1) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(gRadiationRun->TotalAmount());
  }
  state.counters["nuclides"] = gRadiationAll->Count();
  state.counters["residues"] = gRadiationRun ? gRadiationRun->Count() : 0;
  gRadiationRun.reset();
  gRadiationAll.reset();
  for (auto& table : gHalfLifeTables) table.reset();
  gMassModel = nullptr;
  gNuclideDatabase = nullptr;
  d_close(nuclides);
  gOptions = savedOptions;
}
BENCHMARK(BM_RadiationResidueRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zefa
