#include "deexcitation/gaimard_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(GaimardDistribution, SingleHoleAndPerHoleFigures) {
  GaimardDistribution model(40.0);
  const distribution& single = model.Holes(1);
  ASSERT_EQ(single.GetXmax(), 40.0);
  // Trapezoid moments of the single-hole density on [0, 40] MeV.
  double m0 = 0, m1 = 0, m2 = 0;
  for (int i = 0; i <= single.GetN(); ++i) {
    const double w = (i == 0 || i == single.GetN() ? 0.5 : 1.0) * single.GetValue(i), x = single.GetX(i);
    m0 += w;
    m1 += w * x;
    m2 += w * x * x;
  }
  const double mean = m1 / m0;
  EXPECT_NEAR(mean, 13.35, 0.005);
  EXPECT_NEAR(std::sqrt(m2 / m0 - mean * mean), 9.44, 0.005);
  // Convolution adds means and variances: six holes give six times the mean.
  EXPECT_NEAR(model.MeanCoefficient(), 13.35, 0.3);
  EXPECT_NEAR(model.SigmaCoefficient(), 9.44, 0.3);
}

TEST(GaimardDistribution, FillByNumberOfHoles) {
  GaimardDistribution model(40.0);
  distribution out(0, 1, 64);
  model.Fill(0, 40.0, out);
  EXPECT_DOUBLE_EQ(out.GetXmax(), 1e-4);
  model.Fill(2, 40.0, out);
  EXPECT_DOUBLE_EQ(out.GetXmax(), 80.0);
  EXPECT_NEAR(out.Mean(), 2 * 13.35, 1.0);
  model.Fill(10, 40.0, out);
  const double mean = 10 * model.MeanCoefficient(), sigma = std::sqrt(10.0) * model.SigmaCoefficient();
  EXPECT_DOUBLE_EQ(out.GetXmax(), mean + 3 * sigma);
  // Another depth rebuilds the tables.
  model.Fill(1, 30.0, out);
  EXPECT_EQ(model.Depth(), 30.0);
  EXPECT_DOUBLE_EQ(out.GetXmax(), 30.0);
}

}  // namespace
}  // namespace zefa
