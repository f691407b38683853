#pragma once
// The world the chart draws: a few nuclei in the state tables, the setting
// fragment 132Sn, a beam of 48Ca, the selection and an empty registry; all
// put back afterwards.

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"

namespace zefa::testing_fixtures {

class ChartTest : public testing::Test {
 protected:
  ChartTest() {
    AllocateChartTables();
    gSettingNucleus = &setting_;
    gSelectedNucleus = &selected_;
    gProjectile = &beam_;
  }
  ~ChartTest() override {
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    gNuclideStateTable.clear();
    gDiscoveryTable.clear();
    gRateStateTable.clear();
  }

  static void SetState(int Z, int N, int state) { SetNuclideState(Celement(Z, N, Z, true), state); }
  // Every nucleus of Z and N within the ranges gets a state from its neutron excess.
  static void FillStates(int firstZ, int lastZ, int firstN, int lastN) {
    for (int Z = firstZ; Z <= lastZ; ++Z)
      for (int N = firstN; N <= lastN; ++N) SetState(Z, N, 1 + (N - Z + 40) % 18);
  }

  EmptyRegistry registry_;
  Creglage setting_{50, 82};
  Creglage selected_{50, 82};
  Cproj beam_{20, 28, 20, 140.0, 1e10, kPps};
};

}  // namespace zefa::testing_fixtures
