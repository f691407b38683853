// The stages of an abrasion-ablation run of 136Xe on 9Be at 1 A GeV, each
// against values worked out by hand: the abrasion rings, the excitation handed
// to the cascade and what of it stays bound, the decay widths of hot tin, the
// onset of break-up and the neutrons hot tin evaporates.
#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/decay_widths.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/level_density.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "numerics/distribution2.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

class AbrasionAblationStagesTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(54, 82, 1000, 4, 1000);
  }
  // Mean evaporated neutrons of (Z, N) at excitation E (MeV).
  static double EvaporatedNeutrons(int Z, int N, double E) {
    ManagementAbrationAblation run(false, Celement(Z, N), 0, kRunOneNucleus, false, Z - 6, EvaporationFiles{}, E, E,
                                   100, 0, nullptr, 0);
    double sum = 0, neutrons = 0;
    for (AbraAbla* a = run.First(); a != nullptr; a = run.Next()) {
      sum += a->csRest;
      neutrons += a->csRest * (N - a->GetN());
    }
    EXPECT_NEAR(sum, 100, 0.5) << Z << " " << N << " at " << E;
    return neutrons / sum;
  }
};

// Sharp spheres of 5.978 and 2.287 fm (1.28 A^1/3 - 0.76 + 0.8 A^-1/3). The
// projectile part inside the target's cylinder, in the closed form of the
// overlap, holds 2.217 nucleons at b = 7 fm and 12.803 at b = 5 fm; the rings
// between the impact parameters that sweep n - 1 and n nucleons (bisection on
// that form by hand, 0.001 nucleon at the edge) give the cross sections below.
TEST_F(AbrasionAblationStagesTest, AbrasionRingsOfOneToTenNucleons) {
  Fireball& fireball = *gFireball;
  EXPECT_NEAR(fireball.ProjectileRadius(), 5.97805, 1e-4);
  EXPECT_NEAR(fireball.TargetRadius(), 2.28711, 1e-4);
  EXPECT_NEAR(136 * fireball.Geometry(7.0).sweptFraction, 2.2168, 1e-3);
  EXPECT_NEAR(136 * fireball.Geometry(5.0).sweptFraction, 12.8034, 1e-3);
  const double hand[] = {399.69, 164.44, 123.32, 101.94, 88.211, 78.407, 70.936, 64.984, 60.088, 55.961};
  double total = 0;
  for (int n = 1; n <= 10; ++n) {
    double low = 0, high = 0;
    const double sigma = PrefragmentExcitationDistribution(fireball, 136 - n, low, high, false);
    // The tabulated overlap is interpolated by parabolas; at the edge, where b
    // falls with the square root of the swept nucleons, to about 3 %.
    EXPECT_NEAR(sigma / hand[n - 1], 1.0, n == 1 ? 0.03 : 0.005) << n;
    total += sigma;
  }
  EXPECT_NEAR(total / 1207.98, 1.0, 0.01);
}

// The default excitation, 13.3 n MeV with sigma 9.6 sqrt(n), is a Gaussian cut
// at max(mean - 7 sigma, 0.001) and mean + 3 sigma; the moments of that cut
// Gaussian (by hand) are what the prefragment's initial population must carry.
TEST_F(AbrasionAblationStagesTest, ExcitationHandedToTheCascade) {
  struct Moments {
    double mean, sigma;
  };
  const Moments hand[] = {{14.856, 8.191},  {27.354, 12.630}, {40.202, 16.052}, {53.280, 18.839},
                          {66.475, 21.212}, {79.725, 23.307}, {93.000, 25.207}, {106.285, 26.961},
                          {119.574, 28.603}, {132.866, 30.153}};
  for (int n = 1; n <= 10; ++n) {
    const int Z = 54 - (n + 1) / 3, N = 82 - (n - (n + 1) / 3);
    const Celement prefragment(Z, N);
    ManagementAbrationAblation run(false, prefragment, 0, kRunOneNucleus, false, Z, EvaporationFiles{}, 0, 0,
                                   kPrefragmentCS, 0, &prefragment, Z * 1000 + N);
    const WatchedNucleus& w = *run.Watched();
    ASSERT_TRUE(w.init) << n;
    EXPECT_NEAR(w.init->Mean(), hand[n - 1].mean, 0.02 * n) << n;
    EXPECT_NEAR(w.init->Sigma(), hand[n - 1].sigma, 0.1) << n;
    // What the cascade step decays is that population.
    EXPECT_NEAR(w.sum->Mean(), w.init->Mean(), 0.05) << n;
    EXPECT_NEAR(w.sum->Integral(), w.init->Integral(), 1e-3 * w.init->Integral()) << n;
  }
}

