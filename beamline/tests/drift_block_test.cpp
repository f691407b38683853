#include "beamline/drift_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/tests/block_kind_fixture.h"
#include "beamline/tests/matrix_expectations.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::ExpectMatrixNear;
using testing::FixedMomentumDipole;
using testing::PlaneDeterminant;
using DriftTest = BlockKindTest;

BLOCK_Drift* NewMultipole(int type, double length) {
  auto* drift = new BLOCK_Drift(nullptr, nullptr);
  drift->SetLength(length);
  drift->SetDriftType(type);
  drift->UpdateEffectiveLength();
  return drift;
}

// The matrix of a field-free drift of length L (m) in mm and mrad: the unit matrix
// with (x|a) = (y|b) = L mm/mrad.
OPTICAL_MATRIX FieldFreeDriftMatrix(double length) {
  OPTICAL_MATRIX m;
  m.SetIdentity();
  m(kX, kA) = m(kY, kB) = length;
  return m;
}

// A new drift is standard; each change of its length builds its matrix anew at once,
// before any recalculation of the line's optics.
TEST_F(DriftTest, NewDriftIsAStandardElementOfLengthZero) {
  BLOCK_Drift* drift = AddDrift(0);
  EXPECT_TRUE(drift->IsStandard());
  EXPECT_EQ(drift->GetSEMethod(), kElementMethod);
  ExpectMatrixNear(drift->OwnMatrix(), FieldFreeDriftMatrix(0), 0);
  for (double length : {2.5, 0.75, 0.0}) {
    drift->SetLength(length);
    ExpectMatrixNear(drift->OwnMatrix(), FieldFreeDriftMatrix(length), 0);
  }
  drift->SetLength(2.5);

  drift->SetDriftType(kBeamlineDrift);  // a section leaves its matrix alone
  EXPECT_EQ(drift->GetSEMethod(), kSectionMethod);
  drift->OwnMatrix()(kX, kA) = 7;
  EXPECT_FALSE(drift->RecomputeMatrices(0));
  EXPECT_EQ(drift->OwnMatrix()(kX, kA), 7);
}

// Pole field 5 kG, half-aperture 5 cm, Brho 1 Tm, Leff 0.3 m: k = sqrt(10) 1/m.
TEST_F(DriftTest, QuadrupoleMatrixFromPoleField) {
  BLOCK_Drift* quad = NewMultipole(kMagneticMultipole, 0.3);
  const double k = std::sqrt(10.0), phi = k * 0.3;
  for (double field : {5.0, -5.0}) {
    quad->BuildMultipoleMatrix(0.3, field, 5, 0, 5, 1.0, 1);
    const OPTICAL_MATRIX& m = quad->OwnMatrix();
    const int focus = field > 0 ? kX : kY, defocus = field > 0 ? kY : kX;
    EXPECT_EQ(m.UnitFlag(), kUnitCm);
    EXPECT_NEAR(m(focus, focus), 0.58275, 1e-5);
    EXPECT_NEAR(m(defocus, defocus), 1.48478, 1e-5);
    EXPECT_NEAR(m(focus, focus + 1), 0.1 * std::sin(phi) / k, 1e-12);   // cm/mrad
    EXPECT_NEAR(m(focus + 1, focus), -10 * k * std::sin(phi), 1e-12);   // mrad/cm
    EXPECT_NEAR(m(defocus + 1, defocus), 10 * k * std::sinh(phi), 1e-12);
    for (int plane : {0, 1}) EXPECT_NEAR(PlaneDeterminant(m, plane), 1, 1e-9);
    // Chromatic (u|u d) per percent: 0.5 phi sin phi x 0.01.
    EXPECT_NEAR(quad->OwnSecondOrder()[focus](kDelta, focus), 0.005 * phi * std::sin(phi), 1e-12);
    EXPECT_NEAR(quad->OwnSecondOrder()[defocus](kDelta, defocus), -0.005 * phi * std::sinh(phi), 1e-12);
  }
  delete quad;
}

TEST_F(DriftTest, MultipoleWithoutFieldsOrRigidityIsADrift) {
  BLOCK_Drift* quad = NewMultipole(kMagneticMultipole, 0.4);
  for (auto [field, brho] : {std::pair{0.0, 1.0}, std::pair{5.0, 5e-5}}) {
    quad->BuildMultipoleMatrix(0.4, field, 5, 0, 5, brho, 0);
    EXPECT_DOUBLE_EQ(quad->OwnMatrix()(kX, kX), 1);
    EXPECT_DOUBLE_EQ(quad->OwnMatrix()(kX, kA), 0.04);  // cm/mrad
    EXPECT_DOUBLE_EQ(quad->OwnMatrix()(kY, kB), 0.04);
  }
  delete quad;
}

