#include "deexcitation/reaction_new.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "deexcitation/bass_fusion.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Barrier (height, position) of Bass's potential evaluated on a 0.0005 fm grid:
// R = 1.16 A^1/3 - 1.39 A^-1/3 plus the program's radius correction of light nuclei.
std::pair<double, double> FineBassBarrier(double Z1, double A1, double Z2, double A2, double lightCorrection) {
  const auto radius = [](double A) { return 1.16 * std::cbrt(A) - 1.39 / std::cbrt(A); };
  const double R1 = radius(A1) + lightCorrection, R2 = radius(A2);
  std::pair<double, double> best{-1, 0};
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
    EXPECT_NEAR(sigma, p.formula, 0.5);
    EXPECT_NEAR(sigma / p.measured, 1.0, 0.1);
  }
  // Above 200 MeV/u the parameter c is constant: only the Coulomb factor changes.
  const double at300 = KoxReactionCrossSection(carbon12, carbon, 300);
  EXPECT_NEAR(at300, 875 * (1 - 7.696 / 1800) / (1 - 7.696 / 1200), 0.6);
}

TEST(ReactionCrossSection, MaterialsWeightTheirComponents) {
  const Celement calcium(20, 28);
  const Compound carbon(6, 100, kMicron);
  const ReactionNew single(calcium, Celement(6, 6), 100, true);
  EXPECT_DOUBLE_EQ(ReactionCrossSection(calcium, carbon, 100), std::max(single.sigmaGrazing2, single.sigmaReaction));
  EXPECT_GT(single.sigmaReaction, 1000);
  Compound ch2(6, 100, kMicron);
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
  EXPECT_NEAR(above.sigma[1], 10 * M_PI * 11.45 * 11.45 * (1 - 76.93 / 90), 60);
  EXPECT_EQ(above.sigma[0], above.sigma[2]);
  // The filled curves: the potential peaks at the barrier position.
  BassFusionResult filled;
  BassFusion(oxygen, lead, 90, filled, 0, 0, true);
  ASSERT_NE(gBassPotential, nullptr);
  EXPECT_NEAR(gBassPotential->XOfMax(), filled.barrierPosition, 1e-6);
  EXPECT_NEAR(gBassPotential->MaxValue(), filled.barrier, 1e-9);
  EXPECT_NEAR(gBassCrossSection->Interpolate(filled.fusionRadius, 1, false), filled.sigma[1], 1e-6);
  BassFusionResult untouched;
  untouched.barrier = 42;
  BassFusion(oxygen, lead, 0, untouched, 0, 0);
  EXPECT_EQ(untouched.barrier, 42);
  BassFusion(oxygen, lead, 90, untouched, -95, 0);  // Ecm + Q <= 0
  EXPECT_EQ(untouched.sigma[0] + untouched.sigma[1] + untouched.sigma[2], 0.0);
}

TEST(ReactionNew, GeometryAndEnergies) {
  const ReactionNew reaction(Celement(8, 8), Celement(82, 126), 6.0, false);
  EXPECT_EQ(reaction.compound.GetZ(), 90);
  EXPECT_EQ(reaction.compound.GetN(), 134);
  EXPECT_NEAR(reaction.VC_Rc, 1.438 * 8 * 82 / (0.5 + 1.36 * (std::cbrt(16.0) + std::cbrt(208.0))), 1e-9);
  // From the invariant mass: sqrt(s) - Mp - Mt, a little below the reduced-mass value.
  const double Mp = Celement(8, 8).GetNuclearMass() * kAtomicMassUnitMeV;
  const double Mt = Celement(82, 126).GetNuclearMass() * kAtomicMassUnitMeV;
  const double T = 6.0 * Celement(8, 8).GetNuclearMass();
  EXPECT_NEAR(reaction.cmEnergy, std::sqrt((Mp + Mt) * (Mp + Mt) + 2 * Mt * T) - Mp - Mt, 1e-9);
  EXPECT_LT(reaction.cmEnergy, reaction.energy * reaction.reducedMass);
  ReactionNew back(Celement(8, 8), Celement(82, 126), 1.0, false);
  back.SetCmEnergy(reaction.cmEnergy);
  EXPECT_NEAR(back.energy, 6.0, 1e-12);
  EXPECT_NEAR(reaction.bassBarrier, 76.93, 0.005);
  EXPECT_GT(reaction.bassSigma[0], 0.0);
  EXPECT_GT(reaction.Lcritical, 0);
  EXPECT_GT(reaction.LmaxRint, 0.0);
  EXPECT_GT(reaction.Ldirect, 0);
  EXPECT_NEAR(reaction.barrierAtL0, 75, 8);  // the Woods-Saxon barrier near Bass's
}

