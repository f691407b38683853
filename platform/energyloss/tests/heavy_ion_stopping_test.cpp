// Stopping of partially stripped heavy ions against an independent energy-loss code: the
// effective charge of the low-energy stopping, the join to Bethe theory, the effective
// charge of the Bethe part and its Barkas factor in light and heavy targets.

#include <gtest/gtest.h>

#include "platform/energyloss/element_data.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/tests/test_ions.h"

namespace zefa {
namespace {

using testing::Ion;

constexpr Ion kArgon{18, 39.962};
constexpr Ion kKrypton{36, 85.911};
constexpr Ion kXenon{54, 131.904};
constexpr Ion kUranium{92, 238.051};

double TotalStopping(const Ion& ion, int zTarget, double energy) {
  return dedx(ion.z, zTarget, ion.mass, Get_SCOEF(zTarget, 4), nullptr, 0.0, 1.0, energy, false,
              1);
}

TEST(HeavyIonStopping, WholeIonStoppingWithLindhardSorensen) {
  struct Case {
    Ion ion;
    int zTarget;
    double energy;     // MeV/u
    double reference;  // MeV/(mg/cm2)
    double tolerance;
  };
  const Case cases[] = {
      {kUranium, 13, 1.0, 74.68, 0.05},    {kUranium, 82, 1.0, 27.55, 0.05},
      {kUranium, 13, 10.0, 100.61, 0.02},  {kUranium, 13, 30.0, 62.99, 0.002},
      {kUranium, 13, 100.0, 39.44, 0.002}, {kUranium, 82, 30.0, 39.22, 0.002},
      {kUranium, 82, 100.0, 25.15, 0.002}, {kXenon, 79, 10.0, 27.58, 0.02},
      {kXenon, 79, 30.0, 18.25, 0.002},    {kKrypton, 13, 30.0, 15.42, 0.002},
      {kUranium, 4, 30.0, 67.3, 0.002},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TotalStopping(c.ion, c.zTarget, c.energy) / c.reference, 1.0, c.tolerance)
        << "Z " << c.ion.z << " in Z " << c.zTarget << " at " << c.energy << " MeV/u";
  }
}

TEST(HeavyIonStopping, EffectiveChargeFractionOfTheLowEnergyStopping) {
  struct Case {
    Ion ion;
    double fraction;
  };
  const Case cases[] = {{kUranium, 0.225}, {kXenon, 0.326}, {kKrypton, 0.412}, {kArgon, 0.590}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ZieglerEffectiveChargeFraction(c.ion.z, 1.0, 13) / c.fraction, 1.0, 0.01)
        << "Z " << c.ion.z;
  }
}

// The low-energy stopping alone holds up to 10 MeV/u, Bethe theory alone from 30 MeV/u; the
// join between them is continuous at both ends.
TEST(HeavyIonStopping, JoinIsContinuousAtBothEnds) {
  for (const Ion ion : {Ion{1, 1.007276}, Ion{6, 12.0}, kKrypton, kUranium}) {
    for (int zTarget : {4, 13, 82}) {
      for (double edge : {10.0, 30.0}) {
        const double below = TotalStopping(ion, zTarget, edge * (1.0 - 1e-7));
        const double above = TotalStopping(ion, zTarget, edge * (1.0 + 1e-7));
        EXPECT_NEAR(above / below, 1.0, 1e-5)
            << "Z " << ion.z << " in Z " << zTarget << " at " << edge;
      }
    }
  }
}

}  // namespace
}  // namespace zefa
