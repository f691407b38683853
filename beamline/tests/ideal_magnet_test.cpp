// The ideal-magnet record against the sector-magnet formulas and its error flags.
#include <gtest/gtest.h>

#include <cmath>

#include "beamline/bending_element.h"
#include "beamline/ideal_magnet.h"
#include "beamline/matrix.h"

namespace zefa {
namespace {

// The radius is length over angle: 1 m / 0.333103 rad = 3.00207 m, and h is its inverse. With
// field index n = 0 the whole focusing h squared, 0.110958, lies in the bending plane and none in
// the other.
TEST(IdealMagnetRecordTest, SectorMagnetStrengthsAndMatrix) {
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);  // L = 1 m, 19.0854 degrees
  EXPECT_EQ(magnet.errorFlags, 0);
  EXPECT_NEAR(magnet.radius, 3.00207, 1e-5);
  EXPECT_NEAR(magnet.h, 0.333103, 1e-6);
  EXPECT_NEAR(magnet.k2x, 0.110958, 1e-6);
  EXPECT_DOUBLE_EQ(magnet.k2y, 0);

  OPTICAL_MATRIX m;
  SecondOrderMap t;
  BuildBendingElementMatrix(0, false, magnet.n, magnet.b, magnet.k2x, magnet.k2y, magnet.k2third, magnet.length,
                            magnet.h, m, t, false);
  const double theta = 19.0854 * M_PI / 180, rho = magnet.radius;
  EXPECT_NEAR(m(0, 0), std::cos(theta), 1e-6);
  EXPECT_NEAR(m(0, 0), 0.94503, 1e-5);
  EXPECT_NEAR(m(0, 1), rho * std::sin(theta), 1e-6);
  EXPECT_NEAR(m(0, 1), 0.98161, 1e-5);
  // This element is -h sin(theta) = -0.333103 x 0.32698.
  EXPECT_NEAR(m(1, 0), -0.108917, 1e-6);
  EXPECT_NEAR(m(0, 5), rho * (1 - std::cos(theta)), 1e-6);
  EXPECT_NEAR(m(0, 5), 0.16502, 1e-5);
}

TEST(IdealMagnetRecordTest, QuadrupoleAndSextupoleFromPoleTipField) {
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  // The index is set before SetMode because h is derived from it.
  magnet.n = 0.3;
  EXPECT_EQ(magnet.SetMode(kQuadrupoleMode), 0);  // B = 10 kG, a = 10 cm, Brho = 3.336 Tm
  // B / (a x Brho) = 1 T / (0.1 m x 3.336 Tm) = 2.9976. Then h is the square root of 2.9976 / 0.3,
  // about 3.161, so n h squared gives the strength back.
  EXPECT_NEAR(magnet.k2x, 2.9976, 1e-4);
  EXPECT_DOUBLE_EQ(magnet.k2y, -magnet.k2x);
  EXPECT_DOUBLE_EQ(magnet.h, std::sqrt(magnet.k2x / 0.3));
  magnet.poleTipField = -10;
  magnet.SetMode(kQuadrupoleMode);
  // A negative pole-tip field swaps the focusing and defocusing planes.
  EXPECT_LT(magnet.k2x, 0);

  magnet.b = 2;
  magnet.poleTipField = 10;
  EXPECT_EQ(magnet.SetMode(kSextupoleMode), 0);
  EXPECT_DOUBLE_EQ(magnet.n, 0);
  EXPECT_NEAR(magnet.k2third, 100 / (100 * 3.336), 1e-12);
  EXPECT_DOUBLE_EQ(magnet.k2x, 0);
  // About 0.531, the cube root of 0.29976 / 2, so b h cubed gives the sextupole strength back.
  EXPECT_NEAR(magnet.h, std::cbrt(magnet.k2third / 2), 1e-12);
}

TEST(IdealMagnetRecordTest, FlagsOutOfRangeInputsAndKeepsThem) {
  struct Case {
    int mode;
    double o_idealmagnet::*field;
    double value;
    int flag;
  };
  // Each row pairs a bad value with a mode that reads that field; the same zero in another mode
  // need not raise the flag.
  const Case cases[] = {
      {kBendingMagnetMode, &o_idealmagnet::length, 0, kBadLength},
      {kBendingMagnetMode, &o_idealmagnet::theta, 0, kBadAngle},
      {kQuadrupoleMode, &o_idealmagnet::quadHalfAperture, 0, kBadAperture},
      {kQuadrupoleMode, &o_idealmagnet::rigidity, 0, kBadRigidity},
      {kSextupoleMode, &o_idealmagnet::poleTipField, 0, kBadField},
      {kQuadrupoleMode, &o_idealmagnet::n, 0, kBadFieldIndex},
      {kSextupoleMode, &o_idealmagnet::b, 0, kBadSecondOrderIndex},
  };
  for (const Case& c : cases) {
    o_idealmagnet magnet;
    o_idealmagnet::Init(magnet);
    // Nonzero indices keep the default zeros from adding index flags to rows that test something
    // else.
    magnet.n = magnet.b = 0.5;
    magnet.*c.field = c.value;
    const int flags = magnet.SetMode(c.mode);
    EXPECT_TRUE(magnet.HasError(c.flag)) << c.flag;
    EXPECT_EQ(flags, magnet.errorFlags);
    // A bad input stays as entered so that it can be shown and corrected. The two indices are
    // exempt from this check.
    if (c.flag != kBadFieldIndex && c.flag != kBadSecondOrderIndex) {
      EXPECT_EQ(magnet.*c.field, c.value);
    }
  }
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  magnet.n = 0;
  magnet.SetMode(kQuadrupoleMode);
  // With n = 0 the division k2x / n is not possible, and h takes a tiny positive value instead.
  EXPECT_DOUBLE_EQ(magnet.h, 1e-12);
}

// Equal bending and toroidal radii describe a sphere, for which the index n comes out as 1.
TEST(IdealMagnetRecordTest, ToroidalBendWithEqualRadii) {
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  magnet.bendType = kToroidalBend;
  magnet.rho = magnet.toroidalRadius = 2.5;
  magnet.SetMode(kElectrostaticDeflectorMode);
  EXPECT_DOUBLE_EQ(magnet.n, 1);
  EXPECT_DOUBLE_EQ(magnet.e1, 0);
  EXPECT_DOUBLE_EQ(magnet.e2, 3.5);
  EXPECT_STREQ(IdealMagnetModeName(kSextupoleMode), "Sextupole");
}

}  // namespace
}  // namespace zefa
