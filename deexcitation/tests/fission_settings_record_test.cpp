#include "deexcitation/fission_settings_record.h"

#include <gtest/gtest.h>

#include "deexcitation/fission_fragment_yields.h"
#include "beamline/optimum_target_run.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/tests/mass_model_fixture.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

class FissionCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    gProjectile = &beam_;
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    gProjectile = nullptr;
  }
  ProgramOptions savedOptions_;
  Cproj beam_{92, 146, 92, 500.0, 1.0, kPnA};
  FissionCS fissile_{Celement(92, 146), kCoulombFission, 20.0, 100.0};
};

TEST_F(FissionCompareTest, EmptyRecordMatchesAndStoredRecordNeedsANucleus) {
  FissionCompare key;
  EXPECT_TRUE(key.Matches(nullptr, false));
  key.Store(&fissile_, true);
  EXPECT_FALSE(key.Matches(nullptr, false));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, FissileCrossSectionToleranceIsOnePercent) {
  struct Case {
    double factor;
    bool matches;
  };
  for (const Case& c : {Case{1.009, true}, Case{0.991, true}, Case{1.015, false}, Case{0.985, false}}) {
    FissionCompare key;
    key.Store(&fissile_, true);
    const FissionCS changed(fissile_, kCoulombFission, 20.0, 100.0 * c.factor);
    EXPECT_EQ(key.Matches(&changed, false), c.matches) << c.factor;
  }
}

TEST_F(FissionCompareTest, BeamEnergyCountsOnlyForFusionAndCoulombFission) {
  struct Case {
    int mechanism;
    double energy;
    bool matches;
  };
  const Case cases[] = {{kCoulombFission, 575.0, true},
                        {kCoulombFission, 625.0, false},
                        {kFusionFission, 625.0, false},
                        {kAbrasionFissionLow, 625.0, true}};
  for (const Case& c : cases) {
    gOptions->MainMechanism = c.mechanism;
    beam_.SetEnergy(500.0);
    FissionCompare key;
    key.Store(&fissile_, true);
    beam_.SetEnergy(c.energy);
    EXPECT_EQ(key.Matches(&fissile_, false), c.matches) << c.mechanism << " " << c.energy;
  }
}

// The fragments' masses and Q values come from the mass tables: a user mass
// entered after the record was stored makes a new model.
TEST_F(FissionCompareTest, AChangedUserMassInvalidates) {
  const testing::FormulaMasses masses;
  FissionCompare key;
  key.Store(&fissile_, true);
  double error = 0;
  const double excess = masses.model->LookupAZ(132, 50, &error, s_mass::kWorkingTable);
  masses.model->SetUserEntry(132, 50, excess + 5, error, 0, true);
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, MismatchStoresAnewWhenAsked) {
  gOptions->MainMechanism = kCoulombFission;
  FissionCompare key;
  key.Store(&fissile_, false);  // no energy: the first comparison fails
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, ShellWidthsNeverInvalidateButShellPositionsDo) {
  FissionCompare key;
  key.Store(&fissile_, true);
  gOptions->FissionShells[0].width *= 2;
  gOptions->FissionShells[1].width *= 0.5;
  EXPECT_TRUE(key.Matches(&fissile_, false));
  gOptions->FissionShells[1].N += 1;
  EXPECT_FALSE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, FunctionPointsAreSkippedDuringTheOptimumTargetRun) {
  gOptions->MainMechanism = kCoulombFission;
  FissionCompare key;
  key.Store(&fissile_, true);
  gOptions->FisDeexcitFunctionPoints = 1;
  EXPECT_FALSE(key.Matches(&fissile_, false));
  gOptimumTargetRun = true;
  EXPECT_TRUE(key.Matches(&fissile_, false));
  gOptimumTargetRun = false;
}

TEST_F(FissionCompareTest, InvalidatedRecordNeverMatches) {
  FissionCompare key;
  key.Store(&fissile_, true);
  key.Invalidate();
  EXPECT_FALSE(key.Matches(&fissile_, false));
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));  // stored anew
}

}  // namespace
}  // namespace zefa
