#include "reactions/two_body_kinematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/chart_tables.h"
#include "foundation/constants.h"

namespace zefa {
namespace {

long double Radians(long double degrees) { return degrees * 3.141592653589793238L / 180.0L; }

TEST(RelativElement, PhotonNucleusAndBounds) {
  const RelativElement photon(Celement(0, 0), 5.0, 0);
  EXPECT_EQ(photon.restEnergy, 0.0L);
  EXPECT_EQ(photon.kineticEnergy, 5.0L);
  EXPECT_EQ(photon.totalEnergy, 5.0L);
  EXPECT_EQ(photon.momentum, 5.0L);
  EXPECT_EQ(photon.beta, 1.0L);
  EXPECT_EQ(photon.gamma, 1.0L);

  RelativElement nucleus(Celement(6, 6), 0, 0);
  EXPECT_EQ(nucleus.beta, 0.0L);
  EXPECT_EQ(nucleus.momentum, 0.0L);
  EXPECT_EQ(nucleus.gamma, 1.0L);
  EXPECT_EQ(nucleus.spin, 0.0);
  nucleus.SetEnergyPerMass(100);
  const long double M = nucleus.restEnergy;
  EXPECT_NEAR(static_cast<double>(nucleus.gamma), static_cast<double>(1 + nucleus.kineticEnergy / M), 1e-15);
  EXPECT_NEAR(static_cast<double>(nucleus.momentum * nucleus.momentum),
              static_cast<double>(nucleus.totalEnergy * nucleus.totalEnergy - M * M), 1e-6);
  nucleus.SetTotalEnergy(M - 1);  // below the rest energy
  EXPECT_LT(nucleus.kineticEnergy, 0.0L);
  EXPECT_EQ(nucleus.beta, 0.0L);
  EXPECT_EQ(nucleus.momentum, 0.0L);
  nucleus.SetKineticEnergy(-3);  // a negative excitation counts as 0
  EXPECT_EQ(nucleus.GetExcitation(), 0.0);
  EXPECT_EQ(RelativElement(Celement(5, 6)).spin, 0.5);
  EXPECT_EQ(RelativElement(Celement(5, 5)).spin, 1.0);
}

// Energy and both momentum components after the reaction equal those before it,
// relative to the size of the four-momentum (its energy). A recoil left nearly at
// rest has a momentum that its total energy resolves only to about 1e-4 MeV/c.
void ExpectFourMomentumConserved(const ReactionCinematique& k) {
  const long double E0 = k.totalLabEnergy;
  const long double p0 = k.projectile.momentum;
  const long double tc = Radians(k.ejectile.angle), td = Radians(k.residue.angle);
  const long double E = k.ejectile.totalEnergy + k.residue.totalEnergy;
  const long double pz = k.ejectile.momentum * std::cos(tc) + k.residue.momentum * std::cos(td);
  const long double px = k.ejectile.momentum * std::sin(tc) - k.residue.momentum * std::sin(td);
  EXPECT_NEAR(static_cast<double>((E - E0) / E0), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<double>((pz - p0) / E0), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(px / E0), 0.0, 1e-9);
}

TEST(ReactionCinematique, FourMomentumIsConservedAtEveryAngle) {
  // 12C(16O, 12C)16O transfer-like exchange, an inelastic channel and elastic scattering.
  ReactionCinematique exchange(20, Celement(8, 8), 0, Celement(6, 6), 0, Celement(6, 6), 0, Celement(8, 8), 0, false);
  ReactionCinematique inelastic(50, Celement(20, 28), 0, Celement(82, 126), 0, Celement(20, 28), 3.8,
                                Celement(82, 126), 2.6, false);
  ReactionCinematique elastic(1, Celement(2, 2), 0, Celement(79, 118), 0, Celement(2, 2), 0, Celement(79, 118), 0,
                              false);
  for (ReactionCinematique* k : {&exchange, &inelastic, &elastic}) {
    for (double theta : {0.0, 10.0, 45.0, 90.0, 135.0, 170.0, 180.0}) {
      SCOPED_TRACE(theta);
      k->SetCmAngle(theta);
      ExpectFourMomentumConserved(*k);
    }
  }
  EXPECT_NEAR(inelastic.GetQ(), -6.4, 1e-9);
  // Elastic: the residue's velocity ratio is 1 and it never goes backwards.
  EXPECT_EQ(elastic.residueCm.velocityRatio, 1.0L);
  elastic.SetCmAngle(30);
  EXPECT_LT(elastic.residue.angle, 90.0L);
  EXPECT_GT(elastic.GetEta(), 10.0);
}

TEST(ReactionCinematique, BelowThresholdTheProductsStayInTheCentreOfMass) {
  // 12C + 12C -> 12C + 12C* with 50 MeV excitation at 1 MeV/u (6 MeV in the centre of mass).
  ReactionCinematique k(1, Celement(6, 6), 0, Celement(6, 6), 0, Celement(6, 6), 0, Celement(6, 6), 50, false);
  EXPECT_NEAR(k.GetQ(), -50, 1e-9);
  EXPECT_EQ(k.ejectileCm.beta, 0.0L);
  EXPECT_EQ(k.residueCm.beta, 0.0L);
  EXPECT_GT(k.availableEnergy, 0.0);
  // Absorbing the deficit into the excitations leaves Q = 0.
  ReactionCinematique absorbed(1, Celement(6, 6), 0, Celement(6, 6), 0, Celement(6, 6), 10, Celement(6, 6), 5, false);
  absorbed.ComputeQ(false);
  ASSERT_NEAR(absorbed.GetQ(), -15, 1e-9);
  EXPECT_EQ(absorbed.ComputeQ(true), 0.0);
}

TEST(ReactionCinematique, DecayInFlight) {
  // 8Be at 3 MeV excitation -> alpha + alpha in flight: the target plays no part.
  ReactionCinematique decay(10, Celement(4, 4), 3.0, Celement(6, 6), 0, Celement(2, 2), 0, Celement(2, 2), 0, true);
  EXPECT_EQ(decay.InitialA(), 8.0);
  EXPECT_NEAR(static_cast<double>(decay.totalLabEnergy), static_cast<double>(decay.projectile.totalEnergy), 1e-9);
  EXPECT_GT(decay.GetQ(), 2.9);
  decay.SetCmAngle(60);
  ExpectFourMomentumConserved(decay);
  const Celement& product = decay.EvaporateProduct(1);
  EXPECT_TRUE(product.IsSameNucleus(Celement(2, 2)));
  EXPECT_EQ(decay.residueSurvival, 1.0);
}

TEST(NormalizeAngle, FoldsIntoHalfTurn) {
  struct Case { double in, out; int sign; };
  for (const Case& c : {Case{-30, 30, -1}, {370, 10, 1}, {200, 160, 1}, {90, 90, 1}, {-540, 180, -1}}) {
    double angle = c.in;
    EXPECT_EQ(NormalizeAngle(angle), c.sign);
    EXPECT_DOUBLE_EQ(angle, c.out);
  }
}

TEST(ReactionCinematique, FusionEnergyNeedsAChartState) {
  const ReactionCinematique k(5, Celement(8, 8), 0, Celement(6, 6), 0, Celement(8, 8), 0, Celement(6, 6), 0, false);
  gNuclideStateTable.clear();
  EXPECT_EQ(k.FusionEnergy(), kAbsentValue);
  AllocateChartTables();
  SetNuclideState(Celement(14, 14), 1);
  EXPECT_NEAR(k.FusionEnergy(), k.InitialRestEnergy() - Celement(14, 14).GetNuclearMass() * 931.49410242, 1e-6);
  gNuclideStateTable.clear();
  gDiscoveryTable.clear();
  gRateStateTable.clear();
}

}  // namespace
}  // namespace zefa
