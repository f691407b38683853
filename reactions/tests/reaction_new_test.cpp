/*
 * Checks reaction cross sections, the Bass fusion barrier and the ReactionNew calculation against
 * fixed values, closed formulas and a separate fine scan of the potential. BassFusion writes into
 * a result object supplied by the caller and, on request, fills global curves. ReactionNew has its
 * results ready after construction, and SetCmEnergy then moves the energy at which Transmission is
 * evaluated.
 */
#include "reactions/reaction_new.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/compound.h"
#include "reactions/bass_fusion.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Barrier (height, position) of Bass's potential evaluated on a 0.0005 fm grid:
// R = 1.16 A^1/3 - 1.39 A^-1/3 plus the program's radius correction of light nuclei.
std::pair<double, double> FineBassBarrier(double Z1, double A1, double Z2, double A2, double lightCorrection) {
  const auto radius = [](double A) { return 1.16 * std::cbrt(A) - 1.39 / std::cbrt(A); };
  const double R1 = radius(A1) + lightCorrection, R2 = radius(A2);
  std::pair<double, double> best{-1, 0};
  // The scan starts one step outside the touching distance, so the surface separation s is
  // positive, and keeps the highest potential found up to 30 fm.
  for (double r = R1 + R2 + 0.0005; r < 30; r += 0.0005) {
    const double s = r - R1 - R2;
    const double V = 1.44 * Z1 * Z2 / r - R1 * R2 / (R1 + R2) / (0.03 * std::exp(s / 3.3) + 0.0061 * std::exp(s / 0.65));
    if (V > best.first) best = {V, r};
  }
  return best;
}

TEST(ReactionCrossSection, KoxCarbonOnCarbon) {
  // The program's Kox form uses 1.9 where the paper's fit has a = 1.85; measured
  // values: Kox et al., Phys. Rev. C 35 (1987) 1678.
  struct Point { double E, formula, measured; };
  const Compound carbon(6, 100, kMicron);
  const Celement carbon12(6, 6);
  for (const Point& p : {Point{30, 1349, 1316}, Point{83, 924, 965}, Point{200, 875, 864}}) {
    SCOPED_TRACE(p.E);
    const double sigma = KoxReactionCrossSection(carbon12, carbon, p.E);
    // Two tolerances serve two purposes: 0.5 pins the program's own formula, while 10 % only asks
    // for rough agreement with measurement. At 83 MeV/u, 924 / 965 is 0.957.
    EXPECT_NEAR(sigma, p.formula, 0.5);
    EXPECT_NEAR(sigma / p.measured, 1.0, 0.1);
  }
  // Above 200 MeV/u the parameter c is constant: only the Coulomb factor changes.
  const double at300 = KoxReactionCrossSection(carbon12, carbon, 300);
  // For two carbon nuclei the centre-of-mass energy is 6 times the energy per nucleon, giving 1800
  // at 300 MeV/u and 1200 at 200. The ratio of the factors 1 - 7.696 / E raises 875 to about
  // 876.9.
  EXPECT_NEAR(at300, 875 * (1 - 7.696 / 1800) / (1 - 7.696 / 1200), 0.6);
}

TEST(ReactionCrossSection, MaterialsWeightTheirComponents) {
  const Celement calcium(20, 28);
  const Compound carbon(6, 100, kMicron);
  const ReactionNew single(calcium, Celement(6, 6), 100, true);
  // For a material of one component, the result is the larger of the two cross sections held by
  // ReactionNew.
  EXPECT_DOUBLE_EQ(ReactionCrossSection(calcium, carbon, 100), std::max(single.sigmaGrazing2, single.sigmaReaction));
  EXPECT_GT(single.sigmaReaction, 1000);
  Compound ch2(6, 100, kMicron);
  // Component 1 is switched on, then given Z = 1 and two atoms. That makes CH2, whose atoms count
  // 1/3 carbon and 2/3 hydrogen in the sum below.
  ch2.SetComponentUsed(1, true, false);
  ch2.SetComponentZ(1, 1, false);
  ch2.SetComponentAtoms(1, 2, true);
  const Compound hydrogen(1, 100, kMicron);
  EXPECT_NEAR(KoxReactionCrossSection(calcium, ch2, 100),
              (KoxReactionCrossSection(calcium, carbon, 100) + 2 * KoxReactionCrossSection(calcium, hydrogen, 100)) / 3,
              1e-9);
}

