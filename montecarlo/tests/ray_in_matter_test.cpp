/*
 * Follows single rays through layers of matter and compares energy, position, time and direction
 * with the range and energy-loss functions. The fixture switches every straggling off, so most
 * results can be checked closely, and a test turns on only the options it needs. Start must
 * precede each passage, because TraverseLayer changes the ray in place. Transverse positions are
 * in mm but z is in m, which explains the factors of 1000. The statistical tests rely on the fixed
 * seed of the fixture.
 */
#include "montecarlo/ray_in_matter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "foundation/kinematics.h"
#include "montecarlo/tests/ray_in_matter_fixture.h"

namespace zefa {
namespace {

using testing::RayInMatterTest;

// Length in mm along the path of t mg/cm2 of the material.
double Millimetres(const Compound& material, double t) {
  // The argument is const, so a copy takes the thickness in mg/cm2 and gives it back in mm.
  Compound copy(material);
  copy.SetThickness(t, kMgPerCm2Effective);
  return copy.GetThickness(kMillimetreEffective);
}

// The path in mm and the path as a fraction of the range each call for a number of sub-steps, and
// the larger one counts. A path of 150 mm at 0.1 % of the range gives 50; a path of 1 mm at 60 %
// of the range also gives 50. A beam ray gets twice as many, except for an empty layer or a
// backward passage, where both have one.
TEST(LayerSubStepCount, ByPathLengthAndRangeFraction) {
  struct Case { double thickness, pathMm, path, range; int plain, beam; };
  const Case cases[] = {
      {0, 0, 0, 100, 1, 1},           // no layer
      {-5, -150, -5, 100, 1, 1},      // backward passage: one sub-step
      {1, 150, 1, 1000, 50, 100},     // a long gas path
      {5, 5, 5, 100, 3, 6},           // 5 % of the range
      {0.5, 0.5, 1, 100, 1, 2},       // 1 % of the range
      {1, 100, 1, 1000, 10, 20},      // exactly 100 mm is not beyond it
      {50, 1, 50, 100, 10, 20},       // exactly half the range is not beyond it
      {60, 1, 60, 100, 50, 100},
      {11, 0.1, 11, 100, 10, 20},
      {1, 10.5, 1, 1000, 10, 20},
      {1, 1.5, 1, 1000, 3, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerSubStepCount(c.thickness, c.pathMm, c.path, c.range, false), c.plain)
        << c.pathMm << " mm, " << c.path << " of " << c.range;
    EXPECT_EQ(LayerSubStepCount(c.thickness, c.pathMm, c.path, c.range, true), c.beam)
        << c.pathMm << " mm, " << c.path << " of " << c.range;
  }
}

// Kick takes the polar angle and the azimuth in radians and returns the speed. From the z axis,
// azimuth 0 turns the ray towards +x and pi / 2 towards +y.
TEST(RayKick, TurnsAboutTheDirectionAndKeepsTheSpeed) {
  struct Case { double phi; Vector3 expected; };
  const double s = std::sin(0.1), c = std::cos(0.1);
  const Case cases[] = {
      {0, Vector3(s, 0, c)},
      {M_PI / 2, Vector3(0, s, c)},
      {M_PI, Vector3(-s, 0, c)},
  };
  for (const Case& k : cases) {
    MC_Trans_Base ray;
    ray.velocity.Set(0, 0, 0.2);
    EXPECT_DOUBLE_EQ(ray.Kick(0.1, k.phi), 0.2);
    EXPECT_NEAR(ray.velocity.GetX(), 0.2 * k.expected.GetX(), 1e-12) << k.phi;
    EXPECT_NEAR(ray.velocity.GetY(), 0.2 * k.expected.GetY(), 1e-12) << k.phi;
    EXPECT_NEAR(ray.velocity.GetZ(), 0.2 * k.expected.GetZ(), 1e-12) << k.phi;
  }
  // A tilted ray turned by theta makes the angle theta with its old direction.
  MC_Trans_Base ray;
  ray.velocity.Set(0.1, -0.05, 0.25);
  const Vector3 before = ray.velocity;
  ray.Kick(0.03, 1.2);
  const double cosine = (before.GetX() * ray.velocity.GetX() + before.GetY() * ray.velocity.GetY() +
                         before.GetZ() * ray.velocity.GetZ()) /
                        (before.Length() * ray.velocity.Length());
  EXPECT_NEAR(std::acos(cosine), 0.03, 1e-9);
  EXPECT_NEAR(ray.velocity.Length(), before.Length(), 1e-15);
}

// Zero thickness has to leave the ray exactly as it was, even with recording on, hence the exact
// comparisons. The backward passage below continues with the same ray, still at 30 MeV/u.
TEST_F(RayInMatterTest, ZeroAndNegativeThickness) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  Start(30, 0.1);
  const Vector3 velocity = ray_.velocity;
  EXPECT_EQ(ray_.TraverseLayer(ion, aluminium, 0, true, true), 0);
  EXPECT_EQ(ray_.energy, 30);
  EXPECT_EQ(ray_.time, 0);
  EXPECT_EQ(ray_.position.GetZ(), 0);
  EXPECT_EQ(ray_.velocity.GetX(), velocity.GetX());
  EXPECT_EQ(ray_.velocity.GetZ(), velocity.GetZ());