// Weisskopf-Ewing width of channel k of (Z, N) at E with the same level
// densities and thresholds: Gamma_k ~ g_k m_k sigma_k int eps rho_d(U_k - eps).
double WeisskopfEwingWidth(const SCelement& nucleus, int k, double E) {
  const Celement daughter(nucleus.GetZ() - kChannelNucleons[k].dZ, nucleus.GetN() - kChannelNucleons[k].dN);
  const double U = E - nucleus.Threshold(k) - nucleus.CoulombBarrierOf(k);
  const int steps = 2000;
  double integral = 0;
  for (int i = 1; i < steps; ++i) {
    const double eps = U * i / steps;
    integral += (i % 2 ? 4 : 2) * eps * static_cast<double>(LevelDensity(daughter, U - eps, false));
  }
  return integral * U / steps / 3 * nucleus.WidthFactor(k);
}

// Hand values: barriers 1.44 Z1 Z2 / (1.22 (A1^1/3 + A2^1/3) + dR(130)) with
// dR = 4.7249 fm, 5.827 MeV (p), and 0.964 x 1.44 Z1 Z2 / (1.5 (A1^1/3 +
// A2^1/3)), 13.460 MeV (alpha, Dostrovsky's k at Z 48); prefactor ratios to
// the neutron's with Dostrovsky's constants, 0.9641 (p) and 1.782 (alpha).
TEST_F(AbrasionAblationStagesTest, BarriersAndPrefactorsOfTin) {
  SCelement tin(50, 80, 0);
  EXPECT_NEAR(tin.CoulombBarrierOf(kChannel1p), 5.827, 1e-3);
  EXPECT_NEAR(tin.CoulombBarrierOf(kChannelAlpha), 13.460, 1e-3);
  EXPECT_NEAR(tin.WidthFactor(kChannel1p) / tin.WidthFactor(kChannel1n), 0.9641, 1e-3);
  EXPECT_NEAR(tin.WidthFactor(kChannelAlpha) / tin.WidthFactor(kChannel1n), 1.782, 2e-3);
}

// Proton and alpha against neutron emission of hot tin, relative to the
// Weisskopf-Ewing widths. In neutron-rich 130Sn neutrons win by orders of
// magnitude; in neutron-poor 108Sn (Sn 11.3, Sp 5.6 MeV) protons win, and
// that competition sets how far the evaporation of the neutron-poor tail goes.
TEST_F(AbrasionAblationStagesTest, WidthsOfHotTinAgainstWeisskopfEwing) {
  struct Case {
    int N;
    double E, lowestProtonRatio, highestProtonRatio;
  };
  for (const Case& c : {Case{80, 50, 0, 1e-3}, Case{58, 60, 1, 3}}) {
    SCelement tin(50, c.N, 0);
    tin.Widths(c.E, kWidthsGammaBelowThreshold);
    const double n = WeisskopfEwingWidth(tin, kChannel1n, c.E);
    const double protons = tin.Branching(kChannel1p) / tin.Branching(kChannel1n);
    EXPECT_GT(protons, c.lowestProtonRatio) << c.N;
    EXPECT_LT(protons, c.highestProtonRatio) << c.N;
    EXPECT_NEAR(protons / (WeisskopfEwingWidth(tin, kChannel1p, c.E) / n), 1.0, 0.05) << c.N;
    const double alphas = tin.Branching(kChannelAlpha) / tin.Branching(kChannel1n);
    EXPECT_NEAR(alphas / (WeisskopfEwingWidth(tin, kChannelAlpha, c.E) / n), 1.0, 0.25) << c.N;
  }
}

// The limiting temperature of A 110 is the parabola through 8.0, 5.9 and 4.7
// MeV at A 50, 150, 250: 6.632 MeV. Break-up is half at the excitation where
// 110Cd's own temperature sqrt((E - delta) / a) reaches it: a = 0.111 A +
// 0.107 A^2/3 = 14.667/MeV (shell damping gone there), delta = 2 x 12 / sqrt(110)
// = 2.288 MeV, E = 647.4 MeV (5.9 MeV per nucleon); the 0.05 MeV diffuseness
// makes it a step a few tens of MeV wide.
TEST_F(AbrasionAblationStagesTest, BreakupWhereTheTemperatureReachesTheLimit) {
  EXPECT_NEAR(BreakupTemperature(110), 6.632, 1e-3);
  SCelement cadmium(48, 62, 0);
  const auto breakup = [&](double E) {
    cadmium.Widths(E, kWidthsGammaBelowThreshold);
    return cadmium.Branching(kChannelBreakup);
  };
  EXPECT_LT(breakup(610), 0.05);
  EXPECT_NEAR(breakup(647.4), 0.5, 0.15);
  EXPECT_GT(breakup(690), 0.95);
}

