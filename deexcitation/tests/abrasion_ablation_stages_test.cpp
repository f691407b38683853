// The stages of an abrasion-ablation run of 136Xe on 9Be at 1 A GeV, each
// against values worked out by hand: the abrasion rings, the excitation handed
// to the cascade, the decay widths of hot 130Sn and the neutrons it evaporates.
#include <gtest/gtest.h>

#include <cmath>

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

// 130Sn at 50 MeV against the Weisskopf-Ewing widths with the same level
// densities and thresholds: Gamma_k ~ g_k m_k sigma_k int eps rho_d(U_k - eps).
// Hand values: barriers 1.44 Z1 Z2 / (1.22 (A1^1/3 + A2^1/3) + dR(130)) with
// dR = 4.7249 fm, 5.827 MeV (p), and 0.964 x 1.44 Z1 Z2 / (1.5 (A1^1/3 +
// A2^1/3)), 13.460 MeV (alpha, Dostrovsky's k at Z 48); prefactor ratios to
// the neutron's with Dostrovsky's constants, 0.9641 (p) and 1.782 (alpha).
TEST_F(AbrasionAblationStagesTest, WidthsOfHotTinAgainstWeisskopfEwing) {
  SCelement tin(50, 80, 0);
  EXPECT_NEAR(tin.CoulombBarrierOf(kChannel1p), 5.827, 1e-3);
  EXPECT_NEAR(tin.CoulombBarrierOf(kChannelAlpha), 13.460, 1e-3);
  EXPECT_NEAR(tin.WidthFactor(kChannel1p) / tin.WidthFactor(kChannel1n), 0.9641, 1e-3);
  EXPECT_NEAR(tin.WidthFactor(kChannelAlpha) / tin.WidthFactor(kChannel1n), 1.782, 2e-3);

  const double E = 50;
  const auto weisskopfEwing = [&](int k) {
    const Celement daughter(50 - kChannelNucleons[k].dZ, 80 - kChannelNucleons[k].dN);
    const double U = E - tin.Threshold(k) - tin.CoulombBarrierOf(k);
    const int steps = 2000;
    double integral = 0;
    for (int i = 1; i < steps; ++i) {
      const double eps = U * i / steps;
      integral += (i % 2 ? 4 : 2) * eps * static_cast<double>(LevelDensity(daughter, U - eps, false));
    }
    return integral * U / steps / 3 * tin.WidthFactor(k);
  };
  tin.Widths(E, kWidthsGammaBelowThreshold);
  const double n = weisskopfEwing(kChannel1n);
  for (int k : {kChannel1p, kChannelAlpha}) {
    const double ratio = tin.Branching(k) / tin.Branching(kChannel1n);
    EXPECT_LT(ratio, 1e-3) << k;
    EXPECT_NEAR(std::log(ratio / (weisskopfEwing(k) / n)), 0.0, std::log(2.0)) << k;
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
