/*
 * Checks a detector whose efficiency, in percent, is a product of an energy and a geometry factor
 * that can be switched on separately. SolveGeometry derives one of area, distance and geometric
 * efficiency from the other two.
 */
#include "tools/nucleardata/gamma_detection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(GammaDetector, EfficiencyIsTheProductOfTheSwitchedOnFactors) {
  s_GammaDetector detector;
  EXPECT_NEAR(detector.Efficiency(1330), 0.94, 0.01);
  EXPECT_EQ(detector.Efficiency(99.9), 0);
  EXPECT_GT(detector.EnergyEfficiency(100), 0);  // the threshold itself is counted
  detector.useEnergy = 0;
  // With both factors off the result is 100 even below the threshold, which belongs to the energy
  // factor.
  EXPECT_EQ(detector.Efficiency(50), 100);
  detector.useGeometry = 1;
  const double total = detector.Efficiency(50);
  EXPECT_NEAR(total, detector.geometricEfficiency, 1e-12);
  EXPECT_NEAR(total, 0.726, 0.001);
}

TEST(GammaDetector, GeometryDerivesTheQuantityOfTheMode) {
  s_GammaDetector detector;
  const double r = std::sqrt(38.81 / M_PI);
  // r / 20.4 is 0.1723, so the cone covers 0.726 percent of the sphere.
  EXPECT_NEAR(detector.SolveGeometry(), 50 * (1 - std::cos(std::atan(r / 20.4))), 1e-9);
  const double efficiency = detector.geometricEfficiency;
  detector.geometricMode = 0;
  EXPECT_NEAR(detector.SolveGeometry(), 38.81, 1e-6);
  detector.geometricMode = 1;
  detector.distance = 1;
  EXPECT_NEAR(detector.SolveGeometry(), 20.4, 1e-6);
  EXPECT_NEAR(detector.geometricEfficiency, efficiency, 1e-12);
  detector.geometricEfficiency = 80;
  EXPECT_EQ(detector.GeometricEfficiency(), 80);  // as typed until solved
  detector.SolveGeometry();
  // A flat detector sees at most half the sphere, so solving cuts 80 to 50.
  EXPECT_EQ(detector.geometricEfficiency, 50);
  detector.geometricMode = 7;
  detector.area = -1;
  EXPECT_EQ(detector.SolveGeometry(), 50);
  EXPECT_EQ(detector.area, 1e-10);
}

}  // namespace
}  // namespace zefa