  // Backward passage: one sub-step, no random draw, the energy before the layer.
  gOptions->McStragAng = gOptions->McStragEne = gOptions->McStragLat = gOptions->McLossReaction = 1;
  const std::uint64_t draws = RandomDrawCount();
  const double dE = ray_.TraverseLayer(ion, aluminium, -20, true, false);
  EXPECT_EQ(RandomDrawCount(), draws);
  EXPECT_GT(ray_.energy, 30);
  // The slope of 0.1 lengthens the path by sqrt(1.01), so 20 mg/cm2 backwards counts as about
  // 20.1. Taking the ratio after the passage is valid because the direction does not change, only
  // the speed.
  EXPECT_NEAR(ray_.energy, ResidualEnergy(ion, 30, aluminium, -20 * velocity.Length() / velocity.GetZ()),
              1e-9);
  // The result is the energy change of the whole ion, not per nucleon, and it is positive for this
  // gain just as it is for a loss in a forward passage.
  EXPECT_NEAR(dE, (ray_.energy - 30) * ion.GetNuclearMass(), 1e-9);
}

TEST_F(RayInMatterTest, ExitEnergyTimeAndPathWithoutStraggling) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  const double range = Range(ion, 30, aluminium);
  const double slope = 0.2;
  const double inverseCosine = std::sqrt(1 + slope * slope);
  // Fractions of the range giving 1, 3 and 10 sub-steps.
  for (double fraction : {0.01, 0.05, 0.3}) {
    // The fraction refers to the slanted path, while TraverseLayer takes the thickness along z.
    // With a slope of 0.2 the path is sqrt(1.04) = 1.0198 times longer, so the thickness is
    // divided by that.
    const double t = fraction * range / inverseCosine;
    for (bool record : {false, true}) {
      Start(30, slope);
      const double speedIn = ray_.velocity.Length();
      const double dE = ray_.TraverseLayer(ion, aluminium, t, false, record);
      const double expected = ResidualEnergy(ion, 30, aluminium, t * inverseCosine);
      // The tolerance is wider than elsewhere because the energy is reached in sub-steps, while
      // the expected value comes from a single calculation over the whole path.
      EXPECT_NEAR(ray_.energy / expected, 1, 1e-4) << fraction;
      EXPECT_NEAR(dE, (30 - ray_.energy) * ion.GetNuclearMass(), 1e-9);
      // Velocities are in m/ns: beta times 0.299792458. That is why path lengths recorded in m
      // divided by speeds give ns.
      EXPECT_NEAR(ray_.velocity.Length(), BetaFromEnergy(ray_.energy) * 0.299792458, 1e-12);
      EXPECT_NEAR(ray_.velocity.GetX() / ray_.velocity.GetZ(), slope, 1e-12);
      const double pathMm = Millimetres(aluminium, t) * inverseCosine;
      EXPECT_NEAR(ray_.position.GetZ() * 1000 * inverseCosine, pathMm, 1e-9 * pathMm);
      // x is in mm and z in m: at z = 0.001 m a slope of 0.2 gives x = 0.2 mm.
      EXPECT_NEAR(ray_.position.GetX(), slope * 1000 * ray_.position.GetZ(), 1e-9);
      // Without recording, time and path length keep the zeros from Start, although energy and
      // position still advance.
      if (!record) {
        EXPECT_EQ(ray_.time, 0);
        EXPECT_EQ(ray_.pathLength, 0);
      } else {
        EXPECT_NEAR(ray_.pathLength, 0.001 * pathMm, 1e-12);
        // With one sub-step the time is the path over the mean of entry and exit speed. Several
        // sub-steps sum such terms, so for the thicker layers only the bounds below apply.
        if (fraction == 0.01) {
          const double mean = (speedIn + ray_.velocity.Length()) / 2;
          EXPECT_NEAR(ray_.time, 0.001 * pathMm / mean, 1e-12);
        }
        EXPECT_GT(ray_.time, 0.001 * pathMm / speedIn);
        EXPECT_LT(ray_.time, 0.001 * pathMm / ray_.velocity.Length());
      }
    }
  }
}

