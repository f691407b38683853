#include "beamline/kinematics_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "numerics/distribution.h"
#include "reactions/tests/argon_on_beryllium.h"
#include "reactions/tests/two_body_lab_energy.h"
#include "settings/point_count.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;
using testing::TwoBodyLabEnergy;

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

class TwoBodyKinematicsMatrixTest : public ArgonOnBeryllium {
 protected:
  void TearDown() override {
    SetPointCount(64);
    ArgonOnBeryllium::TearDown();
  }
};

// 40Ar + 9Be -> 41Ar + 8Be at 10 MeV/u, isotropic in the centre of mass: the laboratory
// energy is linear in cos(theta cm), so the spectrum is flat between the energies of
// backward and forward emission. The Jacobian diverges at the largest laboratory angle;
// on a coarse grid its value there used to swamp the backward branch.
TEST_F(TwoBodyKinematicsMatrixTest, IsotropicSpectrumIsFlatBetweenTheKinematicLimitsOnEveryGrid) {
  const Celement beam(18, 22), target(4, 5), product(18, 23), partner(4, 4);
  const double ma = beam.GetNuclearMass(), mb = target.GetNuclearMass();
  const double mc = product.GetNuclearMass(), md = partner.GetNuclearMass();
  const double low = TwoBodyLabEnergy(ma, mb, mc, md, 10.0, -1), high = TwoBodyLabEnergy(ma, mb, mc, md, 10.0, 1);
  const double width = high - low, flatSigma = width / std::sqrt(12.0);
  for (int points : {64, 128}) {
    SCOPED_TRACE(points);
    SetPointCount(points);
    MatrixKinem kinematics;
    ASSERT_GT(kinematics.BuildForMonteCarlo(product, nullptr, nullptr, 10.0, 0, false, 0), 0.0);
    EXPECT_NEAR(kinematics.Summary(0)[0], low, 0.005 * width);
    EXPECT_NEAR(kinematics.Summary(0)[2], high, 0.005 * width);
    distribution& spectrum = *kinematics.Distribution(kEnergySpectrum);
    auto quarter = [&](int q) {
      return spectrum.IntegralBetween(low + q * width / 4, low + (q + 1) * width / 4, false) /
             spectrum.IntegralBetween(spectrum.LowX(), spectrum.HighX(), false);
    };
    // As the matrices give it, and smoothed as the target transport takes it.
    ASSERT_EQ(kinematics.Build(kBothBranches, false, false, false), 1);
    EXPECT_NEAR(spectrum.RecomputeMean(), (low + high) / 2, 0.01 * width);
    EXPECT_NEAR(spectrum.RecomputeSigma(), flatSigma, 0.05 * flatSigma);
    EXPECT_GT(quarter(0), 0.2);
    ASSERT_EQ(kinematics.Build(kBothBranches, true, true, true), 1);
    EXPECT_NEAR(spectrum.RecomputeMean(), (low + high) / 2, 0.003 * width);
    EXPECT_NEAR(spectrum.RecomputeSigma(), flatSigma, 0.01 * flatSigma);
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(quarter(q), 0.25, 0.005) << "quarter " << q;
  }
}

}  // namespace
}  // namespace zefa
