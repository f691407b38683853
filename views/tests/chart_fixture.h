#pragma once
// The world the chart draws: a few nuclei in the state tables, the setting
// fragment 132Sn, a beam of 48Ca, the selection and an empty registry; all
// put back afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tests/registry_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"

namespace zefa::testing_fixtures {

class ChartTest : public ::testing::Test {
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

  // A chart like the real one for the renderings: a band along the valley of
  // stability, stable in the middle, beta- on the neutron-rich side, beta+
  // (alpha for heavy nuclei) on the other, unknown at the edges.
  static void FillChartBand() {
    for (int A = 1; A <= 300; ++A) {
      const double valleyZ = A / (1.98 + 0.0155 * std::cbrt(A * A));
      const double halfWidth = 1.5 + 0.06 * A;
      for (int Z = 1; Z <= std::min(A, 120); ++Z) {
        const double d = Z - valleyZ;
        if (std::abs(d) > halfWidth) continue;
        int state = d < -0.6 ? kStateBetaMinus : d > 0.6 ? (A > 150 ? 5 : kStateBetaPlus) : kStateStable;
        if (std::abs(d) > halfWidth - 1.2) state = kStateUnknown;
        SetState(Z, A - Z, state);
      }
    }
  }

  EmptyRegistry registry_;
  Creglage setting_{50, 82};
  Creglage selected_{50, 82};
  Cproj beam_{20, 28, 20, 140.0, 1e10, kPps};
};

}  // namespace zefa::testing_fixtures
