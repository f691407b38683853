// The empirical charge-state formulas against values worked out independently from
// their definitions, and the behaviour at their limits.

#include "matter/charge_state_models.h"

#include <cmath>

#include "matter/charge_state_settings.h"
#include "matter/tests/charge_state_fixture.h"

namespace zefa {
namespace {

using testing::ChargeStateTest;
using ModelsTest = ChargeStateTest;

// The values go the whole way through the distribution and its width, with the model chosen by the
// option. With one element of full weight, mixing over components changes nothing and the formula
// itself is tested.
TEST_F(ModelsTest, FormulasGiveTheReferenceMeanAndWidth) {
  struct Case {
    int model, Z, A;
    double energy;
    int targetZ;
    bool gas;
    double mean, width;
  };
  const Case cases[] = {
      {kWingerModel, 92, 238, 100.0, 6, false, 88.5862052327224, 0.717186938218592},
      {kWingerModel, 36, 86, 50.0, 29, false, 35.0755920197315, 0.760826989374037},
      {kLeonModel, 92, 238, 500.0, 13, false, 90.5910473174415, 0.763116217644383},
      {kLeonModel, 18, 40, 8.0, 6, false, 17.1323834791148, 0.57573952752871},
      {kShimaModel, 18, 40, 2.0, 6, false, 14.0220690917869, 1.09236548481106},
      {kShimaModel, 54, 132, 4.0, 79, false, 35.8576069274263, 2.10563097980781},
      {kSchiwietzModel, 92, 238, 10.0, 6, false, 69.0184363961762, 2.23076825848473},
      {kSchiwietzModel, 36, 84, 5.0, 7, true, 26.505606191145, 1.49915943433178},
  };
  for (const Case& c : cases) {
    gOptions->ChargeStateMethod = c.model;
    Compound material = Element(c.targetZ);
    if (c.gas) material.SetGas();
    double width = 0;
    const double mean = ChargeStateMeanAndWidth(Ion(c.Z, c.A), c.energy, material, width, false);
    // The references take 931.494061 MeV per u; the CODATA 2018 unit moves them by < 1e-6.
    EXPECT_NEAR(mean, c.mean, 1e-6) << "model " << c.model << " Z " << c.Z;
    EXPECT_NEAR(width, c.width, 1e-6) << "model " << c.model << " Z " << c.Z;
    EXPECT_NEAR(Sum(c.Z), 1.0, 1e-12) << "model " << c.model << " Z " << c.Z;
  }
}

TEST_F(ModelsTest, AtRestEveryModelGivesChargeOne) {
  // Relies on the model numbers running without a gap from Winger to Schiwietz, the code models
  // between them included.
  for (int model = kWingerModel; model <= kSchiwietzModel; ++model) {
    ChargeFractions f{};
    // A leftover bare fraction, which the direct call below must clear.
    f[0] = 1;
    gOptions->ChargeStateMethod = model;
    // An energy of 1e-11 is positive but already counts as rest. The returned mean is 0, while the
    // whole fraction sits at index 49, which is 50 - 49 = charge 1.
    EXPECT_EQ(ChargeStateDistribution(Ion(50, 120), 1e-11, Element(6), false), 0) << model;
    EXPECT_EQ(gChargeStateFractions[49], 1) << model;
    EXPECT_EQ(Sum(50), 1) << model;
    EXPECT_EQ(WingerChargeStates(f, Ion(50, 120), 0, 6), 0);
    EXPECT_EQ(f[49], 1);
    EXPECT_EQ(f[0], 0);
  }
}

TEST_F(ModelsTest, WingerAtVeryHighVelocityGivesTheBareIon) {
  ChargeFractions f{};
  const double q = WingerChargeStates(f, Ion(6, 12), 5000, 79);
  EXPECT_NEAR(q, 6, 0.01);
  EXPECT_NEAR(f[0], 1, 1e-6);
}

TEST_F(ModelsTest, LeonPowerOutOfRangeIsResetInPlace) {
  ChargeFractions f{};
  // Set to the value that a reset gives, so the reference is what each bad power must reproduce.
  gLeonCoefficients.power = 0.477;
  const double reference = LeonChargeStates(f, Ion(36, 86), 60, 13);
  for (double bad : {0.0, -1.0, 11.0}) {
    gLeonCoefficients.power = bad;
    EXPECT_DOUBLE_EQ(LeonChargeStates(f, Ion(36, 86), 60, 13), reference) << bad;
    // The reset changes the global coefficient itself, not a local copy, so later calls see 0.477
    // too.
    EXPECT_EQ(gLeonCoefficients.power, 0.477);
  }
}

TEST_F(ModelsTest, WidthHelpers) {
  EXPECT_EQ(SchiwietzWidthFactor(0, 92), 1);
  // A first argument of zero or less gives 1, as the formula below divides by it.
  EXPECT_EQ(SchiwietzWidthFactor(-3, 92), 1);
  // Here 0.37 * 92^0.6 is 5.58, so the factor is sqrt(7.58 / 2) = 1.95.
  EXPECT_NEAR(SchiwietzWidthFactor(2, 92), std::sqrt((2 + 0.37 * std::pow(92, 0.6)) / 2), 1e-12);
  // The width function takes the logarithms of its quantities, not the quantities.
  EXPECT_GT(WingerWidth(std::log(5.0), std::log(92.0), std::log(6.0)), 0);
}

}  // namespace
}  // namespace zefa
