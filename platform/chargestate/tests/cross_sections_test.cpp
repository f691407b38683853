// Cross sections and shells of the charge-state code against limits and values worked
// out from their formulas.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "platform/chargestate/capture_cross_sections.h"
#include "platform/chargestate/charge_changing_rates.h"
#include "platform/chargestate/electron_shells.h"
#include "platform/chargestate/ionization_cross_sections.h"
#include "platform/chargestate/ionization_function.h"
#include "platform/chargestate/rate_equations.h"

namespace zefa {
namespace {

TEST(IonizationFunction, TableKnotsAsymptoteAndGaps) {
  struct Case {
    double y, f;
  };
  const Case knots[] = {{0.2, 0.1703}, {0.5, 0.4888}, {1.0, 0.6154}, {2.0, 0.5325}, {9.5, 0.1914},
                        {10.0, 0.1837}, {45.0, 0.05147}, {95.0, 0.02666}};
  for (const Case& c : knots) {
    EXPECT_NEAR(IonizationFunction(c.y), c.f, 1e-12) << c.y;
    EXPECT_NEAR(SmoothIonizationFunction(c.y), c.f, 1e-12) << c.y;
  }
  EXPECT_NEAR(IonizationFunction(0.13), 0.5 * (0.06292 + 0.0876), 1e-12);
  EXPECT_EQ(IonizationFunction(0.1), kAbsentValue);
  EXPECT_EQ(IonizationFunction(-1), kAbsentValue);
  // The asymptote continues the table at 95 and falls as ln y / y.
  EXPECT_NEAR(IonizationFunction(95.0001), 0.02666, 1e-6);
  auto p = [](double y) { return 8.0519 / (32 * y * y) + 1.6476 / (4 * y); };
  const double k = 95 * 0.02666 - 0.2834 * std::log(95.0) + p(95);
  EXPECT_NEAR(IonizationFunction(1e4), (0.2834 * std::log(1e4) + k - p(1e4)) / 1e4, 1e-15);
  EXPECT_GT(SmoothIonizationFunction(0.05), 0);
  EXPECT_LT(SmoothIonizationFunction(0.05), 0.04118);
  EXPECT_EQ(SmoothIonizationFunction(0), 0);
}

TEST(ElectronShells, FillingAndSlaterCharges) {
  const ShellOccupancy gold = AtomOccupancy(79);
  int total = 0;
  for (int n : gold) total += n;
  EXPECT_EQ(total, 79);
  EXPECT_EQ(gold[0], 2);
  EXPECT_EQ(gold[6], 14);  // 4f
  const ShellOccupancy nickelLike = IonOccupancy(28);
  EXPECT_EQ(nickelLike[0] + nickelLike[1] + nickelLike[2] + nickelLike[3], 28);
  EXPECT_EQ(nickelLike[3], 10);
  // Carbon: 1s 5.70, 2s2p 6 - 2 x 0.85 - 3 x 0.35 = 3.25.
  const ShellOccupancy carbon = AtomOccupancy(6);
  EXPECT_NEAR(SlaterEffectiveCharge(6, carbon, 0), 5.70, 1e-12);
  EXPECT_NEAR(SlaterEffectiveCharge(6, carbon, 1), 3.25, 1e-12);
  // 3d of a nickel-like ion: screened fully by the 18 inner electrons, 0.35 by 9 others.
  EXPECT_NEAR(SlaterEffectiveCharge(92, nickelLike, 3), 92 - 18 - 9 * 0.35, 1e-12);
  EXPECT_NEAR(HydrogenLikeBindingKeV(92, 1), kElectronMassKeV * (1 - std::sqrt(1 - std::pow(kFineStructure * 92, 2))),
              1e-9);
  EXPECT_NEAR(BohrBindingKeV(1, 1), 0.0136056931, 1e-12);
}

TEST(ElectronShells, BindingEnergies) {
  // Slater's removal energies lie near the measured K edges (Cu 8.98 keV, C 0.288 keV).
  EXPECT_NEAR(SlaterRemovalEnergyKeV(29, AtomOccupancy(29), 0), 8.98, 0.2);
  EXPECT_NEAR(SlaterRemovalEnergyKeV(6, AtomOccupancy(6), 0), 0.288, 0.03);
  // The lone 4f electron of lanthanum, for which the rules give no binding: its orbital energy.
  const ShellOccupancy lanthanum = AtomOccupancy(57);
  EXPECT_NEAR(SlaterRemovalEnergyKeV(57, lanthanum, 6), kRydbergKeV * std::pow(11.0 / 3.7, 2), 1e-12);
  for (int Z = 1; Z <= 103; ++Z) {
    const ShellOccupancy atom = AtomOccupancy(Z);
    for (int g = 0; g < kSlaterGroupCount; ++g)
      if (atom[g] > 0) {
        EXPECT_GT(SlaterRemovalEnergyKeV(Z, atom, g), 0) << Z << " " << g;
      }
  }
  // Dirac shell energies: K as the 1s level; L of U91+ the mean of 2s1/2 and 2p1/2 (4 states)
  // and 2p3/2 (4 states); the Bohr energies at low Z.
  const double x = kFineStructure * 92;
  EXPECT_NEAR(DiracShellBindingKeV(92, 1), HydrogenLikeBindingKeV(92, 1), 1e-9);
  const double half = std::sqrt((1 + std::sqrt(1 - x * x)) / 2), threeHalves = std::sqrt(1 - x * x / 4);
  EXPECT_NEAR(DiracShellBindingKeV(92, 2), kElectronMassKeV * (1 - (half + threeHalves) / 2), 1e-9);
  EXPECT_NEAR(DiracShellBindingKeV(10, 3) / BohrBindingKeV(10, 3), 1, 1e-3);
  for (double binding : {0.3, 9.0, 34.0, 132.0})
    EXPECT_NEAR(HydrogenLikeBindingKeV(ChargeOfKShellBinding(binding), 1), binding, 1e-9 * binding);
}

TEST(CaptureCrossSections, RadiativeLimits) {
  // Far below the binding Stobbe's cross section is 9.165e-21 e^-4 eta^2 (Kramers x 0.797).
  const double I = 100, T = 0.01;
  EXPECT_NEAR(StobbeKShellCapture(I, T) / (9.165e-21 * std::exp(-4.0) * I / T), 1, 1e-3);
  EXPECT_NEAR(StobbeKShellCapture(I, T) / KramersShellCapture(I, T, 1), 0.797, 0.01);
  EXPECT_EQ(StobbeKShellCapture(0, T), 0);
  EXPECT_EQ(KramersShellCapture(I, 0, 2), 0);
  // Kramers falls as 1/n^3 far above the binding of each shell.
  const double K = KramersShellCapture(100, 1e6, 1), L = KramersShellCapture(25, 1e6, 2);
  EXPECT_NEAR(L / K, 1.0 / 8, 1e-3);
}

TEST(CaptureCrossSections, EikonalFallsFastWithEnergyAndGrowsWithTheTarget) {
  double previous = 1;
  // Above the velocity matching of the K shells.
  for (double e : {300.0, 1000.0, 3000.0}) {
    const double s = EikonalCaptureCrossSection(28.7, 92, 28.7, 1, 1, e);
    EXPECT_GT(s, 0);
    EXPECT_LT(s, previous);
    previous = s;
  }
  EXPECT_GT(EikonalCaptureCrossSection(78.7, 92, 78.7, 1, 1, 500),
            1000 * EikonalCaptureCrossSection(5.7, 92, 5.7, 1, 1, 500));
}

TEST(CaptureCrossSections, EikonalAgainstBrinkmanKramersAndHandValues) {
  // Slow and without Coulomb distortion: the Oppenheimer-Brinkman-Kramers 1s -> 1s cross
  // section 2^18 pi a0^2 a^5 b^5 v^8 / (5 [(v^2 + (a + b)^2) (v^2 + (a - b)^2)]^5), v in a.u.
  struct Slow {
    double a, b, energy;
  };
  for (const Slow& c : {Slow{2, 3, 0.1}, Slow{3, 2, 0.2}, Slow{1, 1, 0.025}}) {
    const double gamma = 1 + c.energy / 931.49410242;
    const double v = std::sqrt(1 - 1 / (gamma * gamma)) / kFineStructurePrecise;
    const double sum = v * v + (c.a + c.b) * (c.a + c.b), difference = v * v + (c.a - c.b) * (c.a - c.b);
    const double obk = std::pow(2.0, 18) * kPi * kBohrRadiusCm * kBohrRadiusCm * std::pow(c.a * c.b, 5) *
                       std::pow(v, 8) / (5 * std::pow(sum * difference, 5));
    EXPECT_NEAR(EikonalCaptureCrossSection(c.a, c.b, 1e-7, 1, 1, c.energy) / obk, 1, 2e-4) << c.a << " " << c.b;
  }
  // U(89+) capturing an Al K electron into its L shell (1s charge 10.929 of the Al K binding,
  // 93.051 / 2 of the L binding, Slater's 12.7 for the distortion), worked out by hand:
  // at 50 MeV/u q = -45.29, eta = 0.2941, OBK 1.578e-21 x pi eta / sinh(pi eta) 0.8707
  // x exp(-2 eta atan(-q / a)) 0.4563 x (0.0162 - 0.0156 + 0.1099): the bracket
  // 1 + 5/4 x + 5/12 x^2 + eta^2 / 6 near its minimum at x = q eta / a = -1.22.
  struct Hand {
    double energy, sigma;
  };
  for (const Hand& c : {Hand{50, 6.926e-23}, Hand{100, 5.692e-23}})
    EXPECT_NEAR(EikonalCaptureCrossSection(10.929, 93.051065, 12.7, 1, 2, c.energy) / c.sigma, 1, 2e-4) << c.energy;
}

TEST(IonizationCrossSections, ScalingWithTargetAndShell) {
  // Light targets: Z_t^2 plus the electrons' share; heavy ones raise the binding during the collision.
  const double c = ShellIonizationCrossSection(92, 1, 6, 1000);
  const double al = ShellIonizationCrossSection(92, 1, 13, 1000);
  EXPECT_NEAR(al / c, (169 + 13 * 0.76) / (36 + 6 * 0.76), 0.05 * al / c);
  EXPECT_LT(ShellIonizationCrossSection(92, 1, 79, 1000), c * 6320 / 40.5);
  // Outer, weaker bound electrons are lost more easily.
  EXPECT_GT(ShellIonizationCrossSection(80, 2, 6, 300), ShellIonizationCrossSection(92, 1, 6, 300));
  EXPECT_EQ(ShellIonizationCrossSection(92, 1, 6, 0), 0);
  EXPECT_NEAR(RelativisticIonizationFactor(0.2, 1.02, 0.26), 1 + (std::log(1.02 * 1.02) - 0.04), 1e-15);
}

TEST(RateEquations, EquilibriumIsTheNullVectorAndRelaxationTheNextEigenvalue) {
  // Three states: capture 0->1 = 2, 1->2 = 1; loss 1->0 = 4, 2->1 = 3.
  ChargeChangingRates rates{{2, 1, 0}, {0, 4, 3}};
  const Matrix A = RateMatrix(rates);
  const std::vector<double> f = EquilibriumFractions(A);
  ASSERT_EQ(f.size(), 3u);
  // Detailed balance: f1 / f0 = 2 / 4, f2 / f1 = 1 / 3.
  EXPECT_NEAR(f[1] / f[0], 0.5, 1e-14);
  EXPECT_NEAR(f[2] / f[1], 1.0 / 3, 1e-14);
  EXPECT_NEAR(f[0] + f[1] + f[2], 1, 1e-15);
  // Eigenvalues of A: 0 and the roots of l^2 + 10 l + 20 = 0; the slowest is 5 - sqrt(5).
  const double slowest = 5 - std::sqrt(5.0);
  EXPECT_NEAR(SlowestRelaxationRate(rates), slowest, 1e-10);
  // exp(A x) F0 approaches the equilibrium as exp(-rate x).
  const std::vector<double> start = {1, 0, 0};
  const std::vector<double> after3 = FractionsAfter(A, start, 3), after6 = FractionsAfter(A, start, 6);
  EXPECT_NEAR(after3[0] + after3[1] + after3[2], 1, 1e-14);
  EXPECT_NEAR((after6[0] - f[0]) / (after3[0] - f[0]) / std::exp(-3 * slowest), 1, 1e-3);
  EXPECT_EQ(FractionsAfter(A, start, 0), start);
  // No way down from the top state: no equilibrium.
  EXPECT_TRUE(EquilibriumFractions(RateMatrix({{1, 1, 0}, {0, 1, 0}})).empty());
}

TEST(RateEquations, UraniumRatesArePositiveWhereTheyExist) {
  const ChargeChangingRates rates = ComputeChargeChangingRates(92, 29, 300);
  ASSERT_EQ(rates.MaxElectrons(), 28);
  for (int k = 0; k <= 28; ++k) {
    EXPECT_EQ(rates.capture[k] > 0, k < 28) << k;
    EXPECT_EQ(rates.loss[k] > 0, k > 0) << k;
  }
  EXPECT_EQ(ComputeChargeChangingRates(5, 6, 100).MaxElectrons(), 4);
}

}  // namespace
}  // namespace zefa