// A ray that stops is left where its range ends, not at the back of the layer. The position must
// therefore be the same for 1.05 and 3 ranges of material. The slope of 0.3 stretches the path by
// a further factor of 1.044, so both layers are thick enough to stop it.
TEST_F(RayInMatterTest, AStoppedRayMovesOnAlongItsDirectionByItsRange) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  const double slope = 0.3;
  const double inverseCosine = std::sqrt(1 + slope * slope);
  const double range = Range(ion, 30, aluminium);
  for (double beyond : {1.05, 3.0}) {
    Start(30, slope);
    EXPECT_EQ(ray_.TraverseLayer(ion, aluminium, beyond * range, false, false), kRayStopped);
    EXPECT_EQ(ray_.energy, 0);
    const double x = ray_.position.GetX(), y = ray_.position.GetY(), z = 1000 * ray_.position.GetZ();
    EXPECT_NEAR(x, slope * z, 1e-9 * z);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(std::sqrt(x * x + z * z) / Millimetres(aluminium, range), 1, 2e-3) << beyond;
    EXPECT_NEAR(z * inverseCosine, Millimetres(aluminium, range), 2e-3 * z);
  }
}

// A ray without a positive z velocity cannot cross the layer and is refused before any step. A ray
// at rest also has zero z velocity but gets its own code, so that case has to be told apart first.
TEST_F(RayInMatterTest, RaysMovingSidewaysOrBackwardsAreLost) {
  const Celement ion = Ion(6, 12);
  const Compound carbon = Element(6);
  for (const Vector3& v : {Vector3(1, 0, 0), Vector3(0, 1, -0.2)}) {
    Start(100);
    ray_.velocity.Set(v.GetX(), v.GetY(), v.GetZ());
    // The vector set above gives only a direction; this call scales it to the speed of 100 MeV/u.
    ray_.SetEnergyAndSpeed(100);
    EXPECT_EQ(ray_.TraverseLayer(ion, carbon, 10, false, false), kRayTurnedBeforeStep);
  }
  Start(100);
  // Zeroed after Start, which would otherwise have given the ray its speed.
  ray_.velocity.Set(0, 0, 0);
  EXPECT_EQ(ray_.TraverseLayer(ion, carbon, 10, false, false), kRayNotMoving);
}

// StraggledRange answers in mm, whereas Range gives mg/cm2, hence the conversion. With straggling
// on, single values scatter, but their mean over 2000 draws must stay within 0.2 % of the
// unstraggled range.
TEST_F(RayInMatterTest, StraggledRangeWithoutStragglingIsTheRangeInMillimetres) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  Start(30);
  EXPECT_NEAR(ray_.StraggledRange(ion, aluminium), Millimetres(aluminium, Range(ion, 30, aluminium)), 1e-9);
  gOptions->McStragEne = 1;
  double sum = 0;
  for (int i = 0; i < 2000; ++i) sum += ray_.StraggledRange(ion, aluminium);
  EXPECT_NEAR(sum / 2000 / Millimetres(aluminium, Range(ion, 30, aluminium)), 1, 2e-3);
}

