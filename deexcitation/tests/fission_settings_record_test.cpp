/*
 * Checks when a stored record of a fission model still stands for the current model and settings.
 * Store takes a snapshot, and Matches compares it with a model and the global options, beam and
 * masses. When its second argument is true, a failed comparison also stores the present state, so
 * the next call succeeds. The cases change one input at a time, between Store and Matches.
 */
#include "deexcitation/fission_settings_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/tests/options_model_source.h"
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
    // The whole option set is saved, so a test may alter any field and TearDown puts it back.
    savedOptions_ = *gOptions;
    gProjectile = &beam_;
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    gProjectile = nullptr;
  }
  // Members are built in this order before SetUp runs: fissile_ is constructed while source_
  // exists, but before SetUp points gProjectile at beam_.
  ProgramOptions savedOptions_;
  testing::OptionsModelSource source_;
  Cproj beam_{92, 146, 92, 500.0, 1.0, kPnA};
  FissionCS fissile_{Celement(92, 146), kCoulombFission, 20.0, 100.0};
};

TEST_F(FissionCompareTest, EmptyRecordMatchesAndStoredRecordNeedsANucleus) {
  FissionCompare key;
  // A record that was never stored matches the absence of a nucleus; once something is stored, a
  // null pointer no longer does.
  EXPECT_TRUE(key.Matches(nullptr, false));
  key.Store(&fissile_, true);
  EXPECT_FALSE(key.Matches(nullptr, false));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, AnotherFissileNucleusInvalidates) {
  FissionCompare key;
  key.Store(&fissile_, true);
  const FissionCS other(Celement(92, 144), kCoulombFission, 20.0, 100.0);
  EXPECT_FALSE(key.Matches(&other, false));
}

TEST_F(FissionCompareTest, FissileCrossSectionToleranceIsOnePercent) {
  struct Case {
    double factor;
    bool matches;
  };
  // Against a stored 100 mb, 100.9 and 99.1 pass while 101.5 and 98.5 fail. No case sits on the 1%
  // edge itself, where rounding would decide.
  for (const Case& c : {Case{1.009, true}, Case{0.991, true}, Case{1.015, false}, Case{0.985, false}}) {
    FissionCompare key;
    key.Store(&fissile_, true);
    const FissionCS changed(fissile_, kCoulombFission, 20.0, 100.0 * c.factor);
    EXPECT_EQ(key.Matches(&changed, false), c.matches) << c.factor;
  }
}

// The settings the record holds are those of the digest, exact: the beam's energy under the
// mechanisms whose model reads it.
TEST_F(FissionCompareTest, EveryChangeOfTheSettingsInvalidatesExactly) {
  struct Case {
    const char* name;
    int mechanism;
    std::function<void()> change;
    bool matches;
  };
  // Toggling with ^= 1 changes an option whatever its current value. The energy steps of 1% would
  // pass the tolerance of the cross section, which shows that the energy has none; under abrasion
  // fission even 25% more is ignored.
  const Case cases[] = {
      {"unchanged", kCoulombFission, [] {}, true},
      {"energy 1.01 times under Coulomb fission", kCoulombFission, [this] { beam_.SetEnergy(505.0); }, false},
      {"energy 0.99 times under fusion-fission", kFusionFission, [this] { beam_.SetEnergy(495.0); }, false},
      {"energy under abrasion fission", kAbrasionFissionLow, [this] { beam_.SetEnergy(625.0); }, true},
      {"barrier model", kCoulombFission, [] { gOptions->FissionBarrierMode ^= 1; }, false},
      {"Kramers dissipation", kAbrasionFissionLow, [] { gOptions->DissipationKramers ^= 1; }, false},
      {"manual excitation 1.01 times", kCoulombFission, [] { gOptions->FisEXmanually *= 1.01; }, false},
      {"shell position", kFusionFission, [] { gOptions->FissionShells[1].N += 1; }, false},
      {"function points", kCoulombFission, [] { gOptions->FisDeexcitFunctionPoints ^= 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramOptions options = *gOptions;
    gOptions->MainMechanism = c.mechanism;
    // The beam is not part of the options restored after each case, so its energy is reset by
    // hand. Mechanism and energy must be in place before Store, or they would count as the change.
    beam_.SetEnergy(500.0);
    FissionCompare key;
    key.Store(&fissile_, true);
    c.change();
    EXPECT_EQ(key.Matches(&fissile_, false), c.matches);
    *gOptions = options;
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
  // Only the mass excess moves, by 5; the error is handed back as it was read.
  masses.model->SetUserEntry(132, 50, excess + 5, error, 0, true);
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, MismatchStoresAnewWhenAsked) {
  // Under Coulomb fission the energy is compared, so a record stored without it cannot match.
  gOptions->MainMechanism = kCoulombFission;
  FissionCompare key;
  key.Store(&fissile_, false);  // no energy: the first comparison fails
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));
}

TEST_F(FissionCompareTest, InvalidatedRecordNeverMatches) {
  FissionCompare key;
  key.Store(&fissile_, true);
  key.Invalidate();
  // With false nothing is stored, so the record stays invalid for the next call.
  EXPECT_FALSE(key.Matches(&fissile_, false));
  EXPECT_FALSE(key.Matches(&fissile_, true));
  EXPECT_TRUE(key.Matches(&fissile_, false));  // stored anew
}

}  // namespace
}  // namespace zefa
