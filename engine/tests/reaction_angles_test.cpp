/*
 * Checks the angular distributions that a reaction leaves behind the target, in both planes, and
 * the acceptance cut applied to them later. ReactionAngularDistribution takes a nucleus, picks the
 * treatment from the main mechanism, writes to the target block's planes and returns a factor or
 * an error code. The tests compare the resulting widths with straggling and beam divergence added
 * in quadrature. Beam, options and the cached fission model are globals, so the fixtures restore
 * those they change.
 */
#include "engine/reaction_angles.h"

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/drift_block.h"
#include "engine/angular_acceptance.h"
#include "matter/angular_straggling.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "deexcitation/fireball.h"
#include "deexcitation/tests/options_model_source.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "reactions/fission_model_cache.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

// 40Ar at 100 MeV/u on 200 mg/cm2 of beryllium; beam divergence 2 mrad (X) and 3 mrad (Y),
// Gaussian.
class ReactionAnglesTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    SetTarget(200);
    // The beam and its offset are global and tests alter them, so both are copied before the first
    // change.
    savedBeam_.Assign(gBeam);
    savedOffset_ = gBeamOffset;
    gBeam[kA] = 2.0;
    gBeam[kB] = 3.0;
    gBeam.Spec(kA).SetKind(BeamCoordinateSpec::kGaussian);
    gBeam.Spec(kB).SetKind(BeamCoordinateSpec::kGaussian);
  }
  void TearDown() override {
    gBeam.Assign(savedBeam_);
    gBeamOffset = savedOffset_;
    TransportLineTest::TearDown();
  }
  static double SigmaOf(distribution& d) { return d.RecomputeSigma(); }
  // Straggling in half of the target: the reaction is placed at mid-target, so the ion before it
  // and the nucleus after it each cross half the thickness.
  double Straggling(const Celement& ion, double energy) {
    const double half = gTargetBlock->MaterialThickness() / 2;
    return AngularStraggling(ion, energy, gTargetBlock->Material(), half, -1);
  }

  BEAM savedBeam_;
  BeamOffset savedOffset_;
};

TEST_F(ReactionAnglesTest, PrimaryBeamGetsOnlyStragglingAndDivergence) {
  Ccalc primary = Beam();
  ASSERT_EQ(ReactionAngularDistribution(primary), 1.0);
  // The beam leaves the target a little slower than it came.
  const double s = std::hypot(Straggling(beam_, 100.0), Straggling(primary, 97.0));
  for (int p = 0; p < 2; ++p) {
    const double divergence = gBeam[p == 0 ? kA : kB];
    const double expected = std::hypot(s, divergence);
    EXPECT_NEAR(SigmaOf(*gTargetBlock->Plane(p).angles), expected, 0.03 * expected) << p;
    EXPECT_EQ(gTargetBlock->TargetPlane(p).currA().GetXmax(), gTargetBlock->Plane(p).angles->GetXmax());
    // For the unreacted beam the gate angle distribution shrinks to almost nothing.
    EXPECT_LT(gTargetBlock->TargetPlane(p).gateA().GetXmax(), 0.001);
  }
}

TEST_F(ReactionAnglesTest, IsolKeepsTheBeamAnglesAroundItsOffset) {
  gOptions->MainMechanism = kIsolMethod;
  gBeamOffset.angleX = 1.5;
  Ccalc nucleus(16, 18);
  ASSERT_EQ(ReactionAngularDistribution(nucleus), 1.0);
  for (int p = 0; p < 2; ++p) {
    distribution beam(0.0, 1.0, -1);
    // The reference is built from the beam's own shape, so limits and binning affect both widths
    // alike. Straggling has no share here, and the mean must follow the offset, which is 1.5 in X.
    beam.SetShape(BeamCoordinateSpec::kGaussian, gBeamOffset.Angle(p), gBeam[p == 0 ? kA : kB]);
    distribution& angles = *gTargetBlock->Plane(p).angles;
    EXPECT_NEAR(SigmaOf(angles), SigmaOf(beam), 0.002 * SigmaOf(beam)) << p;
    EXPECT_NEAR(angles.Mean(), gBeamOffset.Angle(p), 0.01) << p;
  }
}

