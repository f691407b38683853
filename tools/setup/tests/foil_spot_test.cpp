/*
 * Checks the beam spot on the foil: enclosing radius, sigma, area and central flux for Gaussian
 * and uniform shapes. Half sizes are in mm and areas in cm2, hence the factors of 0.01.
 */
#include "tools/setup/foil_spot.h"

#include <gtest/gtest.h>

#include "foundation/absorbed_dose.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

TEST(FoilSpot, EnclosingRadiusOfTheGaussian) {
  const GaussianEnclosingRadius radius;
  // One sigma encloses 1 - exp(-1/2) = 0.393 of a round Gaussian.
  EXPECT_NEAR(radius(0.393), 1.00, 0.01);
  EXPECT_NEAR(radius(0.9), 2.146, 0.01);
}

TEST(FoilSpot, SigmaFromInteractionArea) {
  const GaussianEnclosingRadius radius;
  // R = 5.642 mm holds 90 %: sigma = R / sqrt(-2 ln 0.1).
  EXPECT_NEAR(SigmaFromInteractionArea(1, 90, radius), 2.63, 0.005);
  struct Case {
    double area, percent;
  };
  // Percentages too near 0 or 100, and areas that are not positive, give sigma 0.
  for (const Case c : {Case{1, 4.99}, Case{1, 99.95}, Case{0, 90}, Case{-1, 90}})
    EXPECT_EQ(SigmaFromInteractionArea(c.area, c.percent, radius), 0) << c.area << " " << c.percent;
}

TEST(FoilSpot, GaussianCentralFluxAndArea) {
  const GaussianEnclosingRadius radius;
  const FoilSpot spot = ComputeFoilSpot(FoilSettings{}, 1, 1, 1000, radius);
  ASSERT_TRUE(spot.complete);
  EXPECT_DOUBLE_EQ(spot.sigma, 1);
  EXPECT_NEAR(spot.flux, 1000 * 0.001 / (2 * 3.14159265358979 * 0.01), 0.01);  // 15.9 puA/cm2
  // The area is the circle holding 90 % of the beam, with radius 2.146 sigma.
  EXPECT_NEAR(spot.area, 3.14159265358979 * 2.146 * 2.146 * 0.01, 0.002);
  EXPECT_EQ(spot.extent, 2);
  EXPECT_FALSE(ComputeFoilSpot(FoilSettings{}, 0, 0, 1000, radius).complete);
}

TEST(FoilSpot, UniformShapes) {
  const GaussianEnclosingRadius radius;
  struct Case {
    int shape;
    double halfX, halfY, area, flux;
  };
  // Ellipse: pi * 2 * 1 mm2 = 0.0628 cm2, and 1 puA over it gives 15.9. Rectangle: 4 * 2 * 1 mm2 =
  // 0.08 cm2, giving 12.5. A zero half size gives flux 0, not a division by zero.
  for (const Case c : {Case{kFoilUniformEllipse, 2, 1, 0.0628318530717958, 15.915494},
                       Case{kFoilUniformRectangle, 2, 1, 0.08, 12.5}, Case{kFoilUniformEllipse, 0, 1, 0, 0},
                       Case{kFoilUniformRectangle, 0, 1, 0, 0}}) {
    const FoilSpot spot = ComputeFoilSpot(FoilSettings{.SpotShape = c.shape}, c.halfX, c.halfY, 1000, radius);
    EXPECT_NEAR(spot.area, c.area, 1e-9) << c.shape;
    EXPECT_NEAR(spot.flux, c.flux, 1e-5) << c.shape;
    EXPECT_EQ(spot.extent, 2 * c.halfX);
  }
}

}  // namespace
}  // namespace zefa
