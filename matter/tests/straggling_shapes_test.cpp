#include "matter/straggling_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "settings/point_count.h"

namespace zefa {
namespace {

TEST(MoyalShape, DensityPeaksAtTheMeanAndIsNormalized) {
  EXPECT_NEAR(MoyalFunction(0.0), 0.3989422804014327 * std::exp(-0.5), 1e-15);
  EXPECT_LT(MoyalFunction(0.1), MoyalFunction(0.0));
  EXPECT_LT(MoyalFunction(-0.1), MoyalFunction(0.0));
  const double mean = 7.0;
  const double width = 0.3;
  double integral = 0.0;
  const double step = width / 1000.0;
  for (double x = mean - 50 * width; x < mean + 6 * width; x += step)
    integral += MoyalDensity(x, mean, width) * step;
  EXPECT_NEAR(integral, 1.0, 1e-4);
  // The long tail lies on the low-energy side.
  EXPECT_GT(MoyalDensity(mean - 2 * width, mean, width),
            MoyalDensity(mean + 2 * width, mean, width));
}

// The Moyal shape of width w is as wide at half maximum as the Gaussian of standard
// deviation w, 2 sqrt(2 ln 2) w: within 2 %.
TEST(MoyalShape, HalfMaximumWidthIsTheGaussians) {
  for (const double width : {0.01, 0.3, 2.0}) {
    const double mean = 7.0;
    const double half = MoyalDensity(mean, mean, width) / 2;
    // The crossing of half the peak between a point above it and one below.
    auto crossing = [&](double inside, double outside) {
      for (int i = 0; i < 100; ++i) {
        const double middle = (inside + outside) / 2;
        (MoyalDensity(middle, mean, width) > half ? inside : outside) = middle;
      }
      return inside;
    };
    const double fullWidth = crossing(mean, mean + 10 * width) - crossing(mean, mean - 10 * width);
    const double gaussian = 2 * std::sqrt(2 * std::log(2.0)) * width;
    EXPECT_NEAR(fullWidth / gaussian, 1, 0.02) << width;
  }
}

TEST(MoyalShape, FillsADistribution) {
  distribution d(0.0, 1.0, 96);
  EXPECT_TRUE(FillMoyalDistribution(d, 0.5));
  EXPECT_DOUBLE_EQ(d.GetXmin(), -22.0);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 2.0);
  EXPECT_NEAR(d.XOfMax(), 0.0, d.GetStep());
  EXPECT_NEAR(d.IntegralSimpson(), 1.0, 1e-3);
  EXPECT_NEAR(d.Sigma(), 0.5 * M_PI / std::sqrt(2.0) / 1.5, 0.01);  // the Moyal's pi / (sqrt(2) k)
  EXPECT_NEAR(kMoyalStandardDeviation, M_PI / std::sqrt(2.0) / 1.5, 1e-15);
  EXPECT_FALSE(FillMoyalDistribution(d, 0.0));
  EXPECT_NEAR(d.GetXmax(), 4e-10, 1e-22);
}

class StragglingSamplers : public ::testing::Test {
 protected:
  void SetUp() override {
    gLandauSampler = std::make_unique<distribution2P>(kLandauSamplerIntervals);
    gPlateauSampler = std::make_unique<distribution2P>(gDefaultBinCount);
    BuildLandauSampler();
    BuildPlateauSampler();
  }
  void TearDown() override {
    gLandauSampler.reset();
    gPlateauSampler.reset();
  }
};

TEST_F(StragglingSamplers, LandauDrawsFollowTheAnalyticShape) {
  const double mean = 50.0;
  const double width = 0.6;
  const double landauMean = 0.5772156649 + std::log(2.0);
  EXPECT_EQ(SampleLandauStraggling(mean, 5e-11), mean);
  // The draws keep the mean. In units of lambda = (mean - x) 1.5 / w shifted by the shape's
  // mean (Euler's constant + ln 2), the analytic shape has its mode at 0, its mean at that
  // constant, its median at 0.7875 and its standard deviation pi / sqrt(2).
  constexpr int kDraws = 100000;
  std::vector<double> lambdas(kDraws);
  double sum = 0.0, squares = 0.0;
  for (double& lambda : lambdas) {
    lambda = (mean - SampleLandauStraggling(mean, width)) * 1.5 / width + landauMean;
    sum += lambda;
    squares += (lambda - landauMean) * (lambda - landauMean);
  }
  EXPECT_NEAR(sum / kDraws, landauMean, 0.03);
  EXPECT_NEAR(std::sqrt(squares / kDraws) / (M_PI / std::sqrt(2.0)), 1.0, 0.02);
  std::nth_element(lambdas.begin(), lambdas.begin() + kDraws / 2, lambdas.end());
  EXPECT_NEAR(lambdas[kDraws / 2], 0.7875, 0.03);
  // Counts in bins of width 0.8 around -0.8, 0 and 0.8: the middle one is the fullest.
  std::array<int, 3> counts{};
  for (double lambda : lambdas) {
    const int bin = static_cast<int>(std::floor((lambda + 1.2) / 0.8));
    if (bin >= 0 && bin < 3) ++counts[bin];
  }
  EXPECT_GT(counts[1], counts[0]);
  EXPECT_GT(counts[1], counts[2]);
}

// The standard Moyal density exp(-(l + exp(-l)) / 2) / sqrt(2 pi) falls to half its maximum
// at l = 0 where l + exp(-l) = 1 + 2 ln 2: the roots by bisection, 3.5908 apart.
double MoyalHalfMaximumWidth() {
  auto root = [](double inside, double outside) {
    for (int i = 0; i < 100; ++i) {
      const double middle = (inside + outside) / 2;
      (middle + std::exp(-middle) < 1 + 2 * std::log(2.0) ? inside : outside) = middle;
    }
    return inside;
  };
  return root(0.0, 10.0) - root(0.0, -10.0);
}

// The density the Landau sampler's table implies (no draws): the cumulative share at a value
// is the uniform number the table turns into it, by bisection; the shares of bins of 0.02
// give the density, and its half-height crossings are interpolated between bin centres. The
// draws are w / 1.5 times the table's values, so their peak is as wide at half maximum as
// the Moyal shape of width w (2.394 w) within 0.3 %, and the top is even (a table of 128 intervals was uneven:
// 1.4 % wider in bins of 0.2, 2-4 % narrower in finer bins, 4 times too dense at 1.71).
TEST_F(StragglingSamplers, LandauTableIsAsWideAtHalfMaximumAsTheShape) {
  auto share = [](double x) {
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 50; ++i) {
      const double middle = (low + high) / 2;
      (gLandauSampler->Inverse(middle) < x ? low : high) = middle;
    }
    return low;
  };
  constexpr double kBin = 0.02, kFrom = -8.0;
  constexpr int kBins = 600;
  std::vector<double> density(kBins);
  double lower = share(kFrom);
  for (int i = 0; i < kBins; ++i) {
    const double upper = share(kFrom + (i + 1) * kBin);
    density[i] = (upper - lower) / kBin;
    lower = upper;
  }
  const int top = static_cast<int>(std::max_element(density.begin(), density.end()) - density.begin());
  const double half = density[top] / 2;
  auto crossing = [&](int step) {
    int i = top;
    while (density[i + step] > half) i += step;
    const double fraction = (density[i] - half) / (density[i] - density[i + step]);
    return kFrom + (i + 0.5 + step * fraction) * kBin;
  };
  EXPECT_NEAR((crossing(1) - crossing(-1)) / MoyalHalfMaximumWidth(), 1.0, 0.003);
  // Above half maximum every bin holds the shape's density, exp(-(exp(s) - s) / 2) / sqrt(2 pi)
  // at the table's value s, within 0.5 %.
  for (int i = 0; i < kBins; ++i) {
    const double s = kFrom + (i + 0.5) * kBin;
    const double shape = std::exp(-0.5 * (std::exp(s) - s)) / std::sqrt(2 * M_PI);
    if (density[i] > half) {
      EXPECT_NEAR(density[i] / shape, 1.0, 0.005) << s;
    }
  }
}

TEST_F(StragglingSamplers, PlateauDrawsStayInsideTheLimits) {
  double sum = 0.0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const double v = SamplePlateau(5.0, 3.0);
    ASSERT_GE(v, 3.0);
    ASSERT_LE(v, 5.0);
    sum += v;
  }
  EXPECT_NEAR(sum / kDraws, 4.0, 0.02);
  for (int i = 0; i < 100; ++i) {
    const double v = SamplePlateau(2.0, 2.0);
    ASSERT_GE(v, 2.0);
    ASSERT_LE(v, 2.1);
  }
}

}  // namespace
}  // namespace zefa
