// The conjugate fragment of fission and two-body products: the energy of the
// fissile system, the kinematics of 132Sn from Coulomb fission of 238U, the
// projectile in place of a fissile nucleus, the main mechanism put back on
// every way out, and the kinematics record a run is given.

#include "montecarlo/conjugate_fragment.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "montecarlo/tests/fission_beam_setup.h"
#include "platform/system/user_channel.h"
#include "reactions/two_body_kinematics.h"
#include "reactions/fissile_system_energy.h"

namespace zefa {
namespace {

using testing::CalciumOnLead;
using testing::DefaultExperiment;
using testing::ForgetFissionModels;
using testing::UraniumOnLead;
using testing::kUraniumEnergy;

// Shares one default experiment across the suite and restores only the options after each test.
// The beam and target are not put back, so each test begins by choosing its own reaction.
class ConjugateFragmentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { experiment_ = new DefaultExperiment(0); }
  static void TearDownTestSuite() {
    ForgetFissionModels();
    delete experiment_;
    experiment_ = nullptr;
  }
  void SetUp() override {
    savedOptions_ = *gOptions;
    // No test passes this mechanism to Compute, so a switch to the reaction's mechanism that is
    // not undone shows up in the check there.
    gOptions->MainMechanism = kProjectileFragmentation;
  }
  void TearDown() override { *gOptions = savedOptions_; }

  // The kinematics of the nucleus under the reaction; the main mechanism is unchanged.
  const ConjugateKinematics* Compute(int Z, int N, int reaction) {
    const ConjugateKinematics* found = ComputeConjugateFragment(record_, Creglage(Z, N, Z), reaction);
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a pointer.
    EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
    return found;
  }

  // Lives for one test, as GoogleTest makes a new fixture object for each, so no test sees
  // kinematics left in it by another.
  std::unique_ptr<ConjugateKinematics> record_;

 private:
  // Static because the suite's set-up and tear-down are static functions; deleted by hand there,
  // so that the experiment ends with the suite.
  static inline DefaultExperiment* experiment_ = nullptr;
  ProgramOptions savedOptions_;
};

TEST_F(ConjugateFragmentTest, FissileSystemMovesAsTheMechanismSays) {
  CalciumOnLead();
  // Fusion-fission: beta 0.10320 x 48/256 = 0.019349, i.e. 0.1744 MeV/u (mass numbers for masses).
  EXPECT_NEAR(FissileSystemEnergy(kFusionFission, 5.0), 0.1744, 0.01 * 0.1744);
  struct Case {
    int mechanism;
    int velocityOption;
    bool beamEnergy;
  };
  // The options are set against the expectation: Coulomb fission and the two-body reaction must
  // keep the beam energy with option 1, under which abrasion-fission loses it, and fusion-fission
  // must lose it with option 0, under which abrasion-fission keeps it.
  const Case cases[] = {{kCoulombFission, 1, true},     {kTwoBodyReaction, 1, true}, {kAbrasionFissionLow, 0, true},
                        {kAbrasionFissionMiddle, 1, false}, {kFusionFission, 0, false}};
  for (const Case& c : cases) {
    gOptions->AbrasionFissionVelocity = c.velocityOption;
    const double e = FissileSystemEnergy(c.mechanism, 100.0);
    if (c.beamEnergy)
      EXPECT_EQ(e, 100.0) << c.mechanism;
    else
      EXPECT_LT(e, 100.0) << c.mechanism;
  }
}

TEST_F(ConjugateFragmentTest, TinFromCoulombFissionOfUranium) {
  ASSERT_TRUE(UraniumOnLead());
  const ConjugateKinematics* tin = Compute(50, 82, kCoulombFission);
  ASSERT_NE(tin, nullptr);
  const ConjugateFragmentValues v = DescribeConjugateFragment(*tin);
  EXPECT_TRUE(v.fissile);
  EXPECT_EQ(v.parent, Celement(92, 146).GetText(0));
  EXPECT_EQ(v.finalFragment, Celement(50, 82).GetText(0));
  EXPECT_DOUBLE_EQ(v.parentEnergy, kUraniumEnergy);
  // The split conserves charge and mass, so the pair adds up to 238U whatever share each piece
  // takes.
  EXPECT_EQ(tin->matrix.Fragment().GetZ() + tin->matrix.Partner().GetZ(), 92);
  EXPECT_EQ(tin->matrix.Fragment().GetA() + tin->matrix.Partner().GetA(), 238);
  // The fragment's velocity from the split adds to the parent's when emitted forward and subtracts
  // when backward, so its energies lie on both sides of the beam's.
  EXPECT_LT(v.energyMin, kUraniumEnergy);
  EXPECT_GT(v.energyMax, kUraniumEnergy);
  EXPECT_GT(v.maxLabAngle, 0);
  EXPECT_GT(v.crossSection, 0);
  EXPECT_GT(v.parentExcitation, 0);

  // Nothing heavier than the fissile nucleus comes out of it.
  EXPECT_EQ(Compute(94, 150, kCoulombFission), nullptr);
}

TEST_F(ConjugateFragmentTest, TwoBodyReactionHasTheProjectileInPlaceOfAFissileNucleus) {
  CalciumOnLead();
  gProjectile->SetEnergy(100.0);
  const ConjugateKinematics* found = Compute(20, 30, kTwoBodyReaction);  // 208Pb(48Ca,50Ca)206Pb
  ASSERT_NE(found, nullptr);
  const ConjugateFragmentValues v = DescribeConjugateFragment(*found);
  EXPECT_FALSE(v.fissile);
  EXPECT_EQ(v.parent, Celement(20, 28).GetText(0));
  // The two neutrons that 48Ca gains come from 208Pb: N = 126 - 2 = 124.
  EXPECT_EQ(v.residual, Celement(82, 124).GetText(0));
  EXPECT_DOUBLE_EQ(v.parentEnergy, 100.0);
}

// A status line that fails: the post-scission evaporation of a fission model breaks off.
class FailingStatusLine : public RecordingUserChannel {
 public:
  void SetStatusText(const std::string&) override { throw std::runtime_error("status line"); }
};

TEST_F(ConjugateFragmentTest, MainMechanismComesBackWhenTheModelFails) {
  CalciumOnLead();
  // The status text is written by this evaporation, so the option must be on for the exception to
  // arise.
  gOptions->FisPostScissionEvaporation = 1;
  auto previous = InstallUserChannel(std::make_unique<FailingStatusLine>());
  // Called directly, since an exception would skip the check inside Compute; the mechanism is
  // checked by hand below.
  EXPECT_THROW(ComputeConjugateFragment(record_, Creglage(50, 78, 50), kFusionFission), std::runtime_error);
  // EXPECT_THROW lets the test go on after a failure, so the channel is put back either way and
  // the second computation can write its status text.
  InstallUserChannel(std::move(previous));
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);

