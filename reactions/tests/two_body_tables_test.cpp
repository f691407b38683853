/*
 * Checks the look-up tables and cross sections of a two-body reaction against closed formulas: the
 * Rutherford and Coulomb laws, the solid-angle Jacobian, the largest laboratory angle of a heavy
 * projectile, scattering probabilities and the velocity ratio. A helper builds the elastic
 * channel, with projectile and target unchanged and unexcited. The constructor fills the tables
 * for the given energy, so a test can query angles straight away.
 */
#include "reactions/two_body_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

ReactionCinematiqueDistribution Elastic(const Celement& projectile, const Celement& target, double E) {
  return ReactionCinematiqueDistribution(E, projectile, 0, target, 0, projectile, 0, target, 0, false);
}

TEST(TwoBodyTables, RutherfordFallsAsTheFourthPowerOfTheHalfAngleSine) {
  auto k = Elastic(Celement(2, 2), Celement(79, 118), 1.0);
  // If the law holds, the cross section times sin^4 of the half angle is one constant; 30 degrees,
  // with half angle 15, fixes it for the other angles.
  const double reference = k.RutherfordCrossSectionDeg(30) * std::pow(std::sin(15 * kDegToRadPrecise), 4);
  EXPECT_GT(reference, 0.0);
  for (double theta : {5.0, 60.0, 120.0, 175.0})
    EXPECT_NEAR(k.RutherfordCrossSectionDeg(theta) * std::pow(std::sin(theta / 2 * kDegToRadPrecise), 4) / reference,
                1.0, 1e-9);
  // At angle 0 the law has a pole; the cross section puts 1e-5 rad in its place, so the result is
  // large but finite.
  EXPECT_TRUE(std::isfinite(k.RutherfordCrossSection(0)));
  EXPECT_EQ(k.MottFactor(1.0), 1.0);
  EXPECT_EQ(k.IdenticalParticleTerm(1.0), 0.0);
}

// The relativistic Coulomb cross section in the centre of mass,
// (Zp Zt e^2 / (2 p v))^2 / sin^4(theta / 2), p the centre-of-mass momentum and v the
// projectile's velocity in the target's rest frame; 1 fm^2 = 10 mb.
TEST(TwoBodyTables, RutherfordIsTheRelativisticCoulombCrossSection) {
  struct Case {
    Celement projectile, target;
    double energy;  // MeV/u
  };
  // Energies are per mass unit, so the proton's 100 MeV is divided by its mass.
  const Case cases[] = {{Celement(1, 0), Celement(6, 6), 100.0 / Celement(1, 0).GetNuclearMass()},
                        {Celement(20, 28), Celement(4, 5), 140.0},
                        {Celement(92, 146), Celement(82, 126), 1000.0},
                        {Celement(2, 2), Celement(79, 118), 1.0}};
  for (const Case& c : cases) {
    auto k = Elastic(c.projectile, c.target, c.energy);
    const double m1 = c.projectile.GetNuclearMass() * 931.49410242;
    const double m2 = c.target.GetNuclearMass() * 931.49410242;
    const double e1 = m1 + c.projectile.GetNuclearMass() * c.energy;
    const double pLab = std::sqrt(e1 * e1 - m1 * m1);
    // For a target at rest the root is the invariant mass, and pLab m2 / W is the momentum of
    // either partner in the centre of mass.
    const double pCm = pLab * m2 / std::sqrt(m1 * m1 + m2 * m2 + 2 * e1 * m2);
    // pLab / e1 is the projectile's velocity in units of c.
    const double half = c.projectile.GetZ() * c.target.GetZ() * 1.4399650676710507 / (2 * pCm * pLab / e1);
    for (double theta : {2.0, 30.0, 150.0}) {
      const double s = std::sin(theta / 2 * kDegToRadPrecise);
      EXPECT_NEAR(k.RutherfordCrossSectionDeg(theta) / (10 * half * half / (s * s * s * s)), 1, 1e-6)
          << c.projectile.GetZ() << " at " << c.energy << " MeV/u, " << theta << " deg";
    }
  }
}