// What stays bound of the prefragments one neutron (135Xe), one proton (135I)
// and two protons (134Te) from 136Xe: the share of the excitation below the
// lowest threshold (Sn 6.350, 7.917, 7.408 MeV with these masses). Hand
// values: the Gaussian 13.3 n, 9.6 sqrt(n) cut at 0.001 and mean + 3 sigma;
// the same with the mean coefficient doubled (the width stays); the hole
// distribution 1 - 0.999 E/D of an 80 MeV deep hole, mean 26.6 MeV per hole
// (n = 2 by quadrature). EPAX 3.1a asks 0.19, 0.029 and 0.0088: no choice
// treats a proton hole and a neutron hole alike and gives all three.
TEST_F(AbrasionAblationStagesTest, BoundShareOfNearProjectilePrefragments) {
  struct Case {
    int method;
    double multiple;
    int Z, N;
    double threshold, bound, tolerance;
  };
  const Case cases[] = {
      {2, 1, 54, 81, 6.350, 0.16551, 0.002}, {2, 1, 53, 82, 7.917, 0.22335, 0.002},
      {2, 1, 52, 82, 7.408, 0.05515, 0.002}, {2, 2, 54, 81, 6.350, 0.01472, 0.002},
      {2, 2, 53, 82, 7.917, 0.02312, 0.002}, {2, 2, 52, 82, 7.408, 0.000328, 0.002},
      {1, 2, 54, 81, 6.350, 0.15230, 0.002}, {1, 2, 53, 82, 7.917, 0.18796, 0.002},
      {1, 2, 52, 82, 7.408, 0.01607, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Z << " " << c.N << " method " << c.method << " x" << c.multiple);
    gExcitationModelOptions.method = c.method;
    gExcitationModelOptions.holeDepth = 40 * c.multiple;
    gPrefragmentSettings.energyByAbradedMass[1] = 13.3 * c.multiple;
    const Celement prefragment(c.Z, c.N);
    ManagementAbrationAblation run(false, prefragment, 0, kRunOneNucleus, false, c.Z, EvaporationFiles{}, 0, 0,
                                   kPrefragmentCS, 0, &prefragment, c.Z * 1000 + c.N);
    EXPECT_NEAR(run.Watched()->threshold, c.threshold, 1e-3);
    const AbraAbla& a = *run.First();
    EXPECT_NEAR(a.initBelowThreshold / a.csInit / c.bound, 1.0, c.tolerance);
    // The residue is that share, cut on the cascade's coarser grid.
    EXPECT_NEAR(a.csRest / a.initBelowThreshold, 1.0, 0.1);
  }
}

// Textbook: a hot nucleus loses about one neutron per separation energy plus
// two temperatures, 9 to 12 MeV for 130Sn (Sn 5.4-7.6 MeV, T 1.3-2.5 MeV).
TEST_F(AbrasionAblationStagesTest, NeutronsEvaporatedByHotTin) {
  for (double E : {50.0, 100.0}) {
    const double neutrons = EvaporatedNeutrons(50, 80, E);
    EXPECT_GT(neutrons, E / 12) << E;
    EXPECT_LT(neutrons, E / 9) << E;
  }
}

// Each neutron takes its separation energy and 2T of kinetic energy. At
// several hundred MeV the grid steps of the populations are wider than the
// evaporation spectrum; the cascade must still follow that balance, step by
// step here, and give the same count with four times as many points.
TEST_F(AbrasionAblationStagesTest, HotLeadFollowsTheEnergyBalanceOnTheDefaultGrid) {
  for (int k = kChannel2n; k < kDecayChannelCount; ++k) gEvaporationChannels[k] = 0;
  for (double E : {266.0, 400.0}) {
    double left = E;
    int N = 136, balance = 0;
    for (;; --N, ++balance) {
      const double Sn = SCelement(82, N, 0).Threshold(kChannel1n);
      if (left < Sn) break;
      left -= Sn + 2 * NuclearTemperature(Celement(82, N - 1), left - Sn, false);
    }
    const double neutrons = EvaporatedNeutrons(82, 136, E);
    EXPECT_NEAR(neutrons, balance, 1.0) << E;
    gEvaporationSettings.NPevaporation = 128;
    EXPECT_NEAR(neutrons, EvaporatedNeutrons(82, 136, E), 0.25) << E;
    gEvaporationSettings.NPevaporation = 32;
  }
}

}  // namespace
}  // namespace zefa
