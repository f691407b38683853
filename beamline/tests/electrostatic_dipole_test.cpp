#include "beamline/electrostatic_dipole_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/ideal_magnet.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::PlaneDeterminant;
using ElectrostaticDipoleTest = BlockKindTest;

// With no field the selected beta is 0 (beta -> 0). Matrices in cm, mrad, %.
BLOCK_ED* NewDeflector(int bendType, double angle, int secondOrder = 0) {
  auto* deflector = new BLOCK_ED(nullptr, nullptr);
  deflector->SetBendType(bendType);
  deflector->SetRadius(2.0);
  deflector->SetAngle(angle);
  deflector->SetSecondOrderFlag(secondOrder);
  deflector->ComputeMatrix();
  return deflector;
}

TEST_F(ElectrostaticDipoleTest, CylindricalDeflectorFocusesAt127Degrees) {
  BLOCK_ED* deflector = NewDeflector(kCylindricalBend, 180 / std::sqrt(2.0));
  const OPTICAL_MATRIX& m = deflector->OwnMatrix();
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
  EXPECT_NEAR(m(kX, kA), 0, 1e-9);
  EXPECT_NEAR(m(kX, kX), -1, 1e-9);
  // No vertical focusing: (y|b) is the path length, 0.1 x L in cm/mrad.
  EXPECT_NEAR(m(kY, kB), 0.1 * 2.0 * 127.2792206 * 0.017453292519943, 1e-6);
  EXPECT_NEAR(m(kY, kY), 1, 1e-12);
  // (x|d) = f (1 - C) / (k2x rho) with f = 2: 2 rho / 2 x 2 = 2 rho in cm/%.
  EXPECT_NEAR(m(kX, kDelta), 2 * 2.0, 1e-9);
  // The momentum-dispersion matrix halves it.
  EXPECT_NEAR(deflector->MomentumMatrix()(kX, kDelta), 2.0, 1e-9);
  EXPECT_NEAR(deflector->MomentumMatrix()(kL, kDelta), m(kL, kDelta) / 4, 1e-12);
  delete deflector;
}

TEST_F(ElectrostaticDipoleTest, SphericalDeflectorFocusesInBothPlanes) {
  BLOCK_ED* deflector = NewDeflector(kSphericalBend, 60);
  const OPTICAL_MATRIX& m = deflector->OwnMatrix();
  EXPECT_NEAR(m(kX, kX), std::cos(60 * 0.017453292519943), 1e-9);
  EXPECT_NEAR(m(kY, kY), std::cos(60 * 0.017453292519943), 1e-9);
  delete deflector;
}

TEST_F(ElectrostaticDipoleTest, PlanesKeepDeterminantOne) {
  struct Case {
    int type, direction;
    double angle, toroidal;
  };
  const Case cases[] = {{kCylindricalBend, 0, 90, 10},   {kSphericalBend, 1, -45, 10}, {kToroidalBend, 0, 30, 5},
                        {kToroidalBend, 1, 200, 0.5},   {kToroidalBend, 0, 20, -3}};
  for (const Case& c : cases) {
    auto* deflector = new BLOCK_ED(nullptr, nullptr);
    deflector->SetBendType(c.type);
    deflector->SetDirection(c.direction);
    deflector->SetToroidalRadius(c.toroidal);
    deflector->SetAngle(c.angle);
    deflector->ComputeMatrix();
    for (int plane : {0, 1})
      EXPECT_NEAR(PlaneDeterminant(deflector->OwnMatrix(), plane), 1, 1e-9) << c.type << " " << c.angle;
    delete deflector;
  }
}

TEST_F(ElectrostaticDipoleTest, VerticalDeflection) {
  auto* deflector = new BLOCK_ED(nullptr, nullptr);
  deflector->SetDirection(1);
  deflector->SetBendType(kSphericalBend);
  deflector->SetAngle(30);
  deflector->ComputeMatrix();
  const OPTICAL_MATRIX& m = deflector->OwnMatrix();
  EXPECT_EQ(m(kX, kDelta), 0);
  EXPECT_GT(m(kY, kDelta), 0);
  EXPECT_GT(m(kB, kDelta), 0);
  // The momentum matrix still divides only the x-plane and l terms.
  EXPECT_DOUBLE_EQ(deflector->MomentumMatrix()(kY, kDelta), m(kY, kDelta));
  delete deflector;
}

TEST_F(ElectrostaticDipoleTest, CylindricalSecondOrderHasNoVerticalTerms) {
  BLOCK_ED* deflector = NewDeflector(kCylindricalBend, 90, 1);
  bool horizontal = false;
  for (int o : {kX, kA, kY, kB}) {
    const MATRIX& t = deflector->OwnSecondOrder()[o];
    for (int r = 0; r < kPhaseSpaceSize; ++r)
      for (int k = 0; k < kPhaseSpaceSize; ++k) {
        if (r == kY || k == kY || k > r) {  // no vertical terms; kept below the diagonal
          EXPECT_EQ(t(r, k), 0) << o << r << k;
        }
        if (o == kX && t(r, k) != 0) horizontal = true;
      }
  }
  EXPECT_TRUE(horizontal);
  delete deflector;
}

TEST_F(ElectrostaticDipoleTest, FieldsAndRigidity) {
  auto* deflector = static_cast<BLOCK_ED*>(Add(kElecDipBlock));
  deflector->SetRadius(2.0);
  deflector->SetGap(0.05);
  deflector->SetField(1.0);  // Brho of the setting carbon 6+ (Tm)
  const double erho = ErhoFromBrho(1.0, setting_.GetMassWithCharge(6), 6);
  EXPECT_NEAR(deflector->ElectricField(), erho / 2.0 * 0.001, 1e-9);  // kV/m
  EXPECT_NEAR(deflector->ElectricRigidity(), erho, 1e-6 * erho);        // J/C
  EXPECT_NEAR(deflector->Voltage(), deflector->ElectricField() * 0.05, 1e-9);  // kV
  EXPECT_NEAR(deflector->MainField(), 1.0, 1e-9);
  EXPECT_NEAR(deflector->Momentum(setting_, -1, 0), MomentumFromBrho(1.0, 6), 1e-6);
  // The other plane takes the previous block's momentum.
  EXPECT_DOUBLE_EQ(deflector->MomentumInPlane(setting_, 500, 0, 1), deflector->PrevEnabled()->Momentum(setting_, 500, 0));

  // A new rigidity builds the matrices for it whatever "CalculateAuto" says: a
  // document keeps no other matrix.
  for (const int automatic : {0, 1}) {
    deflector->SetCalculateAuto(automatic);
    deflector->OwnMatrix()(kX, kX) = 7;
    deflector->SetField(1.1);
    const double built = deflector->OwnMatrix()(kX, kX);
    EXPECT_NE(built, 7) << automatic;
    EXPECT_EQ(deflector->OwnMatrix().UnitFlag(), kUnitMm) << automatic;
    EXPECT_EQ(deflector->BuildRigidity(), deflector->ElectricRigidity()) << automatic;
    deflector->RecomputeMatrices(0);
    EXPECT_EQ(deflector->OwnMatrix()(kX, kX), built) << automatic;
  }
}

}  // namespace
}  // namespace zefa