TEST_F(ReactionAnglesTest, FragmentationWidensTheAnglesByTheMomentumSpread) {
  Ccalc fragment(14, 16);
  ASSERT_EQ(ReactionAngularDistribution(fragment), 1.0);
  const double beamOnly = std::hypot(Straggling(beam_, 100.0), 2.0);
  distribution& x = *gTargetBlock->Plane(0).angles;
  // The bounds are deliberately wide: the reaction must clearly exceed straggling and divergence
  // without giving absurd angles, and stay centred on the beam axis.
  EXPECT_GT(SigmaOf(x), 1.5 * beamOnly);
  EXPECT_LT(SigmaOf(x), 60.0);
  EXPECT_NEAR(x.Mean(), 0.0, 0.05);
}

TEST_F(ReactionAnglesTest, AFoldedMomentumDistributionIsTheWidthWhateverTheWidthModel) {
  FireballSettings settings;
  Fireball fireball(&settings), fireball2(&kSecondFireballSettings);
  // Declared after the fireballs, so the globals are put back before the objects they point to are
  // destroyed.
  const ScopedValue first(gFireball, &fireball), second(gFireball2, &fireball2);
  gOptions->VelocityMethod = kVelocityConvolution;
  auto sigma = [&](int widthModel) {
    gOptions->MomentumMethod = widthModel;
    Ccalc fragment(14, 16);
    EXPECT_EQ(ReactionAngularDistribution(fragment), 1.0);
    return SigmaOf(*gTargetBlock->Plane(0).angles);
  };
  const double folded = sigma(kWidthConvolution);
  // With the convolution velocity method the width comes from the folded distribution, so changing
  // the width model must leave the angles the same to 1e-9.
  EXPECT_NEAR(sigma(kWidthGoldhaber) / folded, 1, 1e-9);
  EXPECT_NEAR(sigma(kWidthMorrissey) / folded, 1, 1e-9);
  FreeParallelMomentumDistribution();
}

TEST_F(ReactionAnglesTest, NucleusStoppedInTheTargetZeroesTheAngularFactors) {
  // A hundred times the usual thickness, enough to stop the fragment inside the target.
  SetTarget(20000);
  Ccalc fragment(14, 16);
  const double before = gTargetBlock->Plane(0).angles->GetXmax();
  EXPECT_EQ(ReactionAngularDistribution(fragment), 0.0);
  EXPECT_EQ(gTargetBlock->Plane(0).angleFactor, 0.0);
  EXPECT_EQ(gTargetBlock->Plane(1).angleFactor, 0.0);
  // The stopped case sets both factors to 0 but leaves the previous distribution in place, so a
  // caller has to look at the factor and not at the angles alone.
  EXPECT_EQ(gTargetBlock->Plane(0).angles->GetXmax(), before);
}

class KinematicAnglesTest : public ReactionAnglesTest {
 protected:
  // Model and key describe each other, so they are reset together; a leftover pair would be found
  // by the next test in place of a fresh build.
  void TearDown() override {
    gCoulombFissionCS.model.reset();
    gCoulombFissionCS.key = FissionCompare();
    ReactionAnglesTest::TearDown();
  }
  // A cached Coulomb-fission model of the beam nucleus at 20 MeV excitation.
  void CacheCoulombFission() {
    gCoulombFissionCS.model = std::make_unique<FissionCS>(beam_, kCoulombFission, 20.0, 100.0);
    // The key is taken from the finished model, so the model has to exist first. A later change of
    // the beam no longer matches it.
    gCoulombFissionCS.key.Store(gCoulombFissionCS.model.get(), true);
  }
};

TEST_F(KinematicAnglesTest, MissingModelsAreBuiltAndOutdatedOnesReported) {
  gOptions->MainMechanism = kCoulombFission;
  gOptions->FisPostScissionEvaporation = 0;
  Ccalc fragment(8, 9);
  // With no model cached, the call builds one itself instead of returning kNoFissionModel.
  EXPECT_NE(ReactionAngularDistribution(fragment), kNoFissionModel);
  EXPECT_NE(gCoulombFissionCS.model, nullptr);
  const double before = gTargetBlock->Plane(0).angles->GetXmax();
  const testing::OptionsModelSource settings;  // the models' key follows the beam's energy
  CacheCoulombFission();
  // The cached model was made before this change of energy. The mismatch is reported, not
  // repaired, and the angles from the first call stay as they were.
  beam_.SetEnergy(150.0);
  EXPECT_EQ(ReactionAngularDistribution(fragment), kFissionModelOutdated);
  EXPECT_EQ(gTargetBlock->Plane(0).angles->GetXmax(), before);
}

