/*
 * Checks level densities and the quantities behind them: the density parameter, pairing shift,
 * temperature and its inverse, and the thermal energy of a residue. The functions read the global
 * evaporation settings, so tests that need fixed corrections call Manual first and the fixture
 * restores the defaults afterwards. Expected values come from closed formulas written out here, or
 * from continuity where two branches meet.
 */
#include "deexcitation/level_density.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/guarded_exp.h"
#include "foundation/mass_formula.h"
#include "foundation/nucleus.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

// Density parameter without shell or pairing effects. For A = 100 it is 11.1 + 0.107 x 21.54 =
// 13.405, the figure used in the first test.
double SmoothA(double A) { return 0.111 * A + 0.107 * std::pow(A, 2.0 / 3.0); }

class LevelDensityTest : public ::testing::Test {
 protected:
  // The settings are global; without this reset a manual mode would carry over into the next test.
  void TearDown() override { gEvaporationSettings = EvaporationSettings{}; }
  // Manual mode with the given state-density mode.
  static void Manual(int stateDensityMode) {
    gEvaporationSettings.Mode_manual = 1;
    gEvaporationSettings.StateDensityMode = static_cast<int16_t>(stateDensityMode);
  }
};

TEST_F(LevelDensityTest, PlainFermiGasWithoutCorrections) {
  Manual(0);
  const Celement tin(50, 50);
  EXPECT_NEAR(LevelDensityParameter(tin, 10.0, false, true), 13.405, 5e-4);
  EXPECT_DOUBLE_EQ(PairingEnergy(tin, false), 0.0);
  const double a = SmoothA(100);
  // Without pairing, E = a T^2 holds at every energy, so 40 MeV gives sqrt(40 / 13.405) = 1.73
  // MeV.
  for (double E : {0.5, 3.0, 40.0}) EXPECT_NEAR(NuclearTemperature(tin, E, false), std::sqrt(E / a), 1e-12) << E;
  EXPECT_DOUBLE_EQ(NuclearTemperature(tin, 0.0, false), 0.0);
  // Matching energy 1.5 x 3.125 / a: the density is continuous across it.
  const double Um = 4.6875 / a;
  // The two points lie a billionth to either side of the matching energy, about 0.35 MeV here, so
  // only a jump between the branches could move the ratio from 1.
  EXPECT_NEAR(static_cast<double>(LevelDensity(tin, Um * (1 - 1e-9), false) / LevelDensity(tin, Um * (1 + 1e-9), false)),
              1.0, 1e-6);
  // Above it the Fermi-gas form divided by 1.71.
  const double U = 20.0;
  const double rho = 0.14770448757545968 * std::pow(a, -0.25) * std::pow(U, -1.25) * std::exp(2 * std::sqrt(a * U)) / 1.71;
  EXPECT_NEAR(static_cast<double>(LevelDensity(tin, U, false)) / rho, 1.0, 1e-12);
}

TEST_F(LevelDensityTest, PairingShiftByParity) {
  // Automatic mode with the default A_Pairing: every nucleus above A = 1 with Z > 2.
  const struct {
    int Z, N;
    bool fission;
    double delta;
  } cases[] = {
      {62, 82, false, 2.0},                      // even-even A = 144: 2 x 12 / 12
      {62, 82, true, 2 * 14.0 / 12},             // saddle constant
      {63, 82, false, 12.0 / std::sqrt(145.0)},  // odd A
      {63, 83, false, 0.0},                      // odd-odd
      {2, 2, false, 0.0},                        // Z <= 2
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PairingEnergy(Celement(c.Z, c.N), c.fission), c.delta, 1e-12) << c.Z << " " << c.N;
  // The even-even nucleus that had a shift of 2 MeV in automatic mode has none in this manual
  // mode.
  Manual(0);
  EXPECT_DOUBLE_EQ(PairingEnergy(Celement(62, 82), false), 0.0);
}

TEST_F(LevelDensityTest, SaddleRatioOfTheParameter) {
  const struct {
    int Z;
    double ratio;
  } cases[] = {{80, 1.08}, {85, 1.08}, {87, 1.06}, {89, 1.04}, {92, 1.04}};
  // The sampled ratios stay at 1.08 up to Z 85, pass 1.06 at 87 and stay at 1.04 from 89. Shell
  // damping is switched off by the last argument, so it cannot enter the quotient.
  for (const auto& c : cases) {
    const Celement nucleus(c.Z, 140);
    EXPECT_NEAR(LevelDensityParameter(nucleus, 30, true, false) / LevelDensityParameter(nucleus, 30, false, false),
                c.ratio, 1e-12)
        << c.Z;
  }
}