TEST(BassFusion, BarriersAgreeWithAFineEvaluation) {
  struct Pair { int Z1, N1, Z2, N2; double barrier, position, lightCorrection; };
  const Pair pairs[] = {{8, 8, 82, 126, 76.93, 11.45, 0.02}, {20, 28, 82, 126, 176.41, 12.50, 0.0}};
  for (const Pair& p : pairs) {
    BassFusionResult result;
    BassFusion(Celement(p.Z1, p.N1), Celement(p.Z2, p.N2), 300, result, 0, 0);
    EXPECT_NEAR(result.barrier, p.barrier, 0.005);
    EXPECT_NEAR(result.barrierPosition, p.position, 0.005);
    const auto [height, position] = FineBassBarrier(p.Z1, p.Z1 + p.N1, p.Z2, p.Z2 + p.N2, p.lightCorrection);
    EXPECT_NEAR(result.barrier, height, 0.1);
    EXPECT_NEAR(result.barrierPosition, position, 0.06);
  }
  // The light-nucleus correction is present at mass 23 and gone at 24, which is why 16O has one in
  // the table above and 48Ca has none. The exponent is 0.3333 rather than a cube root because the
  // equality at 24 is tested to the last digits.
  EXPECT_GT(BassNuclearRadius(23) - (1.16 * std::pow(23.0, 0.3333) - 1.6124 / (1.16 * std::pow(23.0, 0.3333))), 0.009);
  EXPECT_DOUBLE_EQ(BassNuclearRadius(24), 1.16 * std::pow(24.0, 0.3333) - 1.6124 / (1.16 * std::pow(24.0, 0.3333)));
}

TEST(BassFusion, CrossSectionsAroundTheBarrier) {
  const Celement oxygen(8, 8), lead(82, 126);
  BassFusionResult below, above;
  BassFusion(oxygen, lead, 70, below, 0, 0);
  EXPECT_EQ(below.sigma[1], 0.0);   // classical: nothing below the barrier
  EXPECT_GT(below.sigma[2], 0.0);   // parabolic barrier: tunnelling
  EXPECT_LT(below.sigma[2], 10.0);
  BassFusion(oxygen, lead, 90, above, 0, 1);
  // The factor 10 turns fm^2 into millibarn. At 90 MeV the formula gives about 598 mb, so the
  // tolerance of 60 is roughly 10 %.
  EXPECT_NEAR(above.sigma[1], 10 * M_PI * 11.45 * 11.45 * (1 - 76.93 / 90), 60);
  EXPECT_EQ(above.sigma[0], above.sigma[2]);
  // The filled curves: the potential peaks at the barrier position.
  BassFusionResult filled;
  BassFusion(oxygen, lead, 90, filled, 0, 0, true);
  // Asserted first, since the lines below dereference the curve.
  ASSERT_NE(gBassPotential, nullptr);
  EXPECT_NEAR(gBassPotential->XOfMax(), filled.barrierPosition, 1e-6);
  EXPECT_NEAR(gBassPotential->MaxValue(), filled.barrier, 1e-9);
  EXPECT_NEAR(gBassCrossSection->Interpolate(filled.fusionRadius, 1, false), filled.sigma[1], 1e-6);
  BassFusionResult untouched;
  // 42 is a marker: with zero energy the call must return without writing to the result.
  untouched.barrier = 42;
  BassFusion(oxygen, lead, 0, untouched, 0, 0);
  EXPECT_EQ(untouched.barrier, 42);
  // 90 - 95 = -5 leaves no energy in the exit channel, so the cross sections must be zero.
  BassFusion(oxygen, lead, 90, untouched, -95, 0);  // Ecm + Q <= 0
  EXPECT_EQ(untouched.sigma[0] + untouched.sigma[1] + untouched.sigma[2], 0.0);
}

