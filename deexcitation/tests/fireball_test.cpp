#include "deexcitation/fireball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/coulomb_barriers.h"

namespace zefa {
namespace {

class FireballTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    Use(beam_, 4);
  }
  void TearDown() override {
    gProjectile = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
  }
  void Use(Cproj& beam, int targetZ) {
    gProjectile = &beam;
    gTargetBlock->Material() = Compound(targetZ, 1000, kMicron);
    fireball_.Update();
  }

  // Fraction of the projectile volume inside the target's cylinder along the
  // beam, by a midpoint sum over the projectile's cross section.
  static double CylinderOverlap(double Rp, double Rt, double b) {
    const int n = 300;
    const double h = 2 * Rp / n;
    double inside = 0, total = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double x = -Rp + (i + 0.5) * h, y = -Rp + (j + 0.5) * h;
        const double r2 = x * x + y * y;
        if (r2 > Rp * Rp) continue;
        const double depth = std::sqrt(Rp * Rp - r2);
        total += depth;
        if ((x - b) * (x - b) + y * y <= Rt * Rt) inside += depth;
      }
    return inside / total;
  }

  FireballSettings settings_;
  Fireball fireball_{&settings_};
  Cproj beam_{18, 22, 18, 100.0, 1.0, kPnA};
};

TEST_F(FireballTest, EqualRadiiCentralCollisionSweepsEverything) {
  Cproj carbon(6, 6, 6, 100.0, 1.0, kPnA);
  Use(carbon, 6);
  ASSERT_EQ(gTargetBlock->Material().GetComponentA(0), 12);
  EXPECT_DOUBLE_EQ(fireball_.Geometry(0).sweptFraction, 1.0);
  EXPECT_NEAR(fireball_.Geometry(fireball_.RadiusSum()).sweptFraction, 0.0, 1e-12);
}

TEST_F(FireballTest, SweptFractionFollowsTheCylinderOverlap) {
  struct Case { int beamZ, beamN, targetZ; };
  for (const Case c : {Case{18, 22, 4}, {6, 6, 6}, {6, 6, 82}}) {
    Cproj beam(c.beamZ, c.beamN, c.beamZ, 100.0, 1.0, kPnA);
    Use(beam, c.targetZ);
    const double Rp = fireball_.ProjectileRadius(), Rt = fireball_.TargetRadius();
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
      const double b = t * (Rp + Rt);
      EXPECT_NEAR(fireball_.Geometry(b).sweptFraction, CylinderOverlap(Rp, Rt, b), 0.05) << c.targetZ << " " << b;
    }
  }
}

TEST_F(FireballTest, LargeTargetAndTargetInside) {
  Cproj carbon(6, 6, 6, 100.0, 1.0, kPnA);
  Use(carbon, 82);
  const FireballGeometry g = fireball_.Geometry(0.5 * (fireball_.TargetRadius() - fireball_.ProjectileRadius()));
  EXPECT_EQ(g.sweptFraction, 1.0);
  EXPECT_EQ(g.surfaceFraction, -1.0);
  EXPECT_EQ(g.surfaceExcess, 0.0);

  Use(beam_, 4);  // 40Ar on 9Be
  const double Rp = EquivalentSharpRadius(beam_);
  EXPECT_DOUBLE_EQ(fireball_.ProjectileRadius(), Rp);
  const double inner = Rp - fireball_.TargetRadius();
  EXPECT_TRUE(fireball_.Geometry(0.5 * inner).targetInside);
  EXPECT_FALSE(fireball_.Geometry(1.01 * inner).targetInside);
  EXPECT_GT(fireball_.LastInsideIndex(), 0);
  // The geometric correction: the swept nucleons rise to Ap at b = 0.
  EXPECT_DOUBLE_EQ(fireball_.SweptNucleons().GetValue(0), 40.0);
}

TEST_F(FireballTest, LocateEdgeCases) {
  // More nucleons removed than the most central collision sweeps out.
  settings_.geometricCorrection = 0;
  Use(beam_, 4);
  const double central = fireball_.SweptNucleons().GetValue(0);
  ASSERT_LT(central, 39.0);
  EXPECT_EQ(fireball_.LocatedImpactParameter(1, true), 0.0);
  // The projectile itself sits at the outer edge.
  const double edge = fireball_.LocatedImpactParameter(40, true);
  EXPECT_GT(edge, 0.9 * fireball_.RadiusSum());
  EXPECT_LE(edge, fireball_.RadiusSum());
  // Impact parameters fall with the number of removed nucleons.
  const double b35 = fireball_.LocatedImpactParameter(35, true);
  EXPECT_GT(b35, fireball_.LocatedImpactParameter(30, true));
  const LocatedPrefragment& l = fireball_.Located();
  EXPECT_DOUBLE_EQ(l.frictionEnergy, 6.5 * l.projectileChord + 0.5 * l.projectileChord * l.targetChord);
  EXPECT_DOUBLE_EQ(l.surfaceFactor, 1 + 1.5 * 0.25 + 2.5 * 0.0625);
}

// A prefragment located again after a setting changed is what is located anew with that
// setting.
TEST_F(FireballTest, LocatedPrefragmentFollowsTheSettings) {
  const struct {
    const char* name;
    void (*change)(FireballSettings&);
  } changes[] = {
      {"surface factor 1", [](FireballSettings& s) { s.factorCoefficient1 *= 2; }},
      {"surface factor 2", [](FireballSettings& s) { s.factorCoefficient2 *= 2; }},
      {"friction", [](FireballSettings& s) { s.friction = 0; }},
      {"friction 1", [](FireballSettings& s) { s.frictionCoefficient1 *= 2; }},
      {"friction 2", [](FireballSettings& s) { s.frictionCoefficient2 *= 2; }},
      {"central collisions", [](FireballSettings& s) { s.geometricCorrection = 0; }},
  };
  Fireball fresh(&settings_);  // located anew each time
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    settings_ = FireballSettings();
    const double before = PrefragmentExcitation(fireball_, 20, false, false, true);
    change.change(settings_);
    const double after = PrefragmentExcitation(fireball_, 20, false, false, true);
    EXPECT_EQ(after, PrefragmentExcitation(fresh, 20, true, false, true));
    EXPECT_NE(after, before);
  }
}

