#pragma once
// The program started headless in a fresh folder: the start-up stages build the
// default experiment (48Ca at 140 MeV/u on beryllium, setting fragment 42S, the
// default line), with a nuclide-state table in which the nuclei within `window`
// units of Z and N of 42S are beta emitters. Teardown frees it all and puts the
// test environment's options, calculation block and scheme options back.

#include <filesystem>

#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "documents/startup_stages.h"
#include "settings/scheme_options.h"
#include "settings/tests/startup_folder.h"

namespace zefa::testing {

class DefaultExperiment {
 public:
  static constexpr int kSettingZ = 16;
  static constexpr int kSettingN = 26;

  explicit DefaultExperiment(int window) {
    std::filesystem::create_directories(folder_.Path() + "/bin");
    AllocateChartTables();
    for (int Z = kSettingZ - window; Z <= kSettingZ + window; ++Z)
      for (int N = kSettingN - window; N <= kSettingN + window; ++N) SetNuclideState(Celement(Z, N), kStateBetaMinus);
    WriteNuclideStateTable();
    CreateGlobalObjects();
    LoadNuclideTables();
    LoadProgramSettings();
    LoadOptionsAndStoppingTables();
    gOptionsFileName = gDefaultOptionsFile;
    CreateExcitationModels();
    CreateSecondaryDistributions(true);
    CreateSwitchLabels();
  }
  ~DefaultExperiment() {
    FreeGlobalObjects();
    gSchemeOptions = savedScheme_;
  }
  DefaultExperiment(const DefaultExperiment&) = delete;
  DefaultExperiment& operator=(const DefaultExperiment&) = delete;

 private:
  SchemeOptions savedScheme_ = gSchemeOptions;
  StartupFolder folder_;
};

}  // namespace zefa::testing