TEST_F(LevelDensityTest, ShellDampingFadesWithEnergyAndIsFloored) {
  const Celement lead(82, 126);
  const double a0 = SmoothA(208);
  const double dW = ShellCorrectionEnergy(lead);
  ASSERT_LT(dW, 0);  // closed shells lower a at low energy
  EXPECT_LT(LevelDensityParameter(lead, 5, false, true), a0);
  // At 500 MeV the exponential of the damping has died out and 1 + dW / (E - delta) remains. For A
  // = 208 delta is 24 / 14.42 = 1.66 MeV, so the divisor is 498.34.
  EXPECT_NEAR(LevelDensityParameter(lead, 500, false, true), a0 * (1 + dW / (500 - 2 * 12 / std::sqrt(208.0))), 1e-6);
  EXPECT_DOUBLE_EQ(LevelDensityParameter(lead, 5, false, false), a0);
  // However strong the shell effect, the parameter does not fall under half its smooth value; the
  // small allowance is for rounding.
  EXPECT_GE(LevelDensityParameter(lead, 0.0, false, true), 0.5 * a0 - 1e-12);
  EXPECT_DOUBLE_EQ(LevelDensityParameter(Celement(0, 0), 5, false, true), 0.0);
}

TEST_F(LevelDensityTest, TemperatureIsContinuousAtTheLowEnergyBranch) {
  const Celement samarium(62, 82);  // delta = 2 MeV
  // The branches meet 2 MeV above the pairing shift, hence at 4 MeV for this nucleus.
  const double E1 = 2.0 + 2.0;
  EXPECT_NEAR(NuclearTemperature(samarium, E1 - 1e-9, false), NuclearTemperature(samarium, E1 + 1e-9, false), 1e-7);
  const double T3 = NuclearTemperature(samarium, 3.0, false);  // parabola: below the value at E1, above 0
  EXPECT_GT(T3, 0);
  EXPECT_LT(T3, NuclearTemperature(samarium, E1, false));
  // An odd-odd nucleus has no pairing shift and never takes the parabola.
  const Celement europium(63, 83);
  EXPECT_NEAR(NuclearTemperature(europium, 1.0, false),
              std::sqrt(1.0 / LevelDensityParameter(europium, 1.0, false, true)), 1e-12);
}

TEST_F(LevelDensityTest, ExcitationFromTemperatureInvertsTheTemperature) {
  for (const Celement& nucleus : {Celement(50, 70), Celement(92, 146)}) {
    for (double T : {0.8, 2.0, 5.0}) {
      const double E = ExcitationFromTemperature(nucleus, T, false);
      // The inverse is checked by going back through the temperature, to 0.2% of T, and not
      // against tabulated energies.
      EXPECT_NEAR(NuclearTemperature(nucleus, E, false), T, 2e-3 * T) << nucleus.GetZ() << " " << T;
    }
  }
  EXPECT_DOUBLE_EQ(ExcitationFromTemperature(Celement(50, 70), 1e-7, false), 0.0);
}

TEST_F(LevelDensityTest, ResidualThermalEnergySolvesItsEquation) {
  const Celement nucleus(50, 70);
  for (double E : {0.5, 8.0, 60.0}) {
    const double U = ResidualThermalEnergy(nucleus, E);
    const double a = LevelDensityParameter(nucleus, E, false, true);
    // The thermal energy U and a multiple of the temperature sqrt(U / a) must add up to E. The
    // parameter a is taken at E, not at U, so the test has to do the same.
    EXPECT_NEAR(U + gEvaporationSettings.Energy_in_T * std::sqrt(U / a), E, 1e-9) << E;
  }
  // A negative energy has no solution and is handed back unchanged.
  EXPECT_DOUBLE_EQ(ResidualThermalEnergy(nucleus, -2.0), -2.0);
}

TEST_F(LevelDensityTest, BelowTheMatchingEnergyLnRhoIsAStraightLine) {
  Manual(1);  // pairing without shell damping: a is the same at every energy
  const Celement samarium(62, 82);
  const auto lnRho = [&](double E) { return std::log(static_cast<double>(LevelDensity(samarium, E, false))); };
  // Both differences span 0.1 MeV, so they compare as slopes without a division. The first pair
  // lies above the pairing shift of 2 MeV, the second below it.
  const double slope1 = lnRho(2.2) - lnRho(2.1);
  const double slope2 = lnRho(1.0) - lnRho(0.9);  // below delta too
  EXPECT_NEAR(slope1, slope2, 1e-9);
}

TEST(GuardedPowers, LimitTheirArguments) {
  EXPECT_NEAR(static_cast<double>(SafePower(2.0, 10.0)), 1024.0, 1e-9);
  // The argument is cut at 11356, close to the largest exponent an 80-bit long double can hold.
  EXPECT_EQ(SafeExpLong(20000.0), std::exp(11356.0L));
  EXPECT_TRUE(std::isfinite(static_cast<double>(SafePower(1e308, -1.0))));
}

}  // namespace
}  // namespace zefa
