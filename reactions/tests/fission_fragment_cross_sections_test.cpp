/*
 * Drives fission cross sections from the EPAX entry point down to single models. CrossSection()
 * takes Z and A, goes to the model cache of the mechanism set in gOptions, and builds or reuses
 * the FissionCS kept there; other tests call PrepareCoulombFissionCS or FissionCS directly. Beam,
 * target, options, caches and the compound nucleus are globals, so the fixtures set them up before
 * a test and clear them afterwards. Results are compared with physical bounds, a measured range
 * and sum rules.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "deexcitation/af_fissile_region.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/shared_models.h"
#include "foundation/mechanisms.h"
#include "reactions/fission_kinematics.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "platform/dbase/dbase.h"
#include "reactions/production_cross_section.h"
#include "settings/databases.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// A stand-in owner: the core only tells whether there is one.
TWindow* const kOwner = reinterpret_cast<TWindow*>(&gOptions);

// Starts each test with 238U at 1000 MeV/u on a Z = 82 target, Coulomb fission and no
// post-scission evaporation. The caches and the two global nuclei outlive a test, so TearDown()
// frees them and nulls the pointers; otherwise the next test could meet a model of this one.
class FissionDispatcherTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(92, 146, 1000, 82, 100);
    gOptions->MainMechanism = kCoulombFission;
    gOptions->FisPostScissionEvaporation = 0;
  }
  void TearDown() override {
    FreeModelCaches();
    delete gFusionCompound;
    gFusionCompound = nullptr;
    delete gAfFissileRegion;
    gAfFissileRegion = nullptr;
    EvaporationTest::TearDown();
  }
  EPAX epax_;
};

// Each model cache registers its freeing where it is defined: the fission models of every
// mechanism, and a cache registered anywhere else, are freed together.
TEST(ModelCaches, FreeingReachesEveryRegisteredCache) {
  // Static because the registration stays for the rest of the process: the TearDown() of later
  // tests still runs the lambda. For the same reason the test compares with the count before the
  // call and not with zero.
  static int freed = 0;
  static const ModelCacheRegistration kTestCache([] { ++freed; });
  const std::array<FissionModelCache*, 5> caches = {&gFusionFissionCS, &gCoulombFissionCS, &gAbrasionFissionCS[0],
                                                    &gAbrasionFissionCS[1], &gAbrasionFissionCS[2]};
  // Makes the keys active without computing a model, so that the freeing has something to reset.
  for (FissionModelCache* cache : caches) cache->key.SetKeyCheck(true);
  const int before = freed;
  FreeModelCaches();
  EXPECT_EQ(freed, before + 1);
  for (FissionModelCache* cache : caches) EXPECT_FALSE(cache->key.IsActive());
}

TEST_F(FissionDispatcherTest, FragmentsOutsideTheFissileNucleusGiveZero) {
  EXPECT_EQ(epax_.CrossSection(1, 3, -1, true), 0.0);
  for (int mechanism = kCoulombFission; mechanism <= kAbrasionFissionHigh; ++mechanism) {
    gOptions->MainMechanism = mechanism;
    // Z = 93 exceeds the 92 protons of uranium, and Z = 50 with A = 200 needs 150 neutrons where
    // it has 146.
    EXPECT_EQ(epax_.CrossSection(93, 150, -1, true), 0.0) << mechanism;
    EXPECT_EQ(epax_.CrossSection(50, 200, -1, true), 0.0) << mechanism;
  }
  gOptions->MainMechanism = kFusionFission;
  EXPECT_EQ(epax_.CrossSection(50, 130, -1, true), 0.0);  // no compound nucleus
  // The refusals above came before a Coulomb fission model was built.
  EXPECT_EQ(gCoulombFissionCS.model, nullptr);
}

TEST_F(FissionDispatcherTest, CoulombFissionOfUraniumOnLead) {
  FissionCS cs(*beam_, kCoulombFission);
  FissionCompare key;
  // With zeros as the last two arguments the excitation energy and cross section are calculated;
  // the owner test below passes 15 and 1000 instead.
  ASSERT_TRUE(PrepareCoulombFissionCS(nullptr, cs, key, 0, 0));
  std::printf("Coulomb fission 238U on Pb at 1000 MeV/u: %.3f b, E* %.1f MeV, barrier model %d, Bf %.2f MeV\n",
              cs.GetCrossSection() / 1000, cs.GetExcitationEnergy(), gOptions->FissionBarrierMode, cs.Barrier());
  // At most the electromagnetic excitation above the barrier (every excited nucleus fissions).
  double aboveBarrier = 0;
  // Rectangle sum in steps of 0.01 MeV from the barrier up to 70 MeV.
  for (double E = cs.Barrier(); E < 70; E += 0.01)
    aboveBarrier += 0.01 * EMExcitationFunction(E, *beam_, gTargetBlock->Material(), 1000, 3);
  std::printf("excitation above the barrier %.3f b\n", aboveBarrier / 1000);
  // Cross sections are in mb, so the lower bound is 0.7 b.
  EXPECT_GE(cs.GetCrossSection(), 700);
  EXPECT_LE(cs.GetCrossSection(), aboveBarrier);
  EXPECT_GT(cs.GetExcitationEnergy(), cs.Barrier());
  // The preparation also fills the key, which then recognises this model; without an owner it
  // sends no command.
  EXPECT_TRUE(key.Matches(&cs, false));
  EXPECT_TRUE(Recorder().Commands().empty());
}

// The same set-up on the masses of the installed nuclide database, loaded as start-up loads them.
class FissionOnInstalledMasses : public FissionDispatcherTest {
 protected:
  // The order matters: the database is opened and made global before the masses are loaded from
  // it, and the model is rebuilt on them last.
  void SetUp() override {
    FissionDispatcherTest::SetUp();
    nuclides_.path = zefa::testing::ProgramDir() + "/bin/zefa2016.dbf";
    ASSERT_EQ(d_open(nuclides_), 0) << nuclides_.path;
    gNuclideDatabase = &nuclides_;
    model_->LoadDatabaseMasses();
    model_->Rebuild();
  }
  void TearDown() override {
    // Cleared before the file is closed, so that the global never points to a closed database.
    gNuclideDatabase = nullptr;
    d_close(nuclides_);
    FissionDispatcherTest::TearDown();
  }
  DBF nuclides_;
};

TEST_F(FissionOnInstalledMasses, CoulombFissionOfUraniumOnLeadAsMeasured) {
  // 238U neutron separation energy of AME2020: 45390.133 + 8071.318 - 47307.732 keV.
  double error = 0;
  // MassExcess() takes A before Z, while Celement takes Z and N. The check that follows stops the
  // test if other masses are in use, since the measured range below would then be compared with
  // the wrong barrier and separation energies.
  const double separation = MassExcess(237, 92, &error) + kNeutronMassExcess - MassExcess(238, 92, &error);
  ASSERT_NEAR(separation, 6.1537, 1e-3);
  FissionCS cs(*beam_, kCoulombFission);
  FissionCompare key;
  ASSERT_TRUE(PrepareCoulombFissionCS(nullptr, cs, key, 0, 0));
  std::printf("Coulomb fission 238U on Pb at 1000 MeV/u, installed masses: %.3f b, E* %.1f MeV\n",
              cs.GetCrossSection() / 1000, cs.GetExcitationEnergy());
  // Measured electromagnetic fission of 238U at about 1 A GeV on Pb: 1.5-2 b (Rubehn et al.,
  // Z. Phys. A 353 (1996) 197; Armbruster et al.), with 0.1 b of allowance above.
  EXPECT_GE(cs.GetCrossSection(), 1500);
  EXPECT_LE(cs.GetCrossSection(), 2100);
}

TEST_F(FissionDispatcherTest, FailedComputationGivesZeroAndIsRebuiltNextTime) {
  gOptions->FisPostScissionEvaporation = 1;
  gOptions->FisDeexcitFunctionPoints = 2;  // manual values
  gOptions->FisEXmanually = 15;
  gOptions->FisCSmanually = 1000;
  // The queued escape breaks off the first computation.
  Recorder().QueueEscapes(1);
  EXPECT_EQ(epax_.CrossSection(50, 132, -1, true), 0.0);
  ASSERT_NE(gCoulombFissionCS.model, nullptr);
  // The model object stays in the cache, but its key must not match, or the next call would reuse
  // an unfinished result.
  EXPECT_FALSE(gCoulombFissionCS.key.Matches(gCoulombFissionCS.model.get(), false));
  gOptions->FisPostScissionEvaporation = 0;
  const double tin = epax_.CrossSection(50, 132, -1, true);
  EXPECT_GT(tin, 0.0);
  EXPECT_TRUE(gCoulombFissionCS.key.Matches(gCoulombFissionCS.model.get(), false));
  EXPECT_DOUBLE_EQ(gCoulombFissionCS.model->GetCrossSection(), 1000);

  // Mode 3 reuses the model although the beam energy is now far off.
  gOptions->FisDeexcitFunctionPoints = 3;
  // The energy drops from 1000 to 500 MeV/u. An equal result alone could come from a new
  // computation with the same manual values, so the model's address is compared as well.
  beam_->SetEnergy(500);
  const FissionCS* model = gCoulombFissionCS.model.get();
  EXPECT_EQ(epax_.CrossSection(50, 132, -1, true), tin);
  EXPECT_EQ(gCoulombFissionCS.model.get(), model);
}

TEST_F(FissionDispatcherTest, AnOwnerGetsTheSetupRefresh) {
  FissionCS cs(*beam_, kCoulombFission);
  FissionCompare key;
  ASSERT_TRUE(PrepareCoulombFissionCS(kOwner, cs, key, 15, 1000));
  EXPECT_EQ(Recorder().Commands(), std::vector<int>{26203});
}

TEST_F(FissionDispatcherTest, AbrasionFissionUsesTheRegionNucleus) {
  gAfFissileRegion = new AF_FissileRegion();
  gOptions->MainMechanism = kAbrasionFissionMiddle;
  EXPECT_GT(epax_.CrossSection(46, 112, -1, true), 0.0);
  // The middle region has index 1 both in the caches and in the fissile regions.
  const FissionCS* model = gAbrasionFissionCS[1].model.get();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsSameNucleus(gAfFissileRegion->Nucleus(1)));
  EXPECT_DOUBLE_EQ(model->GetExcitationEnergy(), 100);
  // The second value, 50, is the new excitation energy. Beam and options stay the same, so only
  // the changed nucleus can make the cached model out of date. The result is read through the
  // cache again, because a rebuild may replace the object that model points to.
  gAfFissileRegion->Nucleus(1).SetValues(1000, 50, 5);
  EXPECT_GT(epax_.CrossSection(46, 112, -1, true), 0.0);
  EXPECT_DOUBLE_EQ(gAbrasionFissionCS[1].model->GetExcitationEnergy(), 50);
}

TEST_F(FissionDispatcherTest, FusionFissionOfCalciumOnLead) {
  UseBeam(20, 28, 6, 82, 1);
  // Made after UseBeam(), because it is built from the new beam and target; TearDown() deletes it.
  gFusionCompound = new C_fusion_compound(*beam_, gTargetBlock->Material());
  gOptions->MainMechanism = kFusionFission;
  const int Z = gFusionCompound->GetZ(), N = gFusionCompound->GetN();
  // This call also fills the cache that the next line dereferences. The second argument is a mass
  // number: for Z = 102 and N = 154 the fragment is Z = 51, A = 128. FragmentCrossSection() below
  // takes Z and N.
  EXPECT_GT(epax_.CrossSection(Z / 2, (Z + N) / 2, -1, true), 0.0);
  FissionCS& cs = *gFusionFissionCS.model;
  double sum = 0;
  for (int z = 2; z <= Z - 2; ++z)
    for (int n = 2; n <= N - 2; ++n) sum += cs.FragmentCrossSection(z, n, false);
  const double fission = FusionTargetAverage(1);
  std::printf("48Ca + 208Pb at 6 MeV/u: fusion-fission %.3g mb at E* %.1f MeV\n", fission, FusionTargetAverage(11));
  EXPECT_GT(fission, 0);
  // Each fission leaves two fragments, so the sum over fragments is twice the fission cross
  // section, within 1 %.
  EXPECT_NEAR(sum, 2 * fission, 0.01 * 2 * fission);
}

TEST_F(FissionDispatcherTest, KinematicsTakeThePrimaryFromThePostScissionMatrices) {
  FissionCS cs(*beam_, kCoulombFission, 15.0, 100.0);
  cs.SetPostScissionEvaporation(true);
  ASSERT_GE(cs.Compute(2, 200), 1.0);
  ASSERT_TRUE(cs.HasPostScissionMatrices());
  const Celement final(54, 84);
  ASSERT_GT(cs.FragmentCrossSection(54, 84, false), 0);
  const double nu = cs.MeanEvaporatedNucleons(final), nun = cs.MeanEvaporatedNeutrons(final);
  Celement primary, partner;
  double e1 = 0, e2 = 0, t1 = 0, t2 = 0;
  FissionFragmentKinematics(final, 1000, 15.0, primary, partner, e1, e2, t1, t2, cs, false);
  // Adding 0.5 before the cut to an integer rounds to the nearest: a mean of 2.3 neutrons gives
  // 86.8 and so N = 86. Protons are the evaporated nucleons less the neutrons, kept from going
  // below zero.
  EXPECT_EQ(primary.GetN(), static_cast<int>(84 + nun + 0.5));
  EXPECT_EQ(primary.GetZ(), static_cast<int>(54 + std::max(0.0, nu - nun) + 0.5));
  // Without this check the test would also pass if nothing had evaporated and the primary were the
  // final fragment.
  EXPECT_GT(primary.GetN(), 84);
}

}  // namespace
}  // namespace zefa
