#include "reactions/kinematics_matrix.h"

#include <gtest/gtest.h>

#include "numerics/distribution.h"

namespace zefa {
namespace {

TEST(KinematicsMatrixTest, AllocateMakesSquareMatricesAndFreeReleasesThem) {
  MatrixKinem kinematics;
  EXPECT_FALSE(kinematics.HoldsPoints());
  kinematics.Allocate(8);
  EXPECT_EQ(kinematics.PointCount(), 8);
  for (int k = 0; k < kKinematicsMatrices; ++k) EXPECT_EQ(kinematics.Matrix(k).size(), 81u);
  for (int k = 0; k < kKinematicsDistributions; ++k) {
    ASSERT_NE(kinematics.Distribution(k), nullptr);
    EXPECT_EQ(kinematics.Distribution(k)->GetN(), 8);
    EXPECT_DOUBLE_EQ(kinematics.Distribution(k)->GetXmax(), 1);
  }
  kinematics.Matrix(kEnergyBranch1)[5] = 3;
  kinematics.Allocate(8);  // same count: kept
  EXPECT_DOUBLE_EQ(kinematics.Matrix(kEnergyBranch1)[5], 3);
  kinematics.Allocate(4);
  EXPECT_EQ(kinematics.Matrix(kEnergyBranch1).size(), 25u);
  EXPECT_DOUBLE_EQ(kinematics.Matrix(kEnergyBranch1)[5], 0);
  kinematics.Free();
  EXPECT_EQ(kinematics.PointCount(), 0);
  EXPECT_EQ(kinematics.Distribution(kEnergySpectrum), nullptr);
}

}  // namespace
}  // namespace zefa