TEST_F(DriftTest, SextupoleAndCombinedElements) {
  BLOCK_Drift* element = NewMultipole(kMagneticMultipole, 0.5);
  // Sextupole alone: first order a drift, second order -S l^2 / 2 in (x|xx).
  element->BuildMultipoleMatrix(0.5, 0, 5, 2, 4, 1.0, 1);
  const double s = 1000 * 2 / (16 * 1.0), l = 0.05;
  EXPECT_DOUBLE_EQ(element->OwnMatrix()(kX, kX), 1);
  EXPECT_NEAR(element->OwnSecondOrder()[kX](kX, kX), -s * l * l / 2, 1e-12);
  EXPECT_NEAR(element->OwnSecondOrder()[kB](kB, kA), 2 * s * l * l * l / 3, 1e-12);
  element->BuildMultipoleMatrix(0.5, 0, 5, -2, 4, 1.0, 1);
  EXPECT_NEAR(element->OwnSecondOrder()[kX](kX, kX), s * l * l / 2, 1e-12);

  // Both with second order: the straight bending element; first order the quadrupole.
  element->BuildMultipoleMatrix(0.5, 3, 5, 2, 4, 1.0, 1);
  const OPTICAL_MATRIX both = element->OwnMatrix();
  element->BuildMultipoleMatrix(0.5, 3, 5, 2, 4, 1.0, 0);  // without: the quadrupole alone
  for (int plane : {0, 1}) {
    EXPECT_NEAR(PlaneDeterminant(both, plane), 1, 1e-9);
    const int u = plane == 0 ? kX : kY;
    EXPECT_NEAR(both(u, u), element->OwnMatrix()(u, u), 1e-9);
    EXPECT_NEAR(both(u, u + 1), element->OwnMatrix()(u, u + 1), 1e-9);
  }
  delete element;
}

TEST_F(DriftTest, ElectrostaticQuadrupole) {
  BLOCK_Drift* quad = NewMultipole(kElectricQuadrupole, 0.2);
  const double erho = 2e7;  // J/C
  quad->BuildElectricQuadMatrix(0.2, 30, 5, erho, 1);
  const double k = std::sqrt(30 * 1000 * 2 / 25.0 / erho * 10000), phi = k * 0.2;
  EXPECT_FALSE(quad->HasSecondOrder());
  EXPECT_NEAR(quad->OwnMatrix()(kX, kX), std::cos(phi), 1e-12);
  EXPECT_NEAR(quad->OwnMatrix()(kY, kY), std::cosh(phi), 1e-12);
  quad->BuildElectricQuadMatrix(0.2, 30, 5, 5e-5, 0);  // no rigidity: the unit matrix
  EXPECT_EQ(quad->OwnMatrix()(kX, kA), 0);
  quad->BuildElectricQuadMatrix(0.2, 0, 5, erho, 0);  // no voltage: a drift in cm
  EXPECT_DOUBLE_EQ(quad->OwnMatrix()(kX, kA), 0.02);
  delete quad;
}

TEST_F(DriftTest, StandardDriftGivesItsLengthToCalculatedMultipoles) {
  BLOCK_Drift* left = AddDrift(1.0);
  left->SetDriftType(kMagneticMultipole);
  left->SetQuadrupole(5, 3);
  left->SetEffectiveLengthMode(kCalculatedLength);
  BLOCK_Drift* middle = AddDrift(2.0);
  BLOCK_Drift* right = AddDrift(1.0);
  right->SetDriftType(kBeamlineDrift);
  middle->UpdateEffectiveLength();
  EXPECT_NEAR(middle->EffectiveLength(), 2.0 - 0.0175, 1e-12);
  EXPECT_EQ(middle->AdjustmentCount(), 1);
  EXPECT_NEAR(left->EffectiveLength(), 1.035, 1e-12);
  EXPECT_EQ(left->AdjustmentCount(), 1);
  EXPECT_EQ(left->MultipoleContent(), 1);
  EXPECT_DOUBLE_EQ(left->ApertureRadius(), 5);
  EXPECT_EQ(middle->MultipoleContent(), -1);
}

TEST_F(DriftTest, KeepMatrixModeScalesTheFieldsWithTheRigidity) {
  auto* dipole = new FixedMomentumDipole(3000);
  dipole->SetChargeIndex(0);
  BLOCK_Drift* quad = AddDrift(0.3);
  quad->SetDriftType(kMagneticMultipole);
  quad->SetQuadrupole(5, 4);
  quad->SetSextupole(5, 1);
  const double brho = BrhoFromMomentum(3000, 6);
  EXPECT_NEAR(quad->MainField(), brho, 1e-12);
  quad->SetCorrespondingRigidity(brho / 2);
  EXPECT_FALSE(quad->RecomputeMatrices(0));  // keep matrix: fields follow the rigidity
  EXPECT_NEAR(quad->QuadrupoleField(), 8, 1e-12);
  EXPECT_NEAR(quad->SextupoleField(), 2, 1e-12);
  EXPECT_NEAR(quad->CorrespondingRigidity(), brho, 1e-12);

  quad->SetCalculateAuto(kKeepField);  // keep field: the matrix follows
  EXPECT_TRUE(quad->RecomputeMatrices(0));
  const double k = std::sqrt(10 * 8 / (5 * brho));
  EXPECT_NEAR(quad->OwnMatrix()(kX, kX), std::cos(k * 0.3), 1e-12);
  quad->SetMatrixFileName("map.txt");
  EXPECT_FALSE(quad->RecomputeMatrices(0));
}

TEST_F(DriftTest, ShowLengthIsClamped) {
  BLOCK_Drift* drift = AddDrift(1);
  for (auto [given, kept] : {std::pair{-1, 0}, std::pair{2, 2}, std::pair{9, 3}}) {
    drift->SetShowLength(given);
    EXPECT_EQ(drift->GetShowLength(), kept);
  }
}

}  // namespace
}  // namespace zefa