TEST_F(FireballTest, GeometricExcitationAndCrossSection) {
  const double e30 = PrefragmentExcitation(fireball_, 30, true, true, true);
  const double e35 = PrefragmentExcitation(fireball_, 35, true, false, true);
  EXPECT_GT(e30, e35);
  EXPECT_GT(e35, 0.0);
  EXPECT_DOUBLE_EQ(fireball_.Located().sigma, std::sqrt(5.0) * 9.6);
  double low = -1, high = -1;
  const double sigma = PrefragmentExcitationDistribution(fireball_, 35, low, high, true);
  EXPECT_GT(sigma, 0.0);
  EXPECT_DOUBLE_EQ(high, e35);
  EXPECT_LT(low, high);
}

TEST_F(FireballTest, PrefragmentRingsFollowTheSweptNucleons) {
  // 136Xe on 9Be: the prefragments of A = Ap - n come from the ring between the
  // impact parameters where the overlap sweeps n and n - 1 nucleons (0.001 for
  // the projectile edge), here found by bisection on the overlap itself.
  Cproj xenon(54, 82, 54, 1000.0, 1.0, kPnA);
  Use(xenon, 4);
  const double Rp = fireball_.ProjectileRadius(), Rt = fireball_.TargetRadius();
  const auto sweptTo = [&](double nucleons) {
    double inner = Rp - Rt, outer = Rp + Rt;
    for (int i = 0; i < 60; ++i) {
      const double b = (inner + outer) / 2;
      (136 * fireball_.Geometry(b).sweptFraction > nucleons ? inner : outer) = b;
    }
    return (inner + outer) / 2;
  };
  for (int n : {1, 2, 5, 20}) {
    const double outer = sweptTo(n == 1 ? 0.001 : n - 1), inner = sweptTo(n);
    const double ring = 3.14159265358979 * (outer * outer - inner * inner) * 10;  // mb
    double low = 0, high = 0;
    // At the edge b falls with the square root of the swept nucleons, which the
    // parabola through the tabulated points follows only to about 3 %.
    EXPECT_NEAR(PrefragmentExcitationDistribution(fireball_, 136 - n, low, high, false) / ring, 1.0,
                n == 1 ? 0.03 : 0.002)
        << n;
  }
}

TEST_F(FireballTest, ParametrisedModelWithDefaults) {
  PrefragmentSettings settings;
  PrefragmentSettings::SetDefaults(settings);
  struct Case { int A, Z, n; };
  for (const Case c : {Case{30, 14, 10}, {39, 18, 1}, {40, 17, 1}, {20, 10, 20}}) {
    double mean = 0, sigma = 0;
    ParametrisedExcitation(fireball_, c.A, c.Z, mean, sigma, &settings);
    EXPECT_DOUBLE_EQ(mean, 13.3 * c.n);
    EXPECT_DOUBLE_EQ(sigma, 9.6 * std::sqrt(c.n));
    EXPECT_DOUBLE_EQ(fireball_.Excitation().GetXmax(), mean + 3 * sigma) << c.A;
  }
  // Mode 1 below the proton threshold takes the prefragment-mass form.
  settings.mode = 1;
  settings.zThreshold = 15;
  double mean = 0, sigma = 0;
  ParametrisedExcitation(fireball_, 30, 14, mean, sigma, &settings);
  EXPECT_DOUBLE_EQ(mean, 90.0);
  EXPECT_DOUBLE_EQ(sigma, 2 * std::sqrt(30.0));
}

TEST_F(FireballTest, HoleAndExponentialModels) {
  double mean = 0, sigma = 0;
  // The projectile itself: no hole, a spike at 0; an isobar counts one hole.
  PrefragmentShellHoleEnergy(fireball_, beam_, mean, sigma, -1);
  EXPECT_LT(mean, 1e-4);
  PrefragmentShellHoleEnergy(fireball_, Celement(17, 23), mean, sigma, -1);
  EXPECT_NEAR(mean, 13.35, 0.5);
  HoleModelExcitation(fireball_, 30, mean, sigma, 40.0);
  EXPECT_NEAR(mean, 10 * fireball_.HoleModel().MeanCoefficient(), 0.5);

  // Model 3: n = 10 at 13 MeV on [0.1, 390] MeV, the gamma distribution.
  ExponentialExcitation(fireball_, 30, 14, mean, sigma, -1);
  EXPECT_DOUBLE_EQ(fireball_.Excitation().GetXmin(), 0.1);
  EXPECT_DOUBLE_EQ(fireball_.Excitation().GetXmax(), 390.0);
  EXPECT_NEAR(mean, 130.0, 3.0);
  EXPECT_NEAR(sigma, 13 * std::sqrt(10.0), 2.0);
  // n = 1: the plain exponential on [0.001, 3 T].
  ExponentialExcitation(fireball_, 39, 18, mean, sigma, 5.0);
  EXPECT_DOUBLE_EQ(fireball_.Excitation().GetXmax(), 15.0);
  EXPECT_NEAR(fireball_.Excitation().GetValue(0), std::exp(-0.001 / 5) / 5, 1e-12);
}

}  // namespace
}  // namespace zefa
