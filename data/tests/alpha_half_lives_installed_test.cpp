// The default alpha-decay model on the installed evaluated half-lives and,
// without them, on its formula model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/tests/installed_data.h"
#include "deexcitation/decay_half_lives.h"
#include "deexcitation/half_life_methods.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nuclear_properties.h"
#include "settings/program_options.h"
#include "tools/nucleardata/decay_calculator_views.h"
#include "tools/nucleardata/half_life_statics.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;

class AlphaHalfLives : public InstalledData {
 protected:
  AlphaHalfLives() { gHalfLifeTables[kAlphaHalfLifeTable] = std::make_unique<s_me_table>(nullptr, 0, false); }
  ~AlphaHalfLives() override { gHalfLifeTables[kAlphaHalfLifeTable].reset(); }
  static void LoadEvaluated() { gHalfLifeTables[kAlphaHalfLifeTable]->Read(kProgramDir + "/bin/alpha_halflives.ztime"); }
};

// Measured partial alpha half-lives (NUBASE2020), log10 s.
const struct {
  int Z, A;
  double log10Seconds;
} kEvenEvenEmitters[] = {
    {60, 144, 22.86}, {62, 146, 15.33}, {64, 148, 9.35},  {78, 190, 19.18}, {84, 210, 7.08},
    {86, 222, 5.52},  {88, 226, 10.70}, {90, 232, 17.64}, {92, 238, 17.15}, {98, 252, 7.93},
};

TEST_F(AlphaHalfLives, DefaultModelTakesTheEvaluatedPartialHalfLife) {
  LoadEvaluated();
  // 210Po 138.376 d, all alpha; 252Cf 2.645 y (NUBASE2020's year, 31556926 s)
  // with 96.8972 % alpha; 212Po 294.4 ns.
  EXPECT_NEAR(AlphaDecayHalfLife(Nucleus(84, 210), 0) / (138.376 * 86400), 1, 1e-6);
  EXPECT_NEAR(AlphaDecayHalfLife(Nucleus(98, 252), 0) / (2.645 * 31556926 / 0.968972), 1, 1e-6);
  EXPECT_NEAR(AlphaDecayHalfLife(Nucleus(84, 212), 0) / 294.4e-9, 1, 1e-3);
  // 211Bi 2.14 min, alpha "~100" %, beta- 0.276 %: alpha takes the rest.
  EXPECT_NEAR(AlphaDecayHalfLife(Nucleus(83, 211), 0) / (2.14 * 60 / 0.99724), 1, 1e-6);
  // 144Nd's 2.29e15 years lie above the cap: a bound.
  EXPECT_EQ(AlphaDecayHalfLife(Nucleus(60, 144), 0), kStableHalfLife);
  EXPECT_EQ(AlphaDecayView(Nucleus(60, 144), 0).texts.at(kFirstModelValue), "> 1e20 s");
}

// The table of partial alpha half-lives has no hydrogen cells: the window
// shows no alpha-decay half-life for 1H, 2H and 3H (the mass table's preset
// hydrogen mass excesses once read as 7.29, 13.1 and 14.9 s).
TEST_F(AlphaHalfLives, TheNuclideDatabaseWindowShowsNoAlphaDecayForHydrogen) {
  LoadEvaluated();
  for (int A = 1; A <= 3; ++A) {
    EXPECT_EQ(HalfLifeTableValue(kAlphaHalfLifeTable, Nucleus(1, A)), kAbsentValue) << A;
    EXPECT_EQ(HalfLifeStaticTexts(Nucleus(1, A)).at(kAlphaDecayHalfLife), " ") << A;
  }
}

TEST_F(AlphaHalfLives, WithoutEvaluatedValuesTheFormulaModelLiesWithinADecade) {
  for (const auto& c : kEvenEvenEmitters) {
    const double T = AlphaDecayHalfLife(Nucleus(c.Z, c.A), 0);
    EXPECT_EQ(T, AlphaDecayHalfLife(Nucleus(c.Z, c.A), kAlphaFormulaFallback)) << c.A;
    if (c.log10Seconds > 20)
      EXPECT_EQ(T, kStableHalfLife) << c.A;  // the cap, a bound the measured value agrees with
    else
      EXPECT_NEAR(std::log10(T), c.log10Seconds, 1) << c.A;
  }
}

TEST_F(AlphaHalfLives, AModelWithoutAValueLeavesItToTheFormulaNotToAConstant) {
  // The database model knows no 290Ds; its Q alpha from the mass formula is above 6 MeV.
  gOptions->AlphaDecayModel = 4;
  const Celement nucleus = Nucleus(110, 290);
  ASSERT_EQ(AlphaDecayHalfLife(nucleus, 4), kAbsentValue);
  const double formula = AlphaDecayHalfLife(nucleus, kAlphaFormulaFallback);
  ASSERT_GT(NuclearProperty(nucleus, kQAlpha, nullptr, kWorkingTableCode), 6);
  ASSERT_TRUE(formula > 0 && formula < kStableHalfLife && formula != 1e-5) << formula;
  EXPECT_EQ(HalfLifeByMethod(nucleus, 2, true), formula);
  *gOptions = ProgramOptions();
}

}  // namespace
}  // namespace zefa
