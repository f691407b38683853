/*
 * Exercises a layer of matter whose thickness can be set in one unit and read in eight, tied
 * together by density and tilt angle. The unit last set holds the exact value, and the others are
 * derived from it when density or angle changes. The remaining tests cover limits on the input,
 * the thickness defect, the text form and copying.
 */
#include "foundation/matter_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

void ExpectThicknesses(const Ctarget& layer, const std::array<double, 8>& expected) {
  // The tolerance is relative for values above 1 and absolute below, so the small thicknesses are
  // not held to an unreachable precision.
  for (int u = 0; u < kThicknessUnitCount; ++u)
    EXPECT_NEAR(layer.GetThickness(u), expected[u], 1e-9 * std::max(1.0, expected[u])) << "unit " << u;
}

TEST(Ctarget, KeepsEightUnitsConsistent) {
  Ctarget aluminium(100, kMicron);
  aluminium.SetDensity(2.7);
  // 100 micron at density 2.7 is 27 mg/cm2, or 0.1 and 0.027 in the units a thousand times larger.
  // Without tilt the effective values are equal to these.
  ExpectThicknesses(aluminium, {100, 27, 100, 27, 0.1, 0.027, 0.1, 0.027});

  // cos 60 = 0.5, so the effective thicknesses double while the perpendicular ones stay.
  aluminium.SetAngle(60);
  ExpectThicknesses(aluminium, {100, 27, 200, 54, 0.1, 0.027, 0.2, 0.054});

  aluminium.SetThickness(54, kMgPerCm2Effective);
  EXPECT_NEAR(aluminium.GetThickness(kMicron), 100, 1e-9);
  // The effective 54 is held, so removing the tilt makes the layer itself 54 mg/cm2 thick: 54 /
  // 2.7 * 10 = 200 micron.
  aluminium.SetAngle(0);
  EXPECT_EQ(aluminium.GetThickness(kMgPerCm2Effective), 54);  // the unit last set is kept exactly
  EXPECT_NEAR(aluminium.GetThickness(kMicron), 200, 1e-9);
  EXPECT_EQ(aluminium.GetUnit(), kMgPerCm2Effective);
}

TEST(Ctarget, NinetyDegreesGivesLargeButFiniteEffectiveThickness) {
  Ctarget layer(1, kMicron);
  layer.SetAngle(90);
  EXPECT_GT(layer.GetThickness(kMicronEffective), 1e12);
  EXPECT_TRUE(std::isfinite(layer.GetThickness(kMicronEffective)));
  // Setting an effective value multiplies by the limited cosine, 1 * 0.0001, while the reading
  // above divides by a far smaller number.
  layer.SetThickness(1, kMicronEffective);
  EXPECT_NEAR(layer.GetThickness(kMicron), 1e-4, 1e-12);  // cosine taken as at least 0.0001
}

TEST(Ctarget, DensityIsNeverZero) {
  Ctarget layer(10, kMicron);
  layer.SetDensity(0);
  EXPECT_EQ(layer.GetDensity(), 1.0);
  layer.SetDensity(-3);
  EXPECT_EQ(layer.GetDensity(), 1.0);
}

TEST(Ctarget, DefectFollowsTheThickness) {
  Ctarget layer(100, kMicron);
  layer.SetDensity(2.0);
  // The second argument gives the unit, 1 for micron and 0 for percent. Half a micron in 100 is
  // the 0.005 share used below.
  layer.SetDefect(0.5, 1);
  EXPECT_DOUBLE_EQ(layer.GetDefect(), 0.5);
  EXPECT_DOUBLE_EQ(layer.GetDefectInUnit(kMicron), 0.5);
  EXPECT_DOUBLE_EQ(layer.GetDefectInUnit(kMgPerCm2), 0.005 * layer.GetThickness(kMgPerCm2));
  layer.SetDefect(150, 1);          // thicker than the layer
  EXPECT_DOUBLE_EQ(layer.GetDefectInUnit(kMicron), 0.1);
  layer.SetDefect(250, 0);          // above 100 %
  EXPECT_DOUBLE_EQ(layer.GetDefect(), 1);
  // A defect in percent grows with the layer: 2 % of 300 micron is 6.
  layer.SetDefect(2, 0);
  layer.SetThicknessValue(300);
  EXPECT_DOUBLE_EQ(layer.GetDefectInUnit(kMicron), 6);
}

TEST(Ctarget, ResolutionsRejectNegativeValues) {
  Ctarget layer;
  const double tof = layer.GetTofResolution();
  layer.SetTofResolution(-1);
  EXPECT_EQ(layer.GetTofResolution(), tof);
  layer.SetEnergyResolution(0, -3);
  EXPECT_EQ(layer.GetEnergyResolution(0), 0);
  layer.SetXResolution(0);
  EXPECT_EQ(layer.GetXResolution(), 0);
}

TEST(Ctarget, EffectiveThicknessText) {
  struct Case {
    double micron;
    int style;
    const char* text;
  };
  // Very large and very small values switch to one digit with an unpadded exponent; style 1 writes
  // the micron sign.
  const Case cases[] = {
      {1234567, 0, "1e+6 micron"}, {1500, 0, "1500 micron"}, {12.346, 1, "12.35 µm"},
      {0.05, 0, "5e-2 micron"},    {0, 0, "0 micron"},
  };
  for (const Case& c : cases) {
    Ctarget layer(c.micron, kMicron);
    EXPECT_EQ(layer.EffectiveThicknessText(c.style, -1), c.text) << c.micron;
  }
  Ctarget layer(27, kMgPerCm2);
  EXPECT_EQ(layer.EffectiveThicknessText(1, -1), "27 mg/cm$2$");
}

TEST(Ctarget, CopyKeepsUnitValueAndSettings) {
  Ctarget layer(54, kMgPerCm2Effective);
  layer.SetDensity(2.7);
  layer.SetAngle(60);
  layer.SetGas();
  layer.SetDefect(0.3, 1);
  Ctarget copy(layer);
  EXPECT_EQ(copy.GetUnit(), kMgPerCm2Effective);
  EXPECT_EQ(copy.GetThickness(kMgPerCm2Effective), 54);
  EXPECT_NEAR(copy.GetThickness(kMicron), 100, 1e-9);
  EXPECT_TRUE(copy.IsGas());
  EXPECT_TRUE(copy.IsDefectInMicrons());
  EXPECT_DOUBLE_EQ(copy.GetDefect(), 0.3);
}

}  // namespace
}  // namespace zefa