TEST(ReactionNew, CharacteristicsOfTheTextbookTables) {
  const ReactionNew calcium(Celement(20, 28), Celement(82, 126), 5.0, false);
  const Participant& lead = calcium.target;
  const struct {
    const char* name;
    double value, expected;
  } radii[] = {{"R", lead.sharpRadius, 6.959},       {"R1", lead.radiusB, 6.942},
               {"C", lead.halfDensityRadius, 6.815}, {"Rcharge", lead.radiusD, 6.968},
               {"Ra", lead.bassRadius, 6.477},       {"Rc", calcium.Rc, 13.50}};
  for (const auto& r : radii) EXPECT_NEAR(r.value, r.expected, 0.005) << r.name;
  // 236U: Z^2/A = 35.864, I = 0.2203; x = 35.864 / (50.883 (1 - 1.7826 I^2)).
  const ReactionNew uranium(Celement(2, 2), Celement(90, 142), 5.0, false);
  EXPECT_NEAR(uranium.Xf, 35.864 / (50.883 * 0.91345), 5e-4);
  EXPECT_NEAR(uranium.Xf, 0.772, 5e-4);
  EXPECT_NEAR(uranium.TKE2, 170.1, 0.05);
}

TEST(ReactionNew, FarBelowTheBarrierNothingHappens) {
  const ReactionNew reaction(Celement(8, 8), Celement(82, 126), 0.0, false);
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
  const double barrier = reaction.barrierAtL0;
  reaction.SetCmEnergy(barrier);
  EXPECT_NEAR(reaction.Transmission(0, true), 0.5, 1e-12);
  reaction.SetCmEnergy(barrier + 1e-6);
  EXPECT_EQ(reaction.Transmission(0, true), 1.0);
  reaction.SetCmEnergy(barrier - 3.0);  // h-bar omega 3 MeV: 1 / (1 + e^(2 pi))
  EXPECT_NEAR(reaction.Transmission(0, true), 1.0 / (1.0 + std::exp(2 * M_PI)), 1e-9);
}

// Sharp and half-density radii of a nucleus of mass number A (fm).
double SharpRadius(double A) { return 1.28 * std::cbrt(A) - 0.76 + 0.8 / std::cbrt(A); }
double HalfDensityRadius(double A) {
  const double R = SharpRadius(A);
  return R * (1 - 1 / (R * R));
}

// The fusion barrier at L of 16O + 208Pb from the textbook pieces: Bass's
// proximity potential between the half-density surfaces, a point charge in a
// uniformly charged sphere of radius 0.5 + 1.36 (A1^1/3 + A2^1/3), and the
// centrifugal term with hbar^2 / 2u = 20.736 MeV fm^2; the outer maximum found
// walking inwards on a 0.0005 fm grid.
double OxygenLeadBarrier(int L) {
  constexpr double A1 = 16, A2 = 208, Z1Z2 = 8 * 82;
  const double C1 = HalfDensityRadius(A1), C2 = HalfDensityRadius(A2);
  const double Rc = 0.5 + 1.36 * (std::cbrt(A1) + std::cbrt(A2));
  const double mu = A1 * A2 / (A1 + A2);
  const auto V = [&](double r) {
    const double coulomb = r > Rc ? 1.44 * Z1Z2 / r : 1.44 * Z1Z2 * (3 * Rc * Rc - r * r) / (2 * Rc * Rc * Rc);
    const double s = r - C1 - C2;
    const double nuclear = -C1 * C2 / (C1 + C2) / (0.03 * std::exp(s / 3.3) + 0.0061 * std::exp(s / 0.65));
    return coulomb + nuclear + 20.736 * L * (L + 1) / (mu * r * r);
  };
  double top = V(25);
  for (double r = 25; r > C1 + C2; r -= 0.0005) {
    const double v = V(r);
    if (v < top) break;
    top = v;
  }
  return top;
}

