#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distribution.h"

namespace zefa {
namespace {

distribution Gaussian(double centre, double sigma, int n) {
  distribution d(0, 1, n);
  d.SetGaussian(-6 * sigma, 6 * sigma, centre, sigma);
  return d;
}

TEST(DistributionConvolution, GaussiansAddTheirVariances) {
  for (int n : {64, 100}) {  // 100 is not a power of two
    distribution a = Gaussian(10, 3, n);
    distribution b = Gaussian(-4, 4, n);
    distribution* parts[3] = {&a, nullptr, &b};
    distribution result(0, 1, n);
    result.Convolve(3, parts, 4, false, 0);
    EXPECT_NEAR(result.Sigma(), 5.0, 0.02 * 5.0) << n;
    EXPECT_NEAR(result.Mean(), 6.0, 0.05) << n;
    EXPECT_NEAR(result.MaxValue(), 1.0, 1e-12) << n;
    // The parts are back at their places.
    EXPECT_NEAR((a.GetXmin() + a.GetXmax()) / 2, 10.0, 1e-9);
    EXPECT_NEAR((b.GetXmin() + b.GetXmax()) / 2, -4.0, 1e-9);
  }
}

TEST(DistributionConvolution, ThreePartsTakeTheOddUnpacking) {
  distribution a = Gaussian(1, 2, 64);
  distribution b = Gaussian(2, 2, 64);
  distribution c = Gaussian(3, 2, 64);
  distribution* parts[3] = {&a, &b, &c};
  distribution result(0, 1, 64);
  result.Convolve(3, parts, 4, false, 0);
  EXPECT_NEAR(result.Mean(), 6.0, 0.05);
  EXPECT_NEAR(result.Sigma(), 2 * std::sqrt(3.0), 0.02 * 2 * std::sqrt(3.0));
}

TEST(DistributionConvolution, SinglePartIsCopiedToTheSumOfTheCentres) {
  distribution a = Gaussian(7, 1, 64);
  distribution* parts[2] = {nullptr, &a};
  distribution result(0, 1, 32);
  result.Convolve(2, parts, 2, false, 0);
  EXPECT_EQ(result.GetN(), 64);
  EXPECT_NEAR(result.Mean(), 7.0, 1e-6);
}

TEST(DistributionConvolution, FallingAndSpikeParts) {
  distribution falling(6, -6, 64);
  falling.SetGaussianRange(-6, 6, 0, 1);
  falling.ScaleX(-1, false);
  distribution spike(9, 11, 64);
  spike.PutValue(32, 1.0);
  distribution* parts[2] = {&falling, &spike};
  distribution result(0, 1, 64);
  result.Convolve(2, parts, 2, false, 0);
  EXPECT_EQ(falling.Direction(), 1);  // turned rising, and stays so
  EXPECT_NEAR(spike.GetValue(31), 1.0 / 3, 1e-12);  // the spike keeps its tails
  EXPECT_NEAR(result.Mean(), 10.0, 0.05);
}

// A part much narrower than a step of the result enters with its mass and its mean,
// wherever it lies between the result's points and however wide its own range is.
TEST(DistributionConvolution, NarrowPartKeepsItsMean) {
  for (double centre : {0.31, -0.52, 0.0}) {
    distribution narrow(0, 1, 64);
    narrow.SetGaussianRange(-1, 1, centre, 0.05);
    distribution wide = Gaussian(10, 3, 64);
    distribution* parts[2] = {&wide, &narrow};
    distribution result(0, 1, 64);
    result.Convolve(2, parts, 4, false, 1);
    EXPECT_NEAR(result.Mean(), 10 + centre, 0.01) << centre;
    EXPECT_NEAR(result.Sigma(), 3.0, 0.02 * 3.0) << centre;
  }
}

// A part narrower than a step of the result adds its own variance, not that of the grid:
// the sum of the variances within 0.1 % (putting it on by mass alone adds up to a sixth
// of a step squared, 0.6 % here).
TEST(DistributionConvolution, NarrowPartAddsItsOwnVariance) {
  for (const double sigma : {0.5, 1.0, 2.0, 3.0}) {  // 0.12 to 0.73 steps of the result
    for (const double centre : {0.0, 0.9}) {
      distribution wide = Gaussian(-41.7, 21.3, 64);
      const double wideVariance = wide.Sigma() * wide.Sigma();
      distribution narrow(0, 1, 16);
      narrow.SetGaussian(-3 * sigma, 3 * sigma, centre, sigma);
      const double narrowVariance = narrow.Sigma() * narrow.Sigma();
      distribution* parts[2] = {&wide, &narrow};
      distribution result(0, 1, 64);
      result.Convolve(2, parts, 4, false, 0);
      const double variance = result.Sigma() * result.Sigma();
      EXPECT_NEAR(variance / (wideVariance + narrowVariance), 1.0, 1e-3) << sigma << " " << centre;
      EXPECT_NEAR(result.Mean(), -41.7 + centre, 0.01) << sigma << " " << centre;
    }
  }
}

// P(|X| < L) for X = U + G, U uniform on [-w/2, w/2] and G Gaussian of width s: the
// uniform average of the Gaussian's cumulative, (s/w) [g((x + w/2)/s) - g((x - w/2)/s)]
// with g(z) = z Phi(z) + phi(z).
double UniformPlusGaussianInside(double L, double w, double s) {
  const auto g = [](double z) { return z * 0.5 * std::erfc(-z / std::sqrt(2.0)) + std::exp(-z * z / 2) / std::sqrt(2 * M_PI); };
  const auto cdf = [&](double x) { return s / w * (g((x + w / 2) / s) - g((x - w / 2) / s)); };
  return cdf(L) - cdf(-L);
}

// A part with cut edges (a uniform between two energies, a window) keeps its own width
// wherever its edges fall between the result's points: the variances add within 1e-3 and
// a cut at +-2 sigma keeps the exact fraction within 1e-4 (sampling such a part at the
// points of a 64-point result gains or loses up to a point of width, up to 3 % in sigma here).
TEST(DistributionConvolution, CutEdgedPartKeepsItsWidth) {
  for (const double w : {1.0, 1.6, 2.2, 3.5}) {  // 1.5 to 5 steps of the result in sigma
    for (const double centre : {0.0, 0.037, 0.081}) {
      distribution uniform(centre - w / 2, centre + w / 2, 64);
      for (int i = 0; i <= 64; ++i) uniform.PutValue(i, 1.0);
      distribution gaussian = Gaussian(0, 1, 64);
      distribution* parts[2] = {&uniform, &gaussian};
      distribution result(0, 1, 64);
      result.Convolve(2, parts, kInterpolateSpline, false, 1);
      const double variance = w * w / 12 + 1;
      EXPECT_NEAR(result.Sigma() * result.Sigma() / variance, 1.0, 1e-3) << w << " " << centre;
      EXPECT_NEAR(result.Mean(), centre, 1e-3) << w << " " << centre;
      const double L = 2 * std::sqrt(variance);
      EXPECT_NEAR(result.FractionBetween(centre - L, centre + L), UniformPlusGaussianInside(L, w, 1.0), 3e-4)
          << w << " " << centre;
    }
  }
}

// A part cut at unequal heights (the density 1 + t u / (w/2) on |u| < w/2, like the spread
// of energies over a target's depth) keeps its width too: its points' sum and its
// piecewise-linear form differ a little in mean, which once sent it to be sampled at the
// result's points (3 % narrow in sigma at 64 points). Exact: mean t w / 6, variance
// w^2 / 12 - (t w / 6)^2, plus the Gaussian's; the fraction inside a window by quadrature.
TEST(DistributionConvolution, SlopedPartWithCutEdgesKeepsItsWidth) {
  const auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
  for (const double w : {1.6, 3.5}) {
    for (const double t : {0.02, 0.3}) {
      for (const double centre : {0.0, 0.037}) {
        distribution sloped(centre - w / 2, centre + w / 2, 64);
        for (int i = 0; i <= 64; ++i) sloped.PutValue(i, 1 + t * (sloped.GetX(i) - centre) / (w / 2));
        distribution gaussian = Gaussian(0, 1, 64);
        distribution* parts[2] = {&sloped, &gaussian};
        distribution result(0, 1, 64);
        result.Convolve(2, parts, kInterpolateSpline, false, 1);
        const double shift = t * w / 6, variance = w * w / 12 - shift * shift + 1;
        EXPECT_NEAR(result.Sigma() * result.Sigma() / variance, 1.0, 1e-3) << w << " " << t << " " << centre;
        EXPECT_NEAR(result.Mean(), centre + shift, 1e-3) << w << " " << t << " " << centre;
        const double L = 2 * std::sqrt(variance);
        double inside = 0;  // Simpson over the part's density
        const int m = 400;
        for (int k = 0; k <= m; ++k) {
          const double u = -w / 2 + w * k / m;
          const double weight = (k == 0 || k == m ? 1 : k % 2 ? 4 : 2) * w / m / 3;
          inside += weight * (1 + t * u / (w / 2)) / w * (phi(L - u) - phi(-L - u));
        }
        EXPECT_NEAR(result.FractionBetween(centre - L, centre + L), inside, 3e-4) << w << " " << t << " " << centre;
      }
    }
  }
}

// A wide rectangle folded with a narrow Gaussian keeps the Gaussian's tails beyond its
// edges, 0.5 erfc(z / sqrt 2) of the plateau at z sigma: no part is put on with negative
// weights, which would cut the far tails to zero. (At 1.2 steps per sigma the grid's own
// shape of the Gaussian has lighter tails: within a factor 3 here.)
TEST(DistributionConvolution, RectangleKeepsTheGaussianTailsBeyondItsEdges) {
  distribution rectangle(-40, 40, 64);
  for (int i = 0; i <= 64; ++i) rectangle.PutValue(i, 1.0);
  distribution gaussian = Gaussian(0, 2, 64);
  distribution* parts[2] = {&rectangle, &gaussian};
  distribution result(0, 1, 64);
  result.Convolve(2, parts, kInterpolateSpline, false, 1);
  double plateau = 0;
  for (int i = 0; i <= result.GetN(); ++i) {
    EXPECT_GE(result.GetValue(i), 0.0) << result.GetX(i);
    plateau = std::max(plateau, result.GetValue(i));
  }
  int tails = 0;
  for (int i = 0; i <= result.GetN(); ++i) {
    const double z = (std::fabs(result.GetX(i)) - 40) / 2;
    if (z < 2 || z > 5) continue;
    const double ratio = result.GetValue(i) / plateau / (0.5 * std::erfc(z / std::sqrt(2.0)));
    EXPECT_GT(ratio, 1.0 / 3) << result.GetX(i);
    EXPECT_LT(ratio, 3.0) << result.GetX(i);
    ++tails;
  }
  EXPECT_GE(tails, 6);
}

// A narrow part whose mean lies off the middle of its range (a straggling tail) adds its
// own variance and its mean wherever the mean falls between the result's points (put on
// by its mass it would add up to a quarter of a step squared, 0.9 % here).
TEST(DistributionConvolution, NarrowPartOffItsRangeCentreAddsItsOwnVariance) {
  for (const double sigma : {0.02, 0.1}) {
    for (const double low : {-1.1, -0.87, -0.6}) {  // the mean 0.4, 0.2, 0.26 steps off a point
      distribution narrow(0, 1, 64);
      narrow.SetGaussian(low, low + 1.5, 0.0, sigma);
      distribution wide = Gaussian(0, 3, 64);
      distribution* parts[2] = {&wide, &narrow};
      distribution result(0, 1, 64);
      result.Convolve(2, parts, kInterpolateSpline, false, 1);
      EXPECT_NEAR(result.Sigma() * result.Sigma() / (9 + sigma * sigma), 1.0, 1e-3) << sigma << " " << low;
      EXPECT_NEAR(result.Mean(), 0.0, 1e-3) << sigma << " " << low;
    }
  }
}

// A part too fine to take part (its range below two steps of the coarsest part's) enters
// at its mean, not at the middle of its range: a straggling tail does not move the result.
TEST(DistributionConvolution, LeftOutPartEntersAtItsMean) {
  for (const double low : {-0.9, -0.6}) {
    distribution narrow(0, 1, 64);
    narrow.SetGaussian(low, low + 1.0, 0.0, 0.03);  // 1.0 < 2 x 36 / 64
    distribution wide = Gaussian(5, 3, 64);
    distribution* parts[2] = {&wide, &narrow};
    distribution result(0, 1, 64);
    result.Convolve(2, parts, kInterpolateSpline, false, 1);
    EXPECT_NEAR(result.Mean(), 5.0, 1e-3) << low;
    distribution pair(0, 1, 64);
    pair.ConvolvePair(parts, kInterpolateSpline, false, false);
    EXPECT_NEAR(pair.Mean(), 5.0, 1e-3) << low;
  }
}

TEST(DistributionConvolution, DirectSumOfAPair) {
  distribution a = Gaussian(2, 3, 64);
  distribution b = Gaussian(1, 4, 64);
  distribution* pair[2] = {&a, &b};
  distribution result(0, 1, 64);
  result.ConvolvePair(pair, 2, false, false);
  EXPECT_NEAR(result.Sigma(), 5.0, 0.02 * 5.0);
  EXPECT_NEAR(result.Mean(), 3.0, 0.05);
  EXPECT_NEAR(result.MaxValue(), 1.0, 1e-12);
}

}  // namespace
}  // namespace zefa
