#include "deexcitation/evaporation_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "deexcitation/tests/evaporation_fixture.h"

namespace zefa {
namespace {

class EvaporationRunTest : public testing::EvaporationTest {};

TEST_F(EvaporationRunTest, Smoke) {
  UseBeam(20, 28, 100, 4, 100);
  ManagementAbrationAblation run(false, Celement(20, 28), 0, kRunOneNucleus, false, 1, EvaporationFiles{}, 17, 23, 1.0,
                                 0, nullptr, 0);
  for (AbraAbla* a = run.First(); a; a = run.Next())
    if (a->csRest > 1e-4 || a->csSum > 1e-3)
      std::printf("%d %d rest %g sum %g lost %g evap %g\n", a->GetZ(), a->GetN(), a->csRest, a->csSum, a->csLost,
                  a->csEvapor);
  std::printf("total rest %g lost %g\n", run.totalRest, run.totalLost);
}

}  // namespace
}  // namespace zefa
