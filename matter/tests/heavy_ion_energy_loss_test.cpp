// Ranges, straggling and multiple scattering of heavy ions against an independent energy-loss
// code (Bethe theory with the Lindhard-Sorensen term, its straggling in integration mode).

#include <gtest/gtest.h>

#include "matter/angular_straggling.h"
#include "matter/range_table.h"
#include "matter/straggling.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

// Named here because the options and the straggling call take plain numbers.
constexpr int kLindhardSorensen = 2;
constexpr int kLibraryStraggling = 1;
constexpr int kIntegration = 1;

class HeavyIonEnergyLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    // The methods are set before the tables are dropped, so every table of a test is built with
    // them. TearDown restores the options only; tables left behind are told apart by the methods
    // in their key.
    gOptions->EnergyLoss = kLindhardSorensen;
    gOptions->EnergyStraggling = kLibraryStraggling;
    ResetRangeTables();
  }
  void TearDown() override { *gOptions = saved_; }

 private:
  ProgramOptions saved_;
};

TEST_F(HeavyIonEnergyLoss, Ranges) {
  struct Case {
    Celement ion;
    int zTarget;
    double energy;  // MeV/u
    double range;   // mg/cm2
    double tolerance;
  };
  const Case cases[] = {
      {Ion(92, 238), 13, 1.0, 5.52, 0.02},   {Ion(92, 238), 82, 1.0, 15.20, 0.02},
      {Ion(92, 238), 13, 10.0, 26.97, 0.02}, {Ion(92, 238), 13, 30.0, 88.44, 0.02},
      {Ion(92, 238), 13, 100.0, 435.9, 0.02}, {Ion(92, 238), 82, 10.0, 60.84, 0.02},
      {Ion(92, 238), 82, 100.0, 717.1, 0.02}, {Ion(54, 132), 79, 30.0, 173.2, 0.02},
      {Ion(36, 86), 13, 30.0, 112.9, 0.02},
  };
  for (const Case& c : cases) {
    // The ratio makes the tolerance relative: 0.02 allows 435.9 mg/cm2 to be off by 8.7.
    EXPECT_NEAR(Range(c.ion, c.energy, Element(c.zTarget)) / c.range, 1.0, c.tolerance)
        << c.ion.GetText() << " in Z " << c.zTarget << " from " << c.energy << " MeV/u";
  }
}

// Plane-angle width after 100 mg/cm2 of Al, integrated along the path: uranium loses 17 % of
// its energy there, carbon 2 %.
TEST_F(HeavyIonEnergyLoss, AngularStragglingOfTheLibraryMethod) {
  struct Case {
    Celement ion;
    double theta;  // mrad
  };
  // A light and a heavy ion, so that an error in how the width depends on the charge or on the
  // energy lost shows in at least one of them.
  const Case cases[] = {{Ion(92, 238), 2.02}, {Ion(6, 12), 2.41}};
  const Compound aluminium = Element(13);
  for (const Case& c : cases) {
    // The first 100 is the energy in MeV/u, the second the thickness in mg/cm2. A tolerance of 5 %
    // lets uranium's width lie between 1.92 and 2.12 mrad.
    EXPECT_NEAR(AngularStraggling(c.ion, 100.0, aluminium, 100.0, kAngularMoliere) / c.theta, 1.0,
                0.05)
        << c.ion.GetText();
  }
}

TEST_F(HeavyIonEnergyLoss, EnergyAndRangeStraggling) {
  struct Case {
    Celement ion;
    double energySigma;  // MeV/u after 100 mg/cm2
    double rangeSigma;   // mg/cm2
  };
  // The two energy widths per mass unit are nearly equal, yet carbon's range width is about 30
  // times uranium's. Swapped ions or a missing division by the mass would therefore show.
  const Case cases[] = {{Ion(92, 238), 0.0449, 0.387}, {Ion(6, 12), 0.0465, 11.40}};
  const Compound aluminium = Element(13);
  for (const Case& c : cases) {
    // Integration is asked for in the call and does not come from the options, as the energy
    // changes noticeably within the layer.
    EXPECT_NEAR(EnergyStraggling(c.ion, 100.0, aluminium, 100.0, -1, kIntegration) /
                    c.energySigma,
                1.0, 0.05)
        << c.ion.GetText();
    // Starts from the same 100 MeV/u but follows the ion until it stops, so no layer thickness is
    // given.
    EXPECT_NEAR(RangeStraggling(c.ion, 100.0, aluminium) / c.rangeSigma, 1.0, 0.05)
        << c.ion.GetText();
  }
}

}  // namespace
}  // namespace zefa
