/*
 * Checks the ratio of fragment to beam velocity for 40Ar on beryllium at 100 MeV/u. The mechanism
 * decides first: fusion and fission have fixed ratios, and only under fragmentation does the
 * chosen model count, with the two-body ratio as its upper limit. Expected values are worked out
 * by hand from the nuclear masses. The tests steer the code through gOptions and
 * gFragmentationSettings, so a value set in a test holds for the calls after it.
 */
#include "reactions/fragment_velocity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/tests/argon_on_beryllium.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;

class FragmentVelocity : public ArgonOnBeryllium {
 protected:
  double Ratio(const Celement& fragment, int model) {
    return FragmentVelocityRatioByModel(beam_, fragment, 100.0, model, true, gTargetBlock->Material(), false);
  }
};

TEST_F(FragmentVelocity, BorrelForArgonToSilicon) {
  const double Mp = beam_.GetNuclearMass(), Mf = si30_.GetNuclearMass();
  // Each removed nucleon costs 8 MeV: ten of them give about 1 - 80 / (100 x 30) = 0.973, a ratio
  // near 0.987.
  EXPECT_DOUBLE_EQ(BorrelVelocityRatio(beam_, si30_, 100.0), std::sqrt(1 - (Mp - Mf) * 8 / (100 * Mf)));
  // The same nucleus, and a beam at rest (only the shift remains).
  EXPECT_EQ(BorrelVelocityRatio(beam_, beam_, 100.0), 1.0);
  gFragmentationSettings.velocityShift = 0.01;
  EXPECT_DOUBLE_EQ(BorrelVelocityRatio(beam_, si30_, 0.0), 0.01);
}

TEST_F(FragmentVelocity, MechanismsDecideTheRatio) {
  const double Mp = beam_.GetNuclearMass();
  // The beam shares its momentum with the whole 9Be target, so the ratio is about 40 / 49 = 0.82.
  const double fusion = Mp / (Mp + Celement(4, 5).GetAtomicMass());
  struct Case { int mechanism; double expected; };
  for (const Case c : {Case{kFusionResidue, fusion}, {kFusionFission, fusion}, {kCoulombFission, 1.0},
                       {kAbrasionFissionMiddle, 1.0}, {kTwoBodyReaction, 1.0}}) {
    gOptions->MainMechanism = c.mechanism;
    // The model number must make no difference under these mechanisms.
    for (int model = 0; model <= 5; ++model) EXPECT_DOUBLE_EQ(Ratio(si30_, model), c.expected) << c.mechanism;
  }
}

TEST_F(FragmentVelocity, ModelsUnderFragmentation) {
  gOptions->VelocitySymmetry = 0;
  EXPECT_DOUBLE_EQ(Ratio(si30_, kVelocityConstant), gFragmentationSettings.velocityRatio);
  EXPECT_DOUBLE_EQ(Ratio(si30_, kVelocityBorrel), BorrelVelocityRatio(beam_, si30_, 100.0));
  const double morrissey = Ratio(si30_, kVelocityMorrissey);
  EXPECT_LT(morrissey, 1.0);
  // Morrissey by hand: 8 MeV/c per removed nucleon.
  const double beta = BetaFromEnergy(100.0), gamma = GammaFromEnergy(100.0);
  const double Mp = beam_.GetNuclearMass();
  const double dp = (Mp - si30_.GetNuclearMass()) * 8.0;
  // In numbers: dp is about 80 MeV/c, beta 0.43 and gamma 1.107, so d is about 0.0095 and the
  // ratio about 0.982.
  const double d = (gamma + 1) * dp / beta / gamma / (Mp * 931.49410242);
  EXPECT_NEAR(morrissey, (beta - d * (1 - beta * beta)) / beta, 1e-12);
  // The two-body ratio bounds a model ratio from above.
  gFragmentationSettings.velocityRatio = 1.5;
  EXPECT_LT(Ratio(si30_, kVelocityConstant), 1.5);
  // Both come out equal because the constant 1.5 is cut to the two-body ratio.
  EXPECT_DOUBLE_EQ(Ratio(si30_, kVelocityConstant), Ratio(si30_, kVelocityTwoBody));
}

TEST_F(FragmentVelocity, PickupShiftsTheBaseFragment) {
  const Celement ar41(18, 23);
  const double factor = PickupVelocityFactor(beam_, 1, 100.0);
  const double w = 1.0 / 41;
  const double p = MomentumFromEnergy(beam_.GetNuclearMass(), 100.0, 0);
  // The picked-up nucleon brings 220 MeV/c where the beam has about 442 per nucleon. Weighted with
  // 1/41, this lowers the velocity by about 1.4 %.
  EXPECT_NEAR(factor, 1 + w * (220 - p / 40) / 931.49410242 / BetaFromEnergy(100.0), 1e-12);
  // Without the extra neutron the fragment is the beam nucleus itself, whose own ratio is 1, so
  // only the factor remains.
  EXPECT_DOUBLE_EQ(ParametrisedVelocityRatio(beam_, ar41, 100.0, kVelocityMorrissey), factor);
  // Charge exchange is no pick-up by default.
  EXPECT_DOUBLE_EQ(ParametrisedVelocityRatio(beam_, Celement(17, 23), 100.0, kVelocityMorrissey),
                   MorrisseyVelocityRatio(beam_, Celement(17, 23), 100.0));
  // At zero energy the formula would divide by beta = 0; the factor is 1 instead.
  EXPECT_EQ(PickupVelocityFactor(beam_, 1, 0.0), 1.0);
}

TEST_F(FragmentVelocity, SymmetricPartner) {
  Celement partner(1, 1);
  // On refusal the partner keeps its old value, Z = 1 and N = 1, coded as 1000 Z + N.
  EXPECT_FALSE(SymmetricPartnerFragment(beam_, si30_, partner));
  EXPECT_EQ(partner.GetZNCode(), 1001);
  // 12C: the line from (22, 18) through (6, 6) slope 12/16 to A' = 28.
  ASSERT_TRUE(SymmetricPartnerFragment(beam_, Celement(6, 6), partner));
  // A' = 40 - 12. On the line, 18 + 0.75 (N - 22) + N = 28 gives N = 15.14, rounded to 15, which
  // leaves Z = 13.
  EXPECT_EQ(partner.GetA(), 28);
  EXPECT_EQ(partner.GetN(), 15);
}

TEST_F(FragmentVelocity, EnergyAtRatioAndSpreadShift) {
  EXPECT_EQ(EnergyAtVelocityRatio(100.0, 1.0), 100.0);
  // The ratio scales the velocity, not the energy.
  EXPECT_NEAR(BetaFromEnergy(EnergyAtVelocityRatio(100.0, 0.9)), 0.9 * BetaFromEnergy(100.0), 1e-12);
  EXPECT_EQ(MomentumSpreadShift(si30_, 100.0, 100.0), 0.0);  // no asymmetry
  gOptions->MomentumAsymmetry = 10;
  EXPECT_GT(MomentumSpreadShift(si30_, 100.0, 100.0), 0.0);
  EXPECT_EQ(MomentumSpreadShift(si30_, 0.0, 100.0), 0.0);
}

}  // namespace
}  // namespace zefa
