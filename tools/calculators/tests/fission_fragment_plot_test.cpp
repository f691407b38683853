/*
 * Checks how a fissioning nucleus's excitation is found, shared between two fragments and carried
 * through evaporation to the final ones. Most tests build a reaction with BreakUp and pass it to
 * ComputeFinalFragments, which returns a report, changes the reaction itself and, as two tests
 * check, fills the global gFragmentPlotResults. Options in gOptions steer the sharing and have to
 * be set before that call.
 */
#include "tools/calculators/fission_fragment_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "reactions/momentum_width.h"
#include "reactions/two_body_tables.h"

namespace zefa {
namespace {

class FragmentPlotTest : public testing::EvaporationTest {
 protected:
  // The break-up in flight of (Z, N) at Ex into the fragment (Zc, Nc) and the rest.
  static ReactionCinematiqueDistribution BreakUp(int Z, int N, double Ex, int Zc, int Nc) {
    // The second fragment is whatever remains: (92, 144) with the first fragment (50, 82) leaves
    // (42, 62). This keeps Z and N conserved for any choice of arguments.
    return ReactionCinematiqueDistribution(1.0, Celement(Z, N, Z), Ex, Celement(6, 6, 6), 0, Celement(Zc, Nc, Zc), 0,
                                           Celement(Z - Zc, N - Nc, Z - Zc), 0, true);
  }
};

TEST_F(FragmentPlotTest, DeformationTermOfTheBarrierFormula) {
  EXPECT_NEAR(92.0 * 92 / 238, 35.563, 5e-4);
  EXPECT_NEAR(ScissionDeformationExcitation(92, 238), 4.635, 5e-4);
  // At Z^2/A = 32 the term is exactly 0, while 35.563 for 238U gives 4.635 MeV.
  EXPECT_EQ(ScissionDeformationExcitation(80, 200), 0.0);  // Z^2/A = 32
}

TEST_F(FragmentPlotTest, BarrierFormulaSharesOnlyTheExcitationAboveTheBarrier) {
  // This function takes A before Z, unlike Celement, which takes Z and then N.
  const double barrier = FissionBarrier(238, 92, 0, -1, -1, false);
  ASSERT_GT(barrier, 2.0);
  // One excitation lies below the barrier and one above. The expected sums are 0 + 4.635 and 12.5
  // + 4.635 = 17.135 MeV, so the deformation term is shared even below the barrier.
  for (const double Ex : {barrier / 2, barrier + 12.5}) {
    const ReactionCinematiqueDistribution r = BreakUp(92, 146, Ex, 50, 82);
    EXPECT_NEAR(CompoundExcitation(r), Ex, 1e-6);
    EXPECT_NEAR(BarrierExcitationToShare(r), std::max(Ex - barrier, 0.0) + 4.635, 1e-3) << Ex;
  }
}

TEST_F(FragmentPlotTest, FinalFragmentTextShowsAPercentageOnlyBetweenTheLimits) {
  const Celement tin(50, 82, 50);
  const struct {
    double probability;
    const char* text;
  } cases[] = {{1.0, "132Sn"}, {0.0, "132Sn"}, {-0.2, "132Sn"}, {0.5, "132Sn: 50.0%"}, {0.0004, "132Sn: 0.0%"}};
  // A probability of 0.0004 lies between the limits and keeps its percentage although it rounds to
  // 0.0; 1, 0 and -0.2 give the bare nuclide name.
  for (const auto& c : cases) EXPECT_EQ(FinalFragmentText(tin, c.probability), c.text) << c.probability;
}

// The energy broadening is the spread of the final fragment's lab energy per nucleon: the
// fragment moving at E_b MeV/u gets the recoil +-p along its motion in its own frame; the
// boosted kinetic energies per u differ by twice the broadening.
TEST_F(FragmentPlotTest, BroadeningsFollowTheEvaporationMomentumWidth) {
  const Celement primary(50, 84, 50), final(50, 82, 50);
  // With equal primary and final fragments nothing is evaporated, so both broadenings must be
  // exactly 0.
  const EmissionBroadening none = EvaporationBroadening(final, final, 20, 100);
  EXPECT_EQ(none.energy, 0.0);
  EXPECT_EQ(none.angle, 0.0);
  // The energies run from slow to clearly relativistic beams, where a formula without gamma would
  // fail.
  for (const double beamEnergy : {10.0, 100.0, 1000.0}) {
    const EmissionBroadening b = EvaporationBroadening(primary, final, 20, beamEnergy);
    const double p = FusionResidueMomentumWidth(primary, final, 20);
    ASSERT_GT(p, 0);
    const double mass = final.GetNuclearMass(), rest = mass * 931.49410242;
    const double gamma = 1 + beamEnergy / 931.49410242, beta = std::sqrt(1 - 1 / (gamma * gamma));
    // Lorentz boost of the total energy hypot(rest, pz) along the beam, less the rest energy, per
    // u.
    auto labEnergyPerU = [&](double pz) { return (gamma * (std::hypot(rest, pz) + beta * pz) - rest) / mass; };
    // The hypot term is the same for +p and -p and cancels, which leaves gamma * beta * p / mass.
    const double spread = (labEnergyPerU(p) - labEnergyPerU(-p)) / 2;
    EXPECT_NEAR(b.energy / spread, 1, 1e-6) << beamEnergy;
    const double betaP = BetaFromEnergy(NucleusEnergyFromMomentum(final, p, 0));
    // The recoil taken sideways against the beam velocity gives the angle; the factor 1000 makes
    // it mrad.
    EXPECT_DOUBLE_EQ(b.angle, 1000 * std::atan(betaP / BetaFromEnergy(beamEnergy)));
  }
}

TEST_F(FragmentPlotTest, SystematicsShareTheBarrierFormulaAndFillTheResults) {
  ReactionCinematiqueDistribution r = BreakUp(92, 144, 20, 50, 82);
  // Has to be taken before ComputeFinalFragments, which writes new excitations into r.
  const double total = BarrierExcitationToShare(r);
  const FinalFragmentReport report = ComputeFinalFragments(r, {});
  EXPECT_FALSE(report.switchedToCalculator);
  double E1 = 0, E2 = 0;
  // Shares the same total directly between the two primary fragments; E1 belongs to C and E2 to D.
  FissionFragmentExcitation(Celement(50, 82), Celement(42, 62), total, E1, E2);
  EXPECT_NEAR(report.excitationC, E1, 1e-9);
  EXPECT_NEAR(report.excitationD, E2, 1e-9);
  EXPECT_NEAR(r.ejectile.GetExcitation(), E1, 1e-9);
  EXPECT_GT(r.GetQ(), 100);
  // Both final fragments must exist before the lines below dereference them.
  ASSERT_TRUE(r.ejectileFinal && r.residueFinal);
  // Evaporation can only take nucleons away from the primary mass of 132.
  EXPECT_LE(r.ejectileFinal->GetA(), 132);
  // Each fragment adds its mass after evaporation times its CM energy per u.
  const double tke = r.ejectileFinal->GetNuclearMass() * static_cast<double>(r.ejectileCm.energyPerMass) +
                     r.residueFinal->GetNuclearMass() * static_cast<double>(r.residueCm.energyPerMass);
  EXPECT_NEAR(report.tke, tke, 1e-9);
  // The code is 1000 Z + N, here of the primary fragment: Z = 50 and N = 82 give 50082.
  EXPECT_EQ(gFragmentPlotResults.codeC, 50082);
  EXPECT_EQ(gFragmentPlotResults.codeD, 42062);
  EXPECT_EQ(gFragmentPlotResults.evaporatedC, r.ejectileEvaporated);
  EXPECT_EQ(gFragmentPlotResults.evaporatedD, r.residueEvaporated);
  EXPECT_EQ(gFragmentPlotResults.excitationD, report.excitationD);
  EXPECT_EQ(gFragmentPlotResults.tke, report.tke);
}

TEST_F(FragmentPlotTest, TxeMethodSharesTheMassDifference) {
  gOptions->FisTXEmethod = 2;
  ReactionCinematiqueDistribution r = BreakUp(92, 144, 8, 50, 82);
  const FinalFragmentReport report = ComputeFinalFragments(r, {});
  // Mass difference of the ground states in MeV; the 8 MeV of excitation is not included.
  const double Q = (Celement(92, 144).GetNuclearMass() - Celement(50, 82).GetNuclearMass() -
                    Celement(42, 62).GetNuclearMass()) * 931.494061;
  // For mass 132 this is 14.65 + 2.77 = 17.43.
  const double a = 0.111 * 132 + 0.107 * std::pow(132, 2.0 / 3);  // without shell damping at E* = 0
  EXPECT_GT(Q, 150);
  EXPECT_NEAR(report.excitationC + report.excitationD,
              MassDifferenceTotalExcitation(Celement(92, 144), 8, Celement(50, 82), Celement(42, 62)), 1e-9);
  // A loose lower bound using one fragment and half of its a T^2, with T = 0.0035 Q. At Q = 150 it
  // is 8 + 17.43 * 0.2756 / 2 = 10.4 MeV.
  EXPECT_GT(report.excitationC + report.excitationD, 8 + a * std::pow(0.0035 * Q, 2) * 0.5);
}

TEST_F(FragmentPlotTest, NegativeQWithSystematicsTakesTheCalculatorsExcitations) {
  // Splitting 12C into two 6Li costs energy, so Q is negative and there is nothing to share.
  ReactionCinematiqueDistribution r = BreakUp(6, 6, 0, 3, 3);
  FinalFragmentRequest request;
  request.calculatorExcitationC = 1.5;
  request.calculatorExcitationD = 0.5;
  const FinalFragmentReport report = ComputeFinalFragments(r, request);
  EXPECT_TRUE(report.switchedToCalculator);
  EXPECT_EQ(report.excitationC, 1.5);
  EXPECT_EQ(report.excitationD, 0.5);
  request.batchMode = 1;  // a batch absorbs the negative Q instead
  // Runs on the same reaction as before; afterwards its Q is 0 instead of negative.
  const FinalFragmentReport batch = ComputeFinalFragments(r, request);
  EXPECT_FALSE(batch.switchedToCalculator);
  EXPECT_EQ(r.GetQ(), 0.0);
}

TEST_F(FragmentPlotTest, BatchMovesNeutronsUntilTheRequestedMassWithinTheBound) {
  const struct {
    double Ex;
    int requested;
    int expectedMass;  // of C_final; -1: as far as the bound allows
  } cases[] = {
      {20, 132, 132},  // lighter than requested: reaches it
      {0, 199, -1},    // unreachable: 20 steps at most
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    gOptions->FisTXEmethod = c.Ex > 0 ? 0 : 1;  // the cold case shares nothing (f = 0): no evaporation
    gOptions->FisF = 0;
    // Fragment C starts at mass 130, so mass 132 after evaporation takes at least two neutron
    // steps.
    ReactionCinematiqueDistribution r = BreakUp(92, 144, c.Ex, 50, 80);
    FinalFragmentRequest request;
    request.batchMode = 1;
    request.excitationSource = 1;  // a batch always takes the systematics
    request.requestedMass = c.requested;
    const FinalFragmentReport report = ComputeFinalFragments(r, request);
    EXPECT_EQ(report.excitationC > 0, c.Ex > 0);
    // Each step moves one neutron from the residue to the ejectile, so the sum of both N stays
    // 144.
    EXPECT_EQ(r.ejectile.GetN(), 80 + report.neutronSteps);
    EXPECT_EQ(r.residue.GetN(), 64 - report.neutronSteps);
    if (c.expectedMass > 0) {
      EXPECT_EQ(r.ejectileFinal->GetA(), c.expectedMass);
      EXPECT_GT(report.neutronSteps, 0);
    } else {
      EXPECT_EQ(report.neutronSteps, 20);
      // The cold fragment evaporates nothing, so its final mass is 130 + 20 = 150, well short of
      // 199.
      EXPECT_EQ(r.ejectileFinal->GetA(), 150);
    }
    // The stored code must follow the moved neutrons: in the cold case Z = 50 and N = 100 give
    // 50100.
    EXPECT_EQ(gFragmentPlotResults.codeC, r.ejectile.GetZNCode());
  }
}

}  // namespace
}  // namespace zefa
