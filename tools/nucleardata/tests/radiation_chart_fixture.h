#pragma once
// A small nuclide chart for the radiation model: states in the chart table,
// half-lives from a map instead of the nuclide database, and an empty
// branching-ratio table; everything put back afterwards.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "foundation/chart_tables.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa::testing_fixtures {

class RadiationChartTest : public ::testing::Test {
 protected:
  RadiationChartTest() {
    AllocateChartTables();
    savedStage_ = gInitStage;
    gInitStage = 5;
    gHalfLifeTables[kBranchingRatioTable] = std::make_unique<s_me_table>(nullptr, 0, false);
    HalfLives().clear();
    gRadiationHalfLife = [](int Z, int N, int&) {
      const auto found = HalfLives().find({Z, N});
      return found == HalfLives().end() ? -777.0 : found->second;
    };
    *gOptions = ProgramOptions{};
  }
  ~RadiationChartTest() override {
    gRadiationHalfLife = savedSource_;
    gHalfLifeTables[kBranchingRatioTable].reset();
    gInitStage = savedStage_;
    gNuclideStateTable.clear();
    gDiscoveryTable.clear();
    gRateStateTable.clear();
    gRadiationAll.reset();
    gRadiationRun.reset();
    SetCurrentRadiation(nullptr);
    *gOptions = ProgramOptions{};
  }

  static std::map<std::pair<int, int>, double>& HalfLives() {
    static std::map<std::pair<int, int>, double> halfLives;
    return halfLives;
  }
  // A nuclide of the chart with its state and half-life (s).
  static void AddNuclide(int Z, int N, int state, double halfLife = -777) {
    SetNuclideState(Celement(Z, N, Z, true), state);
    HalfLives()[{Z, N}] = halfLife;
  }
  static void SetBranching(int Z, int N, double share) {
    gHalfLifeTables[kBranchingRatioTable]->SetEntry(Z + N, Z, share, 0);
  }

 private:
  RadiationHalfLifeSource savedSource_ = gRadiationHalfLife;
  int savedStage_ = 0;
};

}  // namespace zefa::testing_fixtures
