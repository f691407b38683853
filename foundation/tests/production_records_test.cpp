#include "foundation/production_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/secondary_target_settings.h"

namespace zefa {
namespace {

// Producers 40Ar (projectile fragmentation) and 40Ar (fusion), 36S; their
// records in the Gaussian method.
class ProductionRecords : public testing::Test {
 protected:
  void SetUp() override {
    settings_.kinematicsMethod = kGaussianMethod;
    gSecondaryTargetSettings = &settings_;
    argon_.SetMechanism(kProjectileFragmentation);
    argonFusion_.SetMechanism(kFusionResidue);
    sulfur_.SetMechanism(kProjectileFragmentation);
    argon_.widthX = 3;
    argon_.widthY = 4;
    sulfur_.widthX = 5;
    sulfur_.widthY = 6;
  }
  void TearDown() override { gSecondaryTargetSettings = nullptr; }

  SecondaryTargetSettings settings_;
  P2calc argon_{18, 22};
  P2calc argonFusion_{18, 22};
  P2calc sulfur_{16, 20};
};

TEST_F(ProductionRecords, SumWeights) {
  D2calc record(Celement(14, 14, 14));
  record.AddPoint(P2D(&argon_, 1, 50, 1, 10));
  record.AddPoint(P2D(&sulfur_, 3, 60, 2, 20));
  record.total = record.crossSection = 0;
  EXPECT_DOUBLE_EQ(record.SumWeights(), 4);
  EXPECT_DOUBLE_EQ(record.total, 4);
  EXPECT_DOUBLE_EQ(record.crossSection, 17.5);

  const D2calc empty(Celement(14, 14, 14));
  D2calc copy(empty);
  EXPECT_DOUBLE_EQ(copy.SumWeights(), 0);
  EXPECT_DOUBLE_EQ(copy.crossSection, 0);
}

TEST_F(ProductionRecords, FillDistributionsCombinesThePoints) {
  D2calc record(Celement(14, 14, 14));
  P2D first(&argon_, 2, 50, 1, 10);
  first.energyLow = 46;
  first.energyHigh = 54;
  P2D second(&sulfur_, 2, 60, 1, 30);
  second.energyLow = 56;
  second.energyHigh = 64;
  record.AddPoint(first);
  record.AddPoint(second);
  EXPECT_DOUBLE_EQ(record.FillDistributions(true), 4);
  EXPECT_DOUBLE_EQ(record.crossSection, 20);
  EXPECT_DOUBLE_EQ(record.energyMean, 55);
  // Spread of the means (5) and mean width (1) in quadrature.
  EXPECT_DOUBLE_EQ(record.energySigma, std::sqrt(26.0));
  EXPECT_DOUBLE_EQ(record.Transmission().Params(kEnergySlot).low, 46);
  EXPECT_DOUBLE_EQ(record.Transmission().Params(kEnergySlot).high, 64);
  // Equal rates: the first point is the strongest.
  ASSERT_NE(record.Strongest(), nullptr);
  EXPECT_EQ(record.Strongest()->producer, &argon_);
  EXPECT_DOUBLE_EQ(record.widthX, 3);
  EXPECT_DOUBLE_EQ(record.widthY, 4);

  // A copy's strongest point is its own.
  const D2calc copy(record);
  EXPECT_EQ(copy.Strongest(), &copy.Points()[0]);
  EXPECT_EQ(copy.Matrix(), nullptr);

  // No positive rate: no strongest point.
  D2calc idle(Celement(14, 14, 14));
  idle.AddPoint(P2D(&argon_, 0, 50, 1, 10));
  EXPECT_DOUBLE_EQ(idle.FillDistributions(false), 0);
  EXPECT_EQ(idle.Strongest(), nullptr);
  EXPECT_DOUBLE_EQ(idle.widthX, 0);
}

TEST_F(ProductionRecords, DistributionMethodSumsThePointCurves) {
  settings_.kinematicsMethod = kDistributionMethod;
  settings_.dimension = 200;
  D2calc record(Celement(14, 14, 14));
  const double means[] = {50, 60};
  const double rates[] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    auto curves = std::make_shared<Trans2block>(false);
    distribution energy(0, 1, 200);
    energy.SetGaussian(-6, 6, means[k], 1);
    curves->SetSlot(energy, kEnergySlot);
    P2D point(k == 0 ? &argon_ : &sulfur_, rates[k], means[k], 1, 10);
    point.curves = curves;
    record.AddPoint(point);
  }
  EXPECT_DOUBLE_EQ(record.FillDistributions(false), 4);
  // The mixture 1:3 of the two Gaussians.
  EXPECT_NEAR(record.energyMean, 57.5, 0.05);
  EXPECT_NEAR(record.energySigma, std::sqrt(19.75), 0.05);
  EXPECT_NEAR(record.Transmission().Slot(kEnergySlot)->IntegralSimpson(), 4, 0.04);
  EXPECT_EQ(record.Strongest()->producer, &sulfur_);
}

TEST_F(ProductionRecords, ListOperations) {
  P2calcArray producers;
  P2calc& linked = producers.Add(argon_);
  linked.rate = 5;
  linked.links = 2;
  producers.Add(sulfur_).rate = 7;
  EXPECT_DOUBLE_EQ(producers.SumRates(false), 5);
  EXPECT_DOUBLE_EQ(producers.SumRates(true), 12);

  D2calcArray daughters;
  D2calc& silicon = daughters.Add(D2calc(Celement(14, 14, 14)));
  silicon.AddPoint(P2D(&argonFusion_, 1, 50, 1, 10));
  silicon.AddPoint(P2D(&sulfur_, 1, 50, 1, 10));
  D2calc& aluminium = daughters.Add(D2calc(Celement(13, 14, 13)));
  aluminium.AddPoint(P2D(&argon_, 2, 50, 1, 10));
  EXPECT_EQ(daughters.TotalLinks(), 3);
  EXPECT_DOUBLE_EQ(daughters.TotalIntensity(), 4);

  struct Case { const Ccalc* fragment; bool fromCalc; int links; };
  const Case cases[] = {{&argon_, false, 2}, {&argon_, true, 1}, {&argonFusion_, true, 1}, {&sulfur_, false, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(daughters.CountLinks(*c.fragment, c.fromCalc), c.links) << c.fragment->GetZ() << c.fromCalc;

  EXPECT_EQ(daughters.FindParent(argon_, -1), &argonFusion_);
  EXPECT_EQ(daughters.FindParent(argon_, kProjectileFragmentation), &argon_);
  EXPECT_EQ(daughters.FindParent(Celement(20, 20, 20), -1), nullptr);
}

TEST_F(ProductionRecords, PointsAreTheSameByProducer) {
  EXPECT_EQ(P2D(&argon_, 1, 50, 1), P2D(&argon_, 2, 60, 3));
  EXPECT_FALSE(P2D(&argon_, 1, 50, 1) == P2D(&sulfur_, 1, 50, 1));
  EXPECT_TRUE(argon_.Matches(P2calc(argon_)));
  EXPECT_FALSE(argon_.Matches(argonFusion_));
}

TEST(FitCoordinateLine, StraightensTheInnerPoints) {
  struct Case { std::vector<double> values; double slope; };
  const Case cases[] = {
      {{2, 2, 2, 2, 2}, 0},
      // Slope 1e-7 of intercept 1: raised to 1e-6.
      {{1.0000001, 1.0000002, 1.0000003, 1.0000004, 1.0000005}, 1e-6},
  };
  for (const Case& c : cases) {
    distribution2 curve(1, 5, 4);
    for (int i = 0; i <= 4; ++i) curve.PutValue(i, c.values[i]);
    std::array<double, 3> coefficients{};
    std::vector<double> residuals(5);
    double relative = 0, absolute = 0;
    ASSERT_EQ(FitCoordinateLine(curve, 1, coefficients, relative, absolute, residuals), 1);
    EXPECT_NEAR(coefficients[1], c.slope, 1e-12);
    for (int i = 0; i <= 4; ++i) {
      EXPECT_NEAR(curve.GetValue(i), coefficients[0] + coefficients[1] * (i + 1), 1e-12) << i;
      EXPECT_NEAR(residuals[i], c.values[i] - curve.GetValue(i), 1e-12) << i;
    }
  }
  // A bent curve: the end points follow the line through the inner ones.
  distribution2 bent(0, 4, 4);
  const double values[] = {9, 1, 2, 3, 0};
  for (int i = 0; i <= 4; ++i) bent.PutValue(i, values[i]);
  std::array<double, 3> coefficients{};
  double relative = 0, absolute = 0;
  ASSERT_EQ(FitCoordinateLine(bent, 1, coefficients, relative, absolute), 1);
  EXPECT_NEAR(bent.GetValue(0), 0, 1e-12);
  EXPECT_NEAR(bent.GetValue(4), 4, 1e-12);
}

}  // namespace
}  // namespace zefa
