/*
 * Checks the combinatorial probability of turning a projectile into another nucleus on a light
 * target. The inverse binomials and factorials are tested first, then small fractions worked out
 * by hand, and last heavy nuclei against binomials summed as logarithms.
 */
#include "deexcitation/abrasion_probability.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

// log C(n, k) by lgamma.
double LogBinomial(int n, int k) { return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0); }

TEST(AbrasionProbability, Binomials) {
  // The arguments are k, then n: (2, 5) gives 1 / C(5, 2) = 0.1. With k above n, as here, the
  // result is 1, not a division by zero.
  EXPECT_EQ(InverseBinomial(3, 2), 1.0L);
  EXPECT_NEAR(static_cast<double>(InverseBinomial(2, 5)), 0.1, 1e-18);
  EXPECT_EQ(Factorial(0), 1.0L);
  EXPECT_EQ(Factorial(5), 120.0L);
  // 200! is near 8e374, beyond a double, so the logarithm is taken in long double before
  // narrowing.
  EXPECT_NEAR(static_cast<double>(std::log(Factorial(200))), std::lgamma(201.0), 1e-12 * std::lgamma(201.0));
}

TEST(AbrasionProbability, SmallCases) {
  EXPECT_DOUBLE_EQ(AbrasionCombinatorialProbability(48, 20, 48, 20, 9, 4), 1.0);  // the projectile
  EXPECT_NEAR(AbrasionCombinatorialProbability(47, 20, 48, 20, 9, 4), 0.583333333333, 1e-12);  // 28 / 48
  // One neutron picked up: C(28, 28) C(20, 20) / C(48, 48) x C(5, 1) / C(9, 1).
  EXPECT_NEAR(AbrasionCombinatorialProbability(49, 20, 48, 20, 9, 4), 5.0 / 9.0, 1e-12);
  // One neutron abraded, one proton picked up: 28/48 x C(4, 1) / C(9, 1).
  EXPECT_NEAR(AbrasionCombinatorialProbability(48, 21, 48, 20, 9, 4), 28.0 / 48.0 * 4.0 / 9.0, 1e-12);
}

TEST(AbrasionProbability, HeavyProjectileAgreesWithLogGamma) {
  struct Case { int A, Z; };
  for (const Case& c : {Case{200, 80}, Case{132, 50}, Case{119, 46}, Case{237, 92}, Case{20, 8}}) {
    SCOPED_TRACE(c.A);
    const int N = c.A - c.Z;
    const double expected = std::exp(LogBinomial(146, N) + LogBinomial(92, c.Z) - LogBinomial(238, c.A));
    const double p = AbrasionCombinatorialProbability(c.A, c.Z, 238, 92, 9, 4);
    EXPECT_TRUE(std::isfinite(p));
    // The ratio is compared because an absolute tolerance would pass almost any tiny probability.
    EXPECT_NEAR(p / expected, 1.0, 1e-12);
  }
}

}  // namespace
}  // namespace zefa
