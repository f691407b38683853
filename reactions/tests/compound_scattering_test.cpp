/*
 * Tests the angular distribution of ions behind a layer, made of a Gaussian core from multiple
 * scattering and a tail from single Rutherford scattering on the components of the material. The
 * constructor does the building and leaves a status, which has to be looked at before the curves
 * are read, since they can be missing. The tail is compared with an independent calculation of the
 * scattering formula. Sampling needs PrepareSampler first and draws from the shared random
 * generator, so those tests set its seed.
 */
#include "reactions/compound_scattering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matter/angular_straggling.h"
#include "matter/range_table.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "foundation/constants.h"
#include "foundation/random.h"
#include "deexcitation/reaction_new.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

void Reseed(std::int32_t seed) {
  SeedRandom(seed);
}

struct StatusCase {
  const char* what;
  Celement ion;
  double energy;
  double thickness;
  double stepFactor;
  int status;
};

TEST(RuthDistr, BuildStatus) {
  // Every row but the last breaks one condition; the step factors 0.5 and 11 lie outside the
  // allowed range, while 1 is inside.
  const StatusCase cases[] = {
      {"step factor 0.5", Ion(6, 12), 30, 10, 0.5, kRuthBadStepFactor},
      {"step factor 11", Ion(6, 12), 30, 10, 11, kRuthBadStepFactor},
      {"no energy", Ion(6, 12), 0, 10, 1, kRuthNoEnergy},
      {"no thickness", Ion(6, 12), 30, 0, 1, kRuthNoThickness},
      {"thicker than the range", Ion(6, 12), 1, 1000, 1, kRuthIonStops},
      {"usable", Ion(6, 12), 30, 10, 1, kRuthUsable},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    RuthDistr r(c.ion, c.energy, Element(79), c.thickness, 180, c.stepFactor);
    EXPECT_EQ(r.GetStatus(), c.status);
    // A bad step factor is refused before anything is allocated, so the pointers stay empty.
    if (c.status == kRuthBadStepFactor) {
      EXPECT_FALSE(r.ion);
      EXPECT_FALSE(r.total);
      EXPECT_FALSE(r.kinematics[0]);
    }
  }
}

TEST(RuthDistr, WithoutAngularStragglingNothingIsBuilt) {
  const int saved = gOptions->AngularStraggling;
  gOptions->AngularStraggling = kAngularNone;
  RuthDistr r(Ion(6, 12), 30, Element(79), 10, 180, 1);
  // The constructor has already read the option, so it can be put back before the checks.
  gOptions->AngularStraggling = saved;
  EXPECT_EQ(r.GetStatus(), kRuthNoStraggling);
  EXPECT_FALSE(r.total);
}

TEST(RuthDistr, FastLightIonsWithoutTailKeepANormalizedGaussian) {
  // Protons at 1 GeV through 5 g/cm2 of copper: the grazing angle lies inside the
  // multiple-scattering core, so no bin beyond sigma is computed.
  RuthDistr r(Ion(1, 1), 1000, Element(29), 5000, 180, 1);
  ASSERT_EQ(r.GetStatus(), kRuthNoTail);
  EXPECT_EQ(r.tailSum, 0.0);
  // The total is scaled to a unit integral, whereas the Gaussian integral is only near 1, hence
  // the wider tolerance below.
  EXPECT_NEAR(r.total->IntegralSimpson(), 1.0, 1e-9);
  EXPECT_NEAR(r.gaussIntegral, 1.0, 0.02);
}

