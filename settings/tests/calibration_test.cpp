/*
 * Checks that a calibration entered as either straight line, channel from value or value from
 * channel, yields the inverse line too. The table covers both input directions and a zero slope;
 * the second test covers the state of a new object.
 */
#include "settings/calibration.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

// The inverse of y = A x + B has slope 1/A and offset -B/A: 2 and 1 give 0.5 and -0.5, and 10 and
// 3 give 0.1 and -0.3. A slope of 0 is replaced by 1e-20 to keep the division finite, so offset 5
// becomes -5e20.
TEST(CalibrationTest, EitherPairGivesTheOther) {
  struct Case {
    bool channelInput;
    double A, B;
    double Ach, Bch, Av, Bv;
    int mode;
  } cases[] = {
      {true, 0.1, 0, 0.1, 0, 10, 0, 1},
      {true, 2, 1, 2, 1, 0.5, -0.5, 1},
      {false, 10, 3, 0.1, -0.3, 10, 3, 0},
      {true, 0, 5, 1e-20, 5, 1e20, -5e20, 1},
      {false, 0, 0, 1e20, 0, 1e-20, 0, 0},
  };
  for (const Case& c : cases) {
    Calibration calibration;
    if (c.channelInput)
      calibration.SetChannelInput(c.A, c.B);
    else
      calibration.SetValueInput(c.A, c.B);
    EXPECT_DOUBLE_EQ(calibration.Ach, c.Ach) << c.A;
    EXPECT_DOUBLE_EQ(calibration.Bch, c.Bch) << c.A;
    EXPECT_DOUBLE_EQ(calibration.Av, c.Av) << c.A;
    EXPECT_DOUBLE_EQ(calibration.Bv, c.Bv) << c.A;
    EXPECT_EQ(calibration.inputMode, c.mode) << c.A;
    EXPECT_DOUBLE_EQ(calibration.GivenSlope(), c.A == 0 ? 1e-20 : c.A);
  }
}

TEST(CalibrationTest, ANewCalibrationIsTheIdentityGivenInChannels) {
  const Calibration calibration("MeV");
  EXPECT_EQ(calibration.inputMode, 1);
  EXPECT_EQ(calibration.quantity, "MeV");
  EXPECT_DOUBLE_EQ(calibration.ValueToChannel(7), 7);
  EXPECT_EQ(Calibration().quantity, "PhysValue");
}

}  // namespace
}  // namespace zefa