TEST(ReactionNew, GeometryAndEnergies) {
  const ReactionNew reaction(Celement(8, 8), Celement(82, 126), 6.0, false);
  EXPECT_EQ(reaction.compound.GetZ(), 90);
  EXPECT_EQ(reaction.compound.GetN(), 134);
  // The distance is 0.5 + 1.36 x 8.445 = 11.98 fm, which puts this Coulomb barrier near 78.7 MeV.
  EXPECT_NEAR(reaction.VC_Rc, 1.438 * 8 * 82 / (0.5 + 1.36 * (std::cbrt(16.0) + std::cbrt(208.0))), 1e-9);
  // The reduced mass is about 16 x 208 / 224 = 14.9, so 6 MeV/u gives roughly 89 MeV, above the
  // Bass barrier of 76.93.
  EXPECT_NEAR(reaction.cmEnergy, reaction.energy * reaction.reducedMass, 1e-12);
  EXPECT_NEAR(reaction.bassBarrier, 76.93, 0.005);
  EXPECT_GT(reaction.bassSigma[0], 0.0);
  EXPECT_GT(reaction.Lcritical, 0);
  EXPECT_GT(reaction.LmaxRint, 0.0);
  EXPECT_GT(reaction.Ldirect, 0);
  EXPECT_NEAR(reaction.barrierAtL0, 75, 8);  // the Woods-Saxon barrier near Bass's
}

TEST(ReactionNew, FarBelowTheBarrierNothingHappens) {
  const ReactionNew reaction(Celement(8, 8), Celement(82, 126), 0.0, false);
  // An energy of zero is replaced by 0.0001, which is still far below the barrier, so the cross
  // sections come out as exact zeros.
  EXPECT_EQ(reaction.energy, 0.0001);
  EXPECT_EQ(reaction.quantumGrazingAngle, 180.0);
  EXPECT_EQ(reaction.Lgrazing, 0.0);
  EXPECT_EQ(reaction.grazingDistance, 0.0);
  for (double sigma : {reaction.sigmaGrazing, reaction.sigmaReaction, reaction.sigmaGeometric,
                       reaction.sigmaInteraction, reaction.bassSigma[1]})
    EXPECT_EQ(sigma, 0.0);
  EXPECT_EQ(reaction.LmaxRint, 0.0);
}

TEST(ReactionNew, TransmissionAtTheBarrier) {
  ReactionNew reaction(Celement(8, 8), Celement(82, 126), 6.0, false);
  // Stored before SetCmEnergy is called, so the three energies below are set relative to one fixed
  // barrier.
  const double barrier = reaction.barrierAtL0;
  reaction.SetCmEnergy(barrier);
  EXPECT_NEAR(reaction.Transmission(0, true), 0.5, 1e-12);
  reaction.SetCmEnergy(barrier + 1e-6);
  // Just above the barrier the result is exactly 1. The tunnelling expression applies up to the
  // barrier, where it gives one half.
  EXPECT_EQ(reaction.Transmission(0, true), 1.0);
  reaction.SetCmEnergy(barrier - 3.0);  // h-bar omega 3 MeV: 1 / (1 + e^(2 pi))
  // Being 3 MeV below with a width of 3 MeV makes the exponent 2 pi, a transmission of about
  // 0.0019.
  EXPECT_NEAR(reaction.Transmission(0, true), 1.0 / (1.0 + std::exp(2 * M_PI)), 1e-9);
}

}  // namespace
}  // namespace zefa
