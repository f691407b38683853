/*
 * Compares a table of energy and angular straggling widths with the functions that compute them
 * directly. Inside its range of energy and path the table may differ by 2%; outside it must give
 * the direct result exactly.
 */
#include "deexcitation/layer_straggling_table.h"

#include <gtest/gtest.h>

#include "matter/angular_straggling.h"
#include "matter/straggling.h"

namespace zefa {
namespace {

TEST(LayerStragglingTable, ReadsCloseToTheDirectWidths) {
  const Celement carbon(6, 6, 6);
  const Compound gold(79, 10, kMgPerCm2);
  const LayerStragglingTable table(carbon, gold, 20, 40, 30);
  // The points lie within the 20 to 40 MeV/u and 30 mg/cm2 the table was built for.
  for (double energy : {20.7, 27.3, 39.1}) {
    for (double path : {0.37, 4.2, 11.9, 28.5}) {
      SCOPED_TRACE(::testing::Message() << energy << " MeV/u, " << path << " mg/cm2");
      double energyWidth = 0, angularWidth = 0;
      table.Widths(energy, path, energyWidth, angularWidth);
      EXPECT_NEAR(energyWidth / EnergyStraggling(carbon, energy, gold, path, -1, -1), 1.0, 0.02);
      EXPECT_NEAR(angularWidth / AngularStraggling(carbon, energy, gold, path, -1), 1.0, 0.02);
    }
  }
}

TEST(LayerStragglingTable, OutsideTheTableComputesDirectly) {
  const Celement carbon(6, 6, 6);
  const Compound gold(79, 10, kMgPerCm2);
  const LayerStragglingTable table(carbon, gold, 20, 40, 30);
  // One point below the energy range, one above it, and one beyond the largest path.
  for (auto [energy, path] : {std::pair{15.0, 5.0}, std::pair{45.0, 5.0}, std::pair{30.0, 60.0}}) {
    double energyWidth = 0, angularWidth = 0;
    table.Widths(energy, path, energyWidth, angularWidth);
    EXPECT_EQ(energyWidth, EnergyStraggling(carbon, energy, gold, path, -1, -1));
    EXPECT_EQ(angularWidth, AngularStraggling(carbon, energy, gold, path, -1));
  }
  // Started at 1, so the zeros expected for a zero path must be written by the call.
  double energyWidth = 1, angularWidth = 1;
  table.Widths(30, 0, energyWidth, angularWidth);
  EXPECT_EQ(energyWidth, 0.0);
  EXPECT_EQ(angularWidth, 0.0);
}

}  // namespace
}  // namespace zefa
