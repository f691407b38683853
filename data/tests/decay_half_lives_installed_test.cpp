// Decay half-lives by the model formulas on the installed masses.
#include <gtest/gtest.h>

#include <cmath>

#include "data/tests/installed_data.h"
#include "deexcitation/barrier_widths.h"
#include "deexcitation/decay_half_lives.h"
#include "foundation/constants.h"
#include "foundation/nuclear_properties.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using DecayHalfLives = InstalledData;

TEST_F(DecayHalfLives, ProtonEmissionOf151LuByBothCodes) {
  const Celement lutetium(71, 80, 71, true);
  ASSERT_NEAR(NuclearProperty(lutetium, 2), -1.2410, 5e-4);
  gOptions->ProtonDecayL1p = 6;  // l = 5
  const struct {
    int code;
    double seconds;
  } cases[] = {{0, 0.01167}, {1, 0.01549}};
  for (const auto& c : cases) {
    gOptions->ProtonDecayCode = c.code;
    const double T = ProtonEmissionHalfLife(lutetium, nullptr);
    EXPECT_NEAR(T / c.seconds, 1.0, 0.01) << c.code;
    // Measured 78.4 ms: a bare penetrability is shorter, but by less than a decade.
    EXPECT_GT(T, 0.00784);
    EXPECT_LT(T, 0.0784);
  }
  *gOptions = ProgramOptions();
}

TEST_F(DecayHalfLives, ProtonEmissionOf147TmFromItsH11Orbital) {
  // The 69th proton sits in 1h11/2; measured 10^0.59 s. A bare penetrability
  // without a spectroscopic factor lies 0.2 to 1.7 decades shorter.
  const Celement thulium(69, 78, 69, true);
  for (int code : {0, 1}) {
    gOptions->ProtonDecayCode = code;
    const double T = ProtonEmissionHalfLife(thulium, nullptr);
    EXPECT_DOUBLE_EQ(T, 4.575e-22 / gDecayWidths[5]) << code;
    EXPECT_GT(std::log10(T), 0.59 - 1.7) << code << " " << std::log10(T);
    EXPECT_LT(std::log10(T), 0.59 - 0.2) << code;
  }
  *gOptions = ProgramOptions();
}

TEST_F(DecayHalfLives, AlphaAndFissionSystematics) {
  const struct {
    int Z, A, model;
    double log10Seconds;
  } alpha[] = {
      {84, 212, 1, -6.513}, {84, 212, 2, -6.598}, {84, 212, 3, -6.311},
      {92, 238, 1, 17.318}, {92, 238, 2, 17.339}, {92, 238, 3, 17.567},
  };
  for (const auto& c : alpha)
    EXPECT_NEAR(std::log10(AlphaDecayHalfLife(Celement(c.Z, c.A - c.Z, c.Z, true), c.model)), c.log10Seconds, 0.01)
        << c.A << " " << c.model;
  const struct {
    int Z, A;
    double log10Years;
  } fission[] = {{98, 252, 1.477}, {100, 256, -3.043}};
  for (const auto& c : fission) {
    const double T = SpontaneousFissionHalfLife(Celement(c.Z, c.A - c.Z, c.Z, true), 2);
    EXPECT_NEAR(std::log10(T / 31556926), c.log10Years, 0.01) << c.A;
  }
  // 238U's 10^16.32 years lie above the cap.
  EXPECT_EQ(SpontaneousFissionHalfLife(Celement(92, 146, 92, true), 2), kStableHalfLife);
}

}  // namespace
}  // namespace zefa
