#include "beamline/kinematics_matrix.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(KinematicsMatrixTest, FlattenedProjectionFillsTheDipBetweenTheHorns) {
  // Horns at +-6 over a flat floor, like the projection of a hollow cone.
  distribution horns(-10, 10, 20);
  for (int i = 0; i <= 20; ++i) {
    const int d = std::abs(i - 10);
    horns.PutValue(i, d > 6 ? 11.0 - d : d == 6 ? 5.0 : 2.0);
  }
  distribution plain = horns;
  MatrixKinem::SmoothProjection(plain, false, false);
  EXPECT_EQ(plain.GetValue(4), 5.0);
  MatrixKinem::SmoothProjection(horns, false, true);
  const double plateau = horns.GetValue(10);
  EXPECT_GT(plateau, 2.0);
  EXPECT_LT(plateau, 5.0);
  for (int i = 5; i <= 15; ++i) EXPECT_DOUBLE_EQ(horns.GetValue(i), plateau);
  for (int i = 0; i <= 20; ++i) EXPECT_LE(horns.GetValue(i), plateau);
  EXPECT_LT(horns.GetValue(0), plateau);
}

}  // namespace
}  // namespace zefa
