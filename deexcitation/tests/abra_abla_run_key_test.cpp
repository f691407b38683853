/*
 * Checks when a stored run key still stands for a run: each test stores the key with last Z 5,
 * changes one setting or the beam energy, and asks Matches for the answer. Matches takes a flag
 * and the last Z wanted; with the flag false the key stays as stored, with true a mismatch
 * replaces it. The settings are globals, so every change has to come after Store and be undone
 * before the next case.
 */
#include "deexcitation/abra_abla_run_key.h"

#include <gtest/gtest.h>

#include <functional>

#include "deexcitation/prefragment_excitation.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "deexcitation/tests/options_model_source.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"

namespace zefa {
namespace {

class AbraAblaRunKeyTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    // The 3.5 here is repeated as a literal where the tests scale the beam energy and put it back,
    // so all of them have to change together.
    UseBeam(20, 20, 3.5, 20, 1.0);
  }
  testing::OptionsModelSource source_;
};

TEST_F(AbraAblaRunKeyTest, MatchesWhileTheSettingsHold) {
  struct Case {
    const char* name;
    int mechanism;
    int fast;
    std::function<void()> change;
    // The key is stored with 5, and a run down to Z 5 also covers one that stops at 6 but not one
    // that goes on to 4.
    int askedLastZ;
    bool matches;
  };
  // Every setting the digest holds, and the beam's energy but for the energy-free fragmentation
  // run: exact, no tolerance.
  const Case cases[] = {
      {"unchanged", kFusionResidue, 0, [] {}, 5, true},
      {"energy 1.01 times", kFusionResidue, 0, [] { gProjectile->SetEnergy(3.5 * 1.01); }, 5, false},
      {"energy under fragmentation", kProjectileFragmentation, 0, [] { gProjectile->SetEnergy(3.5 * 1.5); }, 5,
       true},
      {"NPevaporation", kProjectileFragmentation, 0, [] { gEvaporationSettings.NPevaporation = 8; }, 5, false},
      {"last Z asked below the run's", kFusionResidue, 0, [] {}, 4, false},
      {"last Z asked above the run's", kFusionResidue, 0, [] {}, 6, true},
      {"a channel switch", kFusionResidue, 0, [] { gEvaporationChannels[kChannelDeuteron] = 1; }, 5, false},
      {"barrier factor", kFusionResidue, 0, [] { gOptions->FissionBarrierFactor = 1.1; }, 5, false},
      {"barrier model", kProjectileFragmentation, 0, [] { gOptions->FissionBarrierMode ^= 1; }, 5, false},
      {"Kramers dissipation", kFusionResidue, 0, [] { gOptions->DissipationKramers ^= 1; }, 5, false},
      {"automatic tunnelling distance", kProjectileFragmentation, 0,
       [] { gEvaporationSettings.TunnelingAuto[0] += 1; }, 5, false},
      // The chart decides which prefragments start an evaporation chain.
      {"a nuclide state", kFusionResidue, 0,
       [] {
         // The replacement chart is scoped to this lambda and gone before Matches is asked, so the
         // expected mismatch cannot rest on the table's contents at that moment.
         const ScopedValue<ChartTable> chart(gNuclideStateTable, ChartTable(kChartCellCount, '0' + kStateBetaPlus));
         SetNuclideState(Celement(20, 19), kStateAbsent);
       },
       5, false},
      {"manual evaporation mode", kFusionResidue, 0, [] { gEvaporationSettings.Mode_manual = 1; }, 5, false},
      {"mass bound of the automatic mode", kProjectileFragmentation, 1, [] { gEvaporationSettings.Auto_A_Bound = 40; },
       5, false},
      {"energy in the temperature", kFusionResidue, 0, [] { gEvaporationSettings.Energy_in_T = 1.5; }, 5, false},
      {"excitation method", kProjectileFragmentation, 0, [] { gExcitationModelOptions.method = 3; }, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EvaporationSettingsOverride restore;
    const ProgramOptions options = *gOptions;
    const ExcitationModelOptions excitation = gExcitationModelOptions;
    // Mechanism and fast mode are set before Store, which leaves the case's own change as the only
    // difference Matches can see.
    gOptions->MainMechanism = c.mechanism;
    gOptions->AAFast = c.fast;
    AbraAblaRunKey key;
    key.Store(5);
    c.change();
    EXPECT_EQ(key.Matches(false, c.askedLastZ), c.matches);
    *gOptions = options;
    gExcitationModelOptions = excitation;
    gProjectile->SetEnergy(3.5);
  }
}

// The thermalization of the prefragments takes the beam's velocity: with it on, the
// fragmentation run holds the beam's energy.
TEST_F(AbraAblaRunKeyTest, AThermalizedFragmentationRunHoldsTheBeamEnergy) {
  const ScopedValue<int> mechanism(gOptions->MainMechanism, kProjectileFragmentation);
  const ScopedValue<int> thermalization(gFireballSettings.thermalization, 1);
  AbraAblaRunKey key;
  key.Store(5);
  gProjectile->SetEnergy(3.5 * 1.01);
  EXPECT_FALSE(key.Matches(false, 5));
  // Going back to exactly 3.5 matches again, which also shows that the failed query left the key
  // alone.
  gProjectile->SetEnergy(3.5);
  EXPECT_TRUE(key.Matches(false, 5));
}

TEST_F(AbraAblaRunKeyTest, MismatchStoresTheCurrentSettingsWhenAsked) {
  AbraAblaRunKey key;
  key.Store(5);
  gOptions->FissionBarrierFactor = 1.2;
  // The first query only reports the mismatch, the second reports it and stores the new factor,
  // and so the third matches.
  EXPECT_FALSE(key.Matches(false, 5));
  EXPECT_FALSE(key.Matches(true, 5));
  EXPECT_TRUE(key.Matches(false, 5));
}

}  // namespace
}  // namespace zefa