TEST(RuthDistr, GridEndsAtTwoDegreesUnlessLessIsWanted) {
  // 238U on aluminium at 300 MeV/u: every angle limit lies far below 2 degrees.
  RuthDistr wide(Ion(92, 238), 300, Element(13), 10, 180, 1);
  ASSERT_EQ(wide.GetStatus(), kRuthUsable);
  EXPECT_LT(wide.angleLimit[0], 2.0);
  EXPECT_DOUBLE_EQ(wide.maxAngle, 2.0);
  // The step is 0.01 degrees times the step factor: 2 / 0.01 + 1 = 201 here, and 1 / 0.02 + 1 = 51
  // for the narrow grid with factor 2.
  EXPECT_EQ(wide.total->GetN(), 201);
  RuthDistr narrow(Ion(92, 238), 300, Element(13), 10, 1.0, 2);
  EXPECT_DOUBLE_EQ(narrow.maxAngle, 1.0);
  EXPECT_EQ(narrow.total->GetN(), 51);
  // Components not in use.
  for (int i = 1; i < kMaxComponents; ++i) {
    // Unused components hold neutral values: limits of 180 degrees restrict nothing, and no curve
    // is allocated.
    EXPECT_EQ(wide.maxLabAngle[i], 180.0);
    EXPECT_EQ(wide.angleLimit[i], 180.0);
    EXPECT_EQ(wide.grazingLabAngle[i], kAbsentValue);
    EXPECT_FALSE(wide.probability[i]);
  }
  EXPECT_EQ(wide.componentCount, 1);
}

TEST(RuthDistr, HeavyIonBelowTheBarrierTakesItsKinematicLimit) {
  // 238U at 3 MeV/u on carbon stays below the Coulomb barrier: grazing near 180 degrees.
  RuthDistr r(Ion(92, 238), 3, Element(6), 0.05, 180, 1);
  ASSERT_GT(r.GetStatus(), kRuthNoStraggling);
  const ReactionNew reaction(Ion(92, 238), Element(6).GetComponent(0), r.midEnergy, true);
  ASSERT_GT(reaction.grazingAngle, 170.0);
  // A centre-of-mass grazing angle this large gives no useful laboratory limit, so the largest
  // angle the kinematics allows takes its place.
  EXPECT_EQ(r.grazingLabAngle[0], r.kinematics[0]->maxFragAngle);
  EXPECT_EQ(r.angleLimit[0], r.maxLabAngle[0]);
  // A heavy ion on a light nucleus cannot be deflected beyond asin(m2 / m1); 12 / 238 gives about
  // 2.89 degrees.
  EXPECT_NEAR(r.maxLabAngle[0], std::asin(12.0 / 238.0) * kRadToDegPrecise, 0.02);
}

// Classical elastic scattering: the centre-of-mass angle of a laboratory angle (first branch).
double ClassicalCmAngle(double labDeg, double massRatio) {
  const double lab = labDeg * kDegToRadPrecise;
  // With equal masses the angle doubles, 10 degrees becoming 20. A mass ratio above 1 would need
  // laboratory angles below the kinematic maximum, or asin has no value.
  return lab + std::asin(massRatio * std::sin(lab));
}

TEST(RuthDistr, TailIsTheSingleRutherfordScatteringOfTheCountedBins) {
  const Celement carbon = Ion(6, 12);
  const Compound gold = Element(79, 10);
  RuthDistr r(carbon, 30, gold, 10, 180, 1);
  ASSERT_EQ(r.GetStatus(), kRuthUsable);

  const double m1 = carbon.GetNuclearMass(), m2 = gold.GetComponent(0).GetNuclearMass();
  const double M1 = m1 * kAtomicMassUnitMeV, M2 = m2 * kAtomicMassUnitMeV;
  // Relativistic Coulomb scattering: p v of the centre-of-mass momentum and the relative velocity.
  const double T = r.midEnergy * m1;
  const double pLab = std::sqrt(T * (T + 2 * M1));
  // The denominator is the invariant mass of the pair, with the target nucleus at rest in the
  // laboratory.
  const double pCm = pLab * M2 / std::sqrt(M1 * M1 + M2 * M2 + 2 * M2 * (M1 + T));
  // a is Z1 Z2 e^2 / (p v) in fm, with v taken as laboratory momentum over total energy.
  const double a = 6 * 79 * 1.4399650676710507 / (pCm * pLab / (M1 + T));
  const double n = r.AtomsPerMillibarn();
  // Areal density over atomic mass gives atoms per cm2, and 1e-27 cm2 is one millibarn.
  EXPECT_NEAR(n, 10.0 / (gold.GetComponentMass(0) * kAtomicMassUnitMg) * 1e-27, 1e-3 * n);

  double expected = 0;
  int counted = 0;
  const distribution& p = *r.probability[0];
  for (int k = 0; k <= p.GetN(); ++k) {
    const double x = p.GetX(k), lo = x - 0.005, hi = x + 0.005;
    // Counted are the bins where the Rutherford probability exceeds the Gaussian and whose lower
    // edge lies beyond sigma. The second condition also keeps lo positive, so s1 cannot be zero.
    if (!(p.GetValue(k) > r.gaussian->GetValue(k)) || lo <= r.sigma) continue;
    const double s1 = std::sin(ClassicalCmAngle(lo, m1 / m2) / 2), s2 = std::sin(ClassicalCmAngle(hi, m1 / m2) / 2);
    // The Rutherford cross section integrated over the ring between both angles; the factor 10
    // turns fm2 into millibarn.
    expected += n * 2 * kPi * 2 * 10 * (a / 2) * (a / 2) * (1 / (s1 * s1) - 1 / (s2 * s2));
    ++counted;
  }
  // Guards against a comparison that would pass on a handful of bins.
  EXPECT_GT(counted, 100);
  EXPECT_NEAR(r.tailProbability[0] / expected, 1.0, 0.01);
  EXPECT_EQ(r.tailSum, r.tailProbability[0]);
  EXPECT_NEAR(r.total->IntegralSimpson(), 1.0, 1e-9);
}