TEST_F(KinematicAnglesTest, TwoBodyReactionTakesTheAnglesFromTheKinematicsMatrices) {
  gOptions->MainMechanism = kTwoBodyReaction;
  // Nucleons balance: 40 + 9 = 41 + 8, with one neutron picked up by the argon, from N = 22 to 23.
  Ccalc fragment(18, 23);  // 9Be(40Ar, 41Ar)8Be
  const double forward = ReactionAngularDistribution(fragment);
  EXPECT_GT(forward, 0.0);
  EXPECT_LE(forward, 1.0);
  const double beamOnly = std::hypot(Straggling(beam_, 100.0), 2.0);
  EXPECT_GT(SigmaOf(*gTargetBlock->Plane(0).angles), beamOnly);
  EXPECT_EQ(gTargetBlock->TargetPlane(0).currA().GetXmax(), gTargetBlock->Plane(0).angles->GetXmax());
}

TEST_F(KinematicAnglesTest, ExcitationWidthAddsTheShiftedBuilds) {
  gOptions->MainMechanism = kCoulombFission;
  beam_ = Cproj(92, 146, 92, 500.0, 1.0, kPnA);
  struct Case {
    double width;
    bool shiftedBuilds;
  };
  // Without a width only the central build is made and summary 4 stays empty; a width of 5.5 also
  // fills summary 4.
  for (const Case& c : {Case{0.0, false}, Case{5.5, true}}) {
    gOptions->FisEXsigma = c.width;
    CacheCoulombFission();
    // Cleared so that summaries left by an earlier calculation cannot satisfy the checks.
    gTargetBlock->Kinematics().Free();
    Ccalc fragment(50, 82);
    ASSERT_GT(ReactionAngularDistribution(fragment), 0.0) << c.width;
    const MatrixKinem& kinematics = gTargetBlock->Kinematics();
    EXPECT_GT(kinematics.Summary(1)[2], 0.0);
    EXPECT_EQ(kinematics.Summary(4)[2] > 0, c.shiftedBuilds) << c.width;
  }
}

TEST_F(KinematicAnglesTest, AngularAcceptanceCutsTheReactionKinematics) {
  gOptions->MainMechanism = kTwoBodyReaction;
  Ccalc fragment(18, 23);
  ASSERT_GT(ReactionAngularDistribution(fragment), 0.0);
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  // The cut works on the matrices and the phase space as well as on the plane angles, so these are
  // prepared first: build the kinematics, set the nucleus, then derive energy from momentum.
  ASSERT_EQ(kinematics.Build(kBothBranches, false, false, false), 1);
  distrFour& phaseSpace = gTargetBlock->PhaseSpace();
  phaseSpace.SetNucleus(fragment);
  phaseSpace.EnergyFromMomentum(false);
  BLOCK_Drift* drift = AddDrift(1.0);
  // The drift stands behind the stripper, so the target's angles are handed on to the stripper as
  // the distribution arriving at the drift.
  for (int p = 0; p < 2; ++p) *gStripperBlock->Plane(p).angles = *gTargetBlock->Plane(p).angles;
  const double sigma = SigmaOf(*gTargetBlock->Plane(0).angles);
  drift->Plane(0).acceptanceInUse = true;
  // Only X is limited. A Gaussian cut at half a sigma on both sides keeps about 38 %, well under
  // the 0.6 allowed below.
  drift->Plane(0).angularAcceptance = 0.5 * sigma;
  const double before = kinematics.MatrixIntegral(kIntensityBranch1);

  const double t = AngularAcceptance(*drift, fragment, true);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 0.6);
  // The cut must also reach the intensity matrix, not just the returned transmission.
  EXPECT_LT(kinematics.MatrixIntegral(kIntensityBranch1), before);
}

}  // namespace
}  // namespace zefa
