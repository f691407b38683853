// The spectrometer relations and the detector calibration, by hand values.

#include "tools/setup/msp144_spectrometer.h"

#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "tools/setup/msp144_settings.h"

namespace zefa {
namespace {

constexpr double kArMass = 39.9525;  // 40Ar18+, u
constexpr double kArCharge = 18;

TEST(Msp144Spectrometer, CoefficientFromTheTable) {
  struct Case {
    double B;
    double C;
  };
  // A table point, the parabola up to 2 T, the line beyond, the floor 0.1.
  const Case cases[] = {{1.0, 12.6}, {1.5, 11.25}, {3.0, 7.2}, {6.0, 0.1}, {0.3, 13.15}};
  for (const Case& c : cases) EXPECT_NEAR(MSP144Coefficient(c.B), c.C, 1e-9) << c.B;
}

TEST(Msp144Spectrometer, EnergyDistanceAndFieldAgree) {
  const double E = MSP144EnergyPerNucleon(1.0, 2.4, kArCharge, kArMass);
  EXPECT_NEAR(E, 14.73, 0.005);
  EXPECT_NEAR(MSP144FieldForEnergy(E, 2.4, kArCharge, kArMass), 1.0, 5e-5);
  EXPECT_NEAR(MSP144Distance(E, 1.0, kArCharge, kArMass), 2.4, 5e-4);
}

TEST(Msp144Spectrometer, FieldSearchStaysBelowTheTop) {
  EXPECT_NEAR(MSP144TopField(), 3.78, 0.005);
  EXPECT_EQ(MSP144FieldForEnergy(100, 2.4, kArCharge, kArMass), kAbsent);
  // Just below the top the field is found on the rising branch.
  const double top = MSP144EnergyPerNucleon(3.7, 2.4, kArCharge, kArMass);
  EXPECT_NEAR(MSP144FieldForEnergy(top, 2.4, kArCharge, kArMass), 3.7, 0.01);
}

class Msp144Calibration : public ::testing::Test {
 protected:
  void TearDown() override { gMsp144Settings = Msp144Settings(); }
};

TEST_F(Msp144Calibration, DefaultsConvertBothWays) {
  EXPECT_NEAR(MSP144MetreToChannel(2.4), 905.263, 1e-3);
  EXPECT_NEAR(MSP144MetreToChannel(2.23), 100, 1e-9);
  EXPECT_NEAR(MSP144ChannelToMetre(905.263157894), 2.4, 1e-9);
  EXPECT_FALSE(MSP144OutOfRange(2.4));
  EXPECT_TRUE(MSP144OutOfRange(2.43));
  EXPECT_TRUE(MSP144OutOfRange(2.2));
}

TEST_F(Msp144Calibration, DegenerateCalibrationIsKeptFinite) {
  gMsp144Settings.detX2 = gMsp144Settings.detX1;
  EXPECT_NEAR(MSP144ChannelToMetre(101), 0.19 * 1 / 0.01 + 2.23, 1e-9);
  gMsp144Settings.detA = 0;
  EXPECT_NEAR(MSP144MetreToChannel(2.24), (2.24 - 2.23) * 0.01 / 0.01 + 100, 1e-9);
  EXPECT_EQ(gMsp144Settings.detA, 0.01);
}

}  // namespace
}  // namespace zefa