TEST(RuthDistr, SampledAnglesFollowTheTotalDistribution) {
  RuthDistr r(Ion(6, 12), 30, Element(79, 10), 10, 2, 1);
  ASSERT_EQ(r.GetStatus(), kRuthUsable);
  double energy = 123;
  // Before PrepareSampler no angle can be drawn: the absent value comes back and the energy
  // argument stays as it was.
  EXPECT_EQ(r.SampleAngle(energy), kAbsentValue);
  EXPECT_EQ(energy, 123);
  r.PrepareSampler(0);

  constexpr int kDraws = 100000;
  auto draw = [&](std::vector<double>& energies) {
    // Each call starts from the same seed, so two calls must agree exactly in angles and energies.
    Reseed(4711);
    std::vector<double> angles(kDraws);
    energies.resize(kDraws);
    // SampleAngle returns radians, while the curves and their limits are in degrees.
    for (int i = 0; i < kDraws; ++i) angles[i] = r.SampleAngle(energies[i]) * kRadToDegPrecise;
    return angles;
  };
  std::vector<double> energies, again;
  const std::vector<double> angles = draw(energies);
  EXPECT_EQ(draw(again), angles);
  EXPECT_EQ(again, energies);

  int small = 0;
  for (int i = 0; i < kDraws; ++i) {
    // Up to 0.02 degrees the ion keeps the energy of the middle of the layer; beyond that the
    // energy follows the angle and is cut at zero.
    if (angles[i] <= 0.02) {
      ++small;
      EXPECT_EQ(energies[i], r.midEnergy);
    } else {
      EXPECT_DOUBLE_EQ(energies[i], std::max(0.0, r.energyAtAngle[0]->Interpolate(angles[i], 1, false)));
    }
  }
  EXPECT_GT(small, 0);

  // Chi-square against total: bins of half a sigma to 5 sigma, then the tail in two wide bins.
  std::vector<double> edges;
  for (int k = 0; k <= 10; ++k) edges.push_back(k * r.sigma / 2);
  edges.push_back(2 * edges.back());
  edges.push_back(r.maxAngle);
  double chi2 = 0;
  int dof = 0;
  for (size_t b = 0; b + 1 < edges.size(); ++b) {
    const double expectedCount = kDraws * r.total->IntegralBetween(edges[b], edges[b + 1], false);
    // Bins with few expected counts are left out, because the chi-square estimate is unreliable
    // there.
    if (expectedCount < 20) continue;
    int observed = 0;
    for (double a : angles) observed += a >= edges[b] && a < edges[b + 1];
    chi2 += (observed - expectedCount) * (observed - expectedCount) / expectedCount;
    ++dof;
  }
  ASSERT_GE(dof, 8);
  // Chi-square has mean dof and variance 2 dof, so this allows five standard deviations: about
  // 36.5 for 12 bins.
  EXPECT_LT(chi2, dof + 5 * std::sqrt(2.0 * dof));
}

}  // namespace
}  // namespace zefa
