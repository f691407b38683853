#include "app/status_texts.h"

#include <gtest/gtest.h>

#include "beamline/matrix.h"

namespace zefa {
namespace {

TEST(StatusTextsTest, CalcCountIsPaddedToFourDigitsAndSumHasThreeFigures) {
  EXPECT_EQ(CalcCountText(-1), "Ncalc=0   ");
  EXPECT_EQ(CalcCountText(41), "Ncalc=42  ");
  EXPECT_EQ(CalcCountText(12344), "Ncalc=12345");
  EXPECT_EQ(RateSumText(0), "Sum=0");
  EXPECT_EQ(RateSumText(1234.5), "Sum=1.23e+03");
  EXPECT_EQ(RateSumText(1234.5, 2), "Sum=1.23e+03 with 2 hidden");
}

TEST(StatusTextsTest, ChargeStatesListTheStagesElectrons) {
  EXPECT_EQ(ChargeStateText(0, {0, 2, 1}), "No charge states");
  EXPECT_EQ(ChargeStateText(1, {0, 2, 1}), "Z-Q=0,2,1");
  EXPECT_EQ(ChargeStateText(1, {3}), "Z-Q=3");
}

TEST(StatusTextsTest, DispersionIsTheLargerOfXAndYWithItsSign) {
  OPTICAL_MATRIX matrix;
  matrix(kX, kDelta) = -1.234;
  matrix(kY, kDelta) = 0.5;
  EXPECT_EQ(DistributionInfoText(matrix, 64, 1), "DG=-1.23mm/%    NP=64    R=0x01");
  matrix(kY, kDelta) = 1.234;  // equal in size: the vertical one
  EXPECT_EQ(DistributionInfoText(matrix, 32, 0x100), "DG=1.23mm/%    NP=32    R=0x100");
  matrix(kY, kDelta) = -7.5;
  EXPECT_EQ(DistributionInfoText(matrix, 64, 0x2A), "DG=-7.50mm/%    NP=64    R=0x2A");
}

}  // namespace
}  // namespace zefa