// 2000 rays through 40 % of their range in 10 sub-steps, each straggled by its own
// tabulated width: the exit energies spread like the integrated straggling of the whole
// layer (1.6 % one standard deviation).
TEST_F(RayInMatterTest, GaussianSubStepsAddUpToTheStragglingOfTheLayer) {
  gOptions->McStragEne = 1;
  gOptions->EnerStragMethod = kStragglingIntegrated;
  const Celement ion = Ion(2, 6);
  const Compound carbon = Element(6);
  constexpr double kEnergy = 20;
  constexpr int kRays = 2000;
  const double thickness = 0.4 * Range(ion, kEnergy, carbon);
  double sum = 0, squares = 0;
  for (int i = 0; i < kRays; ++i) {
    Start(kEnergy);
    // A stopped ray would enter the sums with zero energy and spoil both moments, so the test ends
    // at once if one occurs.
    ASSERT_GT(ray_.TraverseLayer(ion, carbon, thickness, false, false), 0);
    sum += ray_.energy;
    squares += ray_.energy * ray_.energy;
  }
  const double mean = sum / kRays;
  const double sigma = std::sqrt(squares / kRays - mean * mean);
  EXPECT_NEAR(mean / ResidualEnergy(ion, kEnergy, carbon, thickness), 1, 2e-3);
  // The 5 % tolerance is about three times the statistical error: 1 / sqrt(2 * 2000) = 1.6 %.
  EXPECT_NEAR(sigma / IntegratedEnergyStraggling(ion, kEnergy, carbon, thickness, -1), 1, 0.05);
}

// Mean of n emission angles (rad) of `ray`, scaled to its widths unless reuse.
double MeanAngle(MC_Trans_Base& ray, const Celement& ion, double energy, bool reuse, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += ray.SampleAngle(ion, energy, reuse);
  return sum / n;
}

TEST_F(RayInMatterTest, EmissionAnglesScaleWithWidthsAndEnergy) {
  const Celement fragment = Ion(16, 42);
  constexpr int kDraws = 20000;
  ray_.BuildAngleSampler(fragment, 100, 90, 90);
  // Small angles: the shape theta exp(-theta^2 / s^2) of mean s sqrt(pi) / 2.
  const double rayleighMean = std::sqrt(M_PI) / 2;
  // A single angle of this shape scatters by about 52 % of the mean, so 20000 draws fix the mean
  // to about 0.4 %, well within the 2 % allowed.
  EXPECT_NEAR(MeanAngle(ray_, fragment, 100, true, kDraws) / EmissionAngleScale(fragment, 100, 90), rayleighMean,
              0.02 * rayleighMean);

  // Scaled to other widths and energies, the sampler agrees with one built there.
  struct Case { double energy, longitudinal, transverse; };
  // The first case changes the transverse width alone, the second the energy and the longitudinal
  // width, the third all three.
  const Case cases[] = {{100, 90, 180}, {60, 120, 90}, {150, 60, 70}};
  for (const Case& c : cases) {
    // Only the widths change; ray_ is not rebuilt, so with reuse off SampleAngle has to scale from
    // the sampler made for 100 MeV/u and widths of 90.
    ray_.longitudinalWidth = c.longitudinal;
    ray_.transverseWidth = c.transverse;
    const double scaled = MeanAngle(ray_, fragment, c.energy, false, kDraws);
    MC_Trans_Base built;
    built.BuildAngleSampler(fragment, c.energy, c.longitudinal, c.transverse);
    const double direct = MeanAngle(built, fragment, c.energy, true, kDraws);
    EXPECT_NEAR(scaled / direct, 1, 0.02) << c.energy << " MeV/u, " << c.transverse << " MeV/c";
  }
}

// Single scattering of the primary beam: valid rays and speeds through the scattering path.
TEST_F(RayInMatterTest, PrimaryBeamRutherfordScattering) {
  gOptions->McStragAng = 1;
  gOptions->PrimaryBeamScatter = 1;
  const Celement ion = Ion(6, 12);
  const Compound gold = Element(79);
  double largest = 0;
  for (int i = 0; i < 40; ++i) {
    Start(50);
    const double dE = ray_.TraverseLayer(ion, gold, 5, true, false);
    ASSERT_GE(dE, 0);
    // The speed must follow the energy left after the layer; a deflection may change only the
    // direction.
    EXPECT_NEAR(ray_.velocity.Length(), RaySpeed(ray_.energy), 1e-12);
    largest = std::max(largest, std::fabs(ray_.velocity.AngleX()));
  }
  // Every ray is turned, none beyond the 30 degrees of the scattering distribution.
  EXPECT_GT(largest, 0);
  // AngleX is in mrad, so the limit is 1000 * 0.5236 = 523.6.
  EXPECT_LT(largest, 1000 * DegToRad(30));
}

}  // namespace
}  // namespace zefa
