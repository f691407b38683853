/*
 * Checks the arithmetic behind the identification plots: Z from energy loss and velocity, rigidity
 * and timing formulas, widths, the table of plot kinds and the axis ranges. Z is reconstructed in
 * two steps, a factor calibrated on a known charge and then applied to other losses, so the tests
 * call the two functions in that order. Expected numbers come from closed formulas or hand sums,
 * and -777 marks an absent value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/identification_quantities.h"

namespace zefa {
namespace {

TEST(ZReconstruction, GivesBackZAndScalesWithTheRootOfTheEnergyLoss) {
  for (double beta : {0.1, 0.3, 0.55, 0.9}) {
    const double dE = 42.5;
    // The factor is calibrated on Z = 20 at this same velocity, so the first check must return 20;
    // four times the loss doubles the charge to 40.
    const double K = ZCalibrationFactor(20, beta, dE);
    EXPECT_NEAR(ZFromEnergyLoss(beta, dE, K), 20, 1e-9) << beta;
    EXPECT_NEAR(ZFromEnergyLoss(beta, 4 * dE, K), 40, 1e-9) << beta;
  }
}

TEST(ZReconstruction, MatchesTheBetheFormIndependently) {
  // Energy loss of Z = 10 at beta 0.4 with an arbitrary constant, Z = 20 at
  // beta 0.6 with the same constant: calibrating on the first gives the second.
  auto loss = [](double Z, double b) { return 3.7 * Z * Z * (std::log(5930 * b * b / (1 - b * b)) - b * b) / (b * b); };
  const double K = ZCalibrationFactor(10, 0.4, loss(10, 0.4));
  EXPECT_NEAR(ZFromEnergyLoss(0.6, loss(20, 0.6), K), 20, 1e-9);
}

// At beta 0 or 1 the Bethe form divides by zero, so the factor falls back to 0. The width then
// equals Z times the root of three, as if three relative spreads of 1 were added in quadrature.
TEST(ZReconstruction, VelocityOutsideTheUnitIntervalGivesZeroFactorAndRootThreeWidth) {
  for (double beta : {0.0, -0.2, 1.0, 1.3}) {
    EXPECT_EQ(ZCalibrationFactor(8, beta, 10), 0);
    EXPECT_NEAR(ZWidth(8, beta, 10, 1, {0.01, 0.2, 0.01}), 8 * std::sqrt(3.0), 1e-12);
  }
  EXPECT_NEAR(8 * std::sqrt(3.0), 13.86, 0.005);
  EXPECT_EQ(ZCalibrationFactor(8, 0.5, 0), 0);
}

TEST(ZReconstruction, WidthGrowsWithTheSpreadsAndIsZeroWithoutThem) {
  EXPECT_NEAR(ZWidth(30, 0.5, 100, 0, {}), 0, 1e-9);
  // Only the order of the two widths is checked; the second call doubles the four spread inputs.
  const double small = ZWidth(30, 0.5, 100, 1, {0.001, 1, 0.001});
  const double large = ZWidth(30, 0.5, 100, 2, {0.002, 2, 0.002});
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small);
}

TEST(IdentificationTiming, RigidityFlightTimeAndRfPeriod) {
  // The second argument is beta gamma, not beta: 3.1071 T m divided by 3.1071 x 0.5 gives 2.
  EXPECT_NEAR(MassOverQFromRigidity(3.107129578, 0.5), 2.000, 5e-4);
  // Independently: Brho = (m_u c / e) (A/Q) beta gamma.
  const double brho = 931.494 / 299.792458 * 2.5 * 0.8;
  EXPECT_NEAR(MassOverQFromRigidity(brho, 0.8), 2.5, 1e-5);
  EXPECT_NEAR(FlightTimeNs(1, 1), 3.335640951981521, 1e-12);
  EXPECT_NEAR(FlightTimeNs(10, 0.5), 66.71281903963042, 1e-9);
  EXPECT_DOUBLE_EQ(RfPeriodNs(20), 50);
}

TEST(IdentificationWidths, MassMinusChargeWidthIsAbsentWithoutEnergyOrMassOverQ) {
  EXPECT_EQ(MassMinusChargeWidth(2, 0, 1, 2.5, 0.01, 10), -777);
  EXPECT_EQ(MassMinusChargeWidth(3, 100, 1, 0, 0.01, 10), -777);
  // sqrt((1/100)^2 + (3 * 0.01 / 2.5)^2) * sqrt(16)
  EXPECT_NEAR(MassMinusChargeWidth(3, 100, 1, 2.5, 0.01, -16), std::hypot(0.01, 0.012) * 4, 1e-12);
  EXPECT_NEAR(MassMinusChargeWidth(2, 100, 1, 2.5, 0.01, 0.2), std::hypot(0.01, 0.008), 1e-12);
}

TEST(IdentificationKinds, TableAndDetectorNeeds) {
  struct Case {
    int kind;
    const char* title;
    bool energyLoss;
    bool timeOfFlight;
  };
  const Case cases[] = {{0, "dE-TOF", true, true},     {1, "TKE-TOF", false, true},  {2, "dE-TKE", true, false},
                        {10, "X-Y", false, false},      {12, "Z-A/Q", true, true},    {13, "Z vs A-2Q", true, true},
                        {15, "Range-X", false, false}};
  for (const Case& c : cases) {
    const IdPlotKind& k = IdentificationPlotKind(c.kind);
    EXPECT_STREQ(k.title, c.title);
    Detectors d;
    d.xCode = k.xCode, d.yCode = k.yCode;
    EXPECT_EQ(NeedsEnergyLoss(d), c.energyLoss) << c.title;
    EXPECT_EQ(NeedsTimeOfFlight(d), c.timeOfFlight) << c.title;
  }
  // Built without the table, with X2 only on the second axis, so UsesQuantity has to look at both
  // axes.
  Detectors xx2{{}, kIdX, kIdX2};
  EXPECT_TRUE(UsesQuantity(xx2, kIdX2));
  EXPECT_FALSE(UsesQuantity(xx2, kIdY));
}

// Three points, of which only the middle one has a high yield. It also lacks a time of flight, and
// the last point has a negative energy loss, so one data set serves both range tests.
struct RangeFixture {
  std::vector<double> tof{100, -777, 120}, tofW{2, 5, 3};
  std::vector<double> dE{10, 50, -3}, dEW{1, 1, 1};
  std::vector<double> x{-5, 40, 7}, xW{1, 1, 1};
  std::vector<double> yields{1e-3, 5, 1e-3};
  IdPoints Points() const {
    IdPoints p;
    p.values[kIdTimeOfFlight] = tof, p.widths[kIdTimeOfFlight] = tofW;
    p.values[kIdEnergyLoss] = dE, p.widths[kIdEnergyLoss] = dEW;
    p.values[kIdX] = x, p.widths[kIdX] = xW;
    p.yields = yields;
    return p;
  }
};

TEST(IdentificationRanges, OnlyPointsAboveTheYieldThreshold) {
  RangeFixture f;
  const auto r = ComputeIdRanges(f.Points(), 1);
  // Two widths are added on each side: 50 + 2 x 1 = 52.
  EXPECT_DOUBLE_EQ(r[kIdEnergyLoss].max, 52);
  EXPECT_DOUBLE_EQ(r[kIdEnergyLoss].min, 48);
  EXPECT_DOUBLE_EQ(r[kIdX].max, 42);
  EXPECT_DOUBLE_EQ(r[kIdX].min, 38);
  // The only passing point has no time of flight: the start pair stays.
  EXPECT_DOUBLE_EQ(r[kIdTimeOfFlight].max, 0);
  EXPECT_DOUBLE_EQ(r[kIdTimeOfFlight].min, 1e10);
}

TEST(IdentificationRanges, AllPointsWhenNonePassesAndMinimaOfLossesRaisedToZero) {
  RangeFixture f;
  const auto r = ComputeIdRanges(f.Points(), 100);
  EXPECT_DOUBLE_EQ(r[kIdTimeOfFlight].min, 98);  // one width, -777 skipped
  EXPECT_DOUBLE_EQ(r[kIdTimeOfFlight].max, 123);
  // The lowest point gives -3 - 2 x 1 = -5, which is raised to 0.
  EXPECT_DOUBLE_EQ(r[kIdEnergyLoss].min, 0);
  EXPECT_DOUBLE_EQ(r[kIdEnergyLoss].max, 52);
  EXPECT_DOUBLE_EQ(r[kIdX].min, -7);  // positions may be negative
  // Quantities without points keep their start pairs.
  EXPECT_DOUBLE_EQ(r[kIdY].max, -1e10);
  EXPECT_DOUBLE_EQ(r[kIdTke].max, 0);
}

}  // namespace
}  // namespace zefa