  // Drops what the interrupted model may have kept, so that the next computation starts afresh.
  ForgetFissionModels();
  gOptions->FisPostScissionEvaporation = 0;
  const ConjugateKinematics* found = Compute(50, 78, kFusionFission);
  ASSERT_NE(found, nullptr);
  // The same value as for 5 MeV/u in the first test: after a failure the computation must give the
  // right answer again, not just leave the mechanism restored.
  EXPECT_NEAR(DescribeConjugateFragment(*found).parentEnergy, 0.1744, 0.01 * 0.1744);
}

TEST_F(ConjugateFragmentTest, RunsOfFissionAndTwoBodyMechanismsGetTheirKinematics) {
  ASSERT_TRUE(UraniumOnLead());
  const double e0 = MidTargetBeamEnergy();
  EXPECT_LT(e0, kUraniumEnergy);
  // Half the target slows the beam, but by less than 5 MeV/u.
  EXPECT_GT(e0, kUraniumEnergy - 5);
  const Creglage tin(50, 82, 50);
  EXPECT_EQ(ConjugateRunKinematics(record_, tin, kProjectileFragmentation, e0), nullptr);
  const std::unique_ptr<ReactionCinematique> coulomb = ConjugateRunKinematics(record_, tin, kCoulombFission, e0);
  ASSERT_NE(coulomb, nullptr);
  // The run must take the energy it is given, which is below the beam energy at the target's
  // entrance.
  EXPECT_NEAR(static_cast<double>(coulomb->projectile.energyPerMass), e0, 1e-9 * e0);
  EXPECT_EQ(coulomb->projectile.GetZ(), 92);
  EXPECT_EQ(coulomb->ejectile.GetZ() + coulomb->residue.GetZ(), 92);
  // Compared exactly, because the run has to carry the excitations of the record itself.
  EXPECT_EQ(coulomb->ejectile.GetExcitation(), record_->matrix.FragmentExcitation());
  EXPECT_EQ(coulomb->residue.GetExcitation(), record_->matrix.PartnerExcitation());
  ASSERT_NE(coulomb->ejectileFinal, nullptr);
  EXPECT_TRUE(coulomb->ejectileFinal->IsSameNucleus(tin));
  // The record already holds the kinematics of tin here, so a null result shows that an impossible
  // nucleus is not answered with the earlier one.
  EXPECT_EQ(ConjugateRunKinematics(record_, Creglage(94, 150, 94), kCoulombFission, e0), nullptr);

  CalciumOnLead();
  const std::unique_ptr<ReactionCinematique> fusion =
      ConjugateRunKinematics(record_, Creglage(50, 78, 50), kFusionFission, 4.0);
  ASSERT_NE(fusion, nullptr);
  // The system moves with 48/256 = 0.1875 of the beam's velocity, and energy per nucleon goes with
  // its square: 4 * 0.03516 = 0.1406 MeV/u.
  const double squared = 4.0 * (48.0 / 256) * (48.0 / 256);  // mass numbers for masses: within 0.5 %
  EXPECT_NEAR(static_cast<double>(fusion->projectile.energyPerMass), squared, 0.005 * squared);
}

}  // namespace
}  // namespace zefa