TEST(TwoBodyTables, SolidAngleJacobianMatchesTheNonRelativisticFormula) {
  // Elastic 12C on 197Au at 1 MeV/u: dOmega_cm / dOmega_lab = (1 + g^2 + 2 g cos)^(3/2) / |1 + g cos|, g = m1 / m2.
  auto k = Elastic(Celement(6, 6), Celement(79, 118), 1.0);
  const double g = k.projectile.GetNuclearMass() / k.target.GetNuclearMass();
  for (double theta : {10.0, 30.0, 60.0, 90.0, 120.0, 150.0, 170.0}) {
    SCOPED_TRACE(theta);
    const double c = std::cos(theta * kDegToRadPrecise);
    const double analytic = std::pow(1 + g * g + 2 * g * c, 1.5) / std::fabs(1 + g * c);
    // The 1 % covers table interpolation and the relativistic terms that the formula leaves out.
    EXPECT_NEAR(k.SolidAngleWeight(theta, 0) / analytic, 1.0, 0.01);
  }
}

TEST(TwoBodyTables, HeavyProjectileOnALightTargetHasAMaximumAngle) {
  // 40Ar on protons: the argon stays within asin(1/40) of the beam.
  auto k = Elastic(Celement(18, 22), Celement(1, 0), 50.0);
  EXPECT_LT(k.maxFragAngle, 90.0);
  EXPECT_NEAR(k.maxFragAngle, std::asin(k.target.GetNuclearMass() / k.projectile.GetNuclearMass()) * kRadToDeg, 0.02);
  EXPECT_EQ(k.CmAngleAtLabAngle(k.maxFragAngle + 1, 0, 0), 0.0);  // the look-up fails
  EXPECT_EQ(k.CmAngleAtLabAngle(-(k.maxFragAngle + 1), 0, 0), 0.0);
  // Below the maximum two centre-of-mass angles give the same laboratory angle.
  const double lab = 0.5 * k.maxFragAngle;
  const double first = k.CmAngleAtLabAngle(lab, 0, 0), second = k.CmAngleAtLabAngle(lab, 0, 1);
  EXPECT_LT(first, second);
  // Feeding both solutions back through the forward table must return the same laboratory angle.
  EXPECT_NEAR(k.AngularWeight(first, 0), lab, 1e-3);
  EXPECT_NEAR(k.AngularWeight(second, 0), lab, 1e-3);
  // Branch 0 is the smaller centre-of-mass angle, where the ejectile's own velocity adds more to
  // the motion of the centre of mass.
  EXPECT_GT(k.EnergyAtLabAngle(lab, 0, 0), k.EnergyAtLabAngle(lab, 0, 1));
}

TEST(TwoBodyTables, ScatteringProbability) {
  auto k = Elastic(Celement(2, 2), Celement(79, 118), 1.0);
  EXPECT_EQ(k.ScatteringProbability(-0.1, 0.2, 1, 0), 0.0);
  EXPECT_EQ(k.ScatteringProbability(0.0, 0.2, 1, 0), kAbsentValue);
  const double p = k.ScatteringProbability(0.1, 0.2, kTwoPi, 0);
  // The bounds 0.1 and 0.2 rad give 1 / sin^2 of 0.05 and 0.1, about 400.3 - 100.3 = 300.
  const double integral = 2 * k.rutherfordConstant * (1 / std::pow(std::sin(0.05), 2) - 1 / std::pow(std::sin(0.1), 2));
  EXPECT_NEAR(p, 1e-27 * kTwoPi * integral, 1e-9 * p);
  EXPECT_NEAR(k.ScatteringProbability(0.1, 0.2, 1, 5.0), 1e-27 * 5.0 * (std::cos(0.1) - std::cos(0.2)), 1e-40);
}

TEST(TwoBodyTables, VelocityRatio) {
  const Celement carbon(6, 6), gold(79, 118);
  // Angle 0 is computed directly, while 5 degrees goes through the tables.
  EXPECT_NEAR(TwoBodyVelocityRatio(100, carbon, gold, carbon, gold, 0), 1.0, 1e-9);
  const double forward = TwoBodyVelocityRatio(100, carbon, gold, carbon, gold, 5.0);
  EXPECT_LT(forward, 1.0);
  EXPECT_GT(forward, 0.99);
}

}  // namespace
}  // namespace zefa