TEST(ReactionNew, TransmissionIsTheParabolicBarrierAtEachL) {
  const ProgramOptions saved = *gOptions;
  gOptions->HOmega = 4.0;
  gOptions->Potential = 0;  // Bass
  ReactionNew reaction(Celement(8, 8), Celement(82, 126), 6.0, false);
  ASSERT_GT(reaction.Lcritical, 30);
  for (int shape : {0, 1}) {  // the barrier-shape option does not enter
    gOptions->BarrierShape = shape;
    for (int L : {0, 15, 30}) {
      SCOPED_TRACE(L);
      const double VB = OxygenLeadBarrier(L);
      // Hill-Wheeler: T = 1 / (1 + exp(2 pi (V_B - E) / hbar omega)), so
      // V_B - E = hbar omega / 2 pi ln(1 / T - 1).
      for (double below : {0.5, 2.0, 5.0}) {
        reaction.SetCmEnergy(VB - below);
        const double T = reaction.Transmission(L, true);
        ASSERT_GT(T, 0.0);
        ASSERT_LT(T, 1.0);
        EXPECT_NEAR(4.0 / (2 * M_PI) * std::log(1 / T - 1), below, 0.3);
      }
      reaction.SetCmEnergy(VB + 0.5);
      EXPECT_EQ(reaction.Transmission(L, true), 1.0);
    }
  }
  *gOptions = saved;
}

TEST(ReactionNew, MaxAngularMomentumIsTheLargerLimit) {
  for (double E : {5.5, 6.0, 20.0}) {
    const ReactionNew reaction(Celement(8, 8), Celement(82, 126), E, false);
    EXPECT_EQ(reaction.MaxAngularMomentum(), std::max(reaction.Lgrazing, reaction.LmaxRint));
  }
}

TEST(ReactionNew, GrazingMomentumAtTheSumOfRadiiTouchesOnACoulombOrbit) {
  // E_CM = 1.44 Z1 Z2 / Rsum + hbar^2 L (L + 1) / (2 mu Rsum^2) solved for L;
  // no such orbit while E_CM is below the Coulomb energy at Rsum.
  constexpr double A1 = 16, A2 = 208, Z1Z2 = 8 * 82;
  const double mu = A1 * A2 / (A1 + A2);
  const double Rsum = SharpRadius(A1) + SharpRadius(A2);
  struct Case { double E; bool touches; };
  for (const Case& c : {Case{4, false}, Case{8, true}, Case{15, true}, Case{50, true}}) {
    SCOPED_TRACE(c.E);
    const ReactionNew reaction(Celement(8, 8), Celement(82, 126), c.E, true);
    EXPECT_NEAR(reaction.sumSharpRadii, Rsum, 1e-9);
    const double Ecm = c.E * mu;
    const double X = 2 * mu * 931.494 * Rsum * Rsum * (Ecm - 1.44 * Z1Z2 / Rsum) / (197.327 * 197.327);
    if (!c.touches) {
      ASSERT_LT(X, 0);
      EXPECT_EQ(reaction.Lgrazing2, 0.0);
      continue;
    }
    const double L = -0.5 + std::sqrt(0.25 + X);
    EXPECT_NEAR(reaction.Lgrazing2 / L, 1.0, 0.01);
  }
}

}  // namespace
}  // namespace zefa
