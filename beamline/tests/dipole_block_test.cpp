/*
 * Compares the matrices of dipole blocks with closed formulas, then checks how rigidity, radius
 * and charge settle the field and the selected momentum. Most tests build a block outside a line,
 * set its geometry, call ComputeMatrix and read the block's own matrix. The last tests cover the
 * strengths of the ideal magnet and the splitting of a solenoid tuning parameter. The charge test
 * changes the global gOptions and must put it back.
 */
#include "beamline/dipole_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/ideal_magnet.h"
#include "beamline/solenoid_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/kinematics.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::PlaneDeterminant;
using testing::kDegree;
using DipoleTest = BlockKindTest;

// Radius in m, angle in degrees; both edges start switched on. The caller deletes the block.
BLOCK_D* NewDipole(double radius, double angle) {
  auto* dipole = new BLOCK_D(nullptr, nullptr);
  dipole->SetRadius(radius);
  dipole->SetAngle(angle);
  return dipole;
}

// Both edges off and n = 0: the sector magnet of the textbook. Stored units:
// (x|x) 1, (x|a) cm/mrad, (x|d) cm/%, (a|x) mrad/cm, (y|b) cm/mrad.
TEST_F(DipoleTest, SectorMagnetWithoutEdgesIsTheTextbookMatrix) {
  // The two signs cover both bending directions. Focusing depends on the size of the angle, so the
  // sines take its absolute value, and (x|d) alone changes sign.
  for (double angle : {45.0, -30.0}) {
    BLOCK_D* dipole = NewDipole(3.0, angle);
    dipole->SetUseEntranceEdge(0);
    dipole->SetUseExitEdge(0);
    dipole->ComputeMatrix(1);
    const OPTICAL_MATRIX& m = dipole->OwnMatrix();
    const double rho = 3.0, theta = angle * kDegree;
    EXPECT_EQ(m.UnitFlag(), kUnitCm);
    EXPECT_NEAR(m(kX, kX), std::cos(theta), 1e-12);
    // 1 m/rad is 100 cm per 1000 mrad, hence 0.1; the inverse unit in (a|x) gives the factor 10.
    // At 45 degrees (a|x) = -0.7071 / 3 x 10 = -2.357 mrad/cm.
    EXPECT_NEAR(m(kX, kA), rho * std::sin(std::fabs(theta)) * 0.1, 1e-12);
    EXPECT_NEAR(m(kX, kDelta), rho * (1 - std::cos(theta)) * (angle > 0 ? 1 : -1), 1e-12);
    EXPECT_NEAR(m(kA, kX), -std::sin(std::fabs(theta)) / rho * 10, 1e-12);
    EXPECT_NEAR(m(kY, kY), 1, 1e-9);
    EXPECT_NEAR(m(kY, kB), rho * std::fabs(theta) * 0.1, 1e-9);
    EXPECT_GT(dipole->GeometricLength(), 0);
    delete dipole;
  }
}

TEST_F(DipoleTest, PureEdgeFocusesByItsRotation) {
  // With a zero angle the body bends nothing, which leaves the entrance edge alone: 0.5774 / 2 x
  // 10 = 2.887 mrad/cm.
  BLOCK_D* dipole = NewDipole(2.0, 0);
  dipole->EntranceEdge().rotation = 30;
  dipole->SetUseExitEdge(0);
  dipole->ComputeMatrix(0);
  // (a|x) = tan beta / rho in mrad/cm; no gap, so (b|y) = -tan beta / rho.
  EXPECT_NEAR(dipole->OwnMatrix()(kA, kX), std::tan(30 * kDegree) / 2.0 * 10, 1e-12);
  EXPECT_NEAR(dipole->OwnMatrix()(kB, kY), -std::tan(30 * kDegree) / 2.0 * 10, 1e-12);

  dipole->SetUseEntranceEdge(0);  // the switched-off edge contributes nothing at all
  dipole->ComputeMatrix(1);
  EXPECT_EQ(dipole->OwnMatrix()(kA, kX), 0);
  EXPECT_EQ(dipole->OwnMatrix()(kB, kY), 0);
  delete dipole;
}

// Motion within one plane keeps its phase-space area, so each 2 x 2 block has determinant 1
// whatever the edges and the gap. The indices -0.3 and 1.2 lie outside 0 to 1, where one plane of
// the body defocuses.
TEST_F(DipoleTest, PlanesKeepDeterminantOne) {
  struct Case {
    double n, beta1, beta2, curvature, halfGap, angle;
  };
  const Case cases[] = {{0, 0, 0, 0, 0, 45},     {0.5, 10, -5, 0.2, 3, 30}, {0, 25, 25, 0, 5, -60},
                        {-0.3, -15, 5, -0.5, 2, 90}, {1.2, 0, 0, 0, 0, 20}};
  for (const Case& c : cases) {
    BLOCK_D* dipole = NewDipole(2.5, c.angle);
    dipole->SetFieldIndex(c.n);
    dipole->EntranceEdge() = {c.curvature, c.beta1};
    dipole->ExitEdge() = {c.curvature, c.beta2};
    dipole->SetHalfGap(c.halfGap);
    dipole->ComputeMatrix(1);
    EXPECT_NEAR(PlaneDeterminant(dipole->OwnMatrix(), 0), 1, 1e-9) << c.n << " " << c.beta1;
    EXPECT_NEAR(PlaneDeterminant(dipole->OwnMatrix(), 1), 1, 1e-9) << c.n << " " << c.beta1;
    delete dipole;
  }
}

TEST_F(DipoleTest, DefaultEdgesAddOnlyTheVerticalSecondOrderTerms) {
  BLOCK_D* dipole = NewDipole(3.0, 45);
  dipole->ComputeMatrix(1);
  EXPECT_TRUE(dipole->HasSecondOrder());
  EXPECT_FALSE(dipole->HasThirdOrder());
  // The same magnet without edges serves as the reference, so a difference between the two comes
  // from the edges.
  BLOCK_D* bare = NewDipole(3.0, 45);
  bare->SetUseEntranceEdge(0);
  bare->SetUseExitEdge(0);
  bare->ComputeMatrix(1);
  // First order: the default edges (beta 0, no gap) are unit matrices.
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j)
      EXPECT_NEAR(dipole->OwnMatrix()(i, j), bare->OwnMatrix()(i, j), 1e-12);
  // (x|yy) differs by the edges' +-h/2 terms carried through the body.
  EXPECT_NE(dipole->OwnSecondOrder()[kX](kY, kY), bare->OwnSecondOrder()[kX](kY, kY));

  // Flag 0: only the first order changes.
  dipole->OwnSecondOrder()[kX](kX, kX) = 123;
  dipole->SetAngle(30);
  dipole->ComputeMatrix(0);
  EXPECT_FALSE(dipole->HasSecondOrder());
  // The old number stays in storage while the flag is off, so HasSecondOrder must be asked before
  // these terms are used.
  EXPECT_EQ(dipole->OwnSecondOrder()[kX](kX, kX), 123);
  EXPECT_NEAR(dipole->OwnMatrix()(kX, kX), std::cos(30 * kDegree), 1e-12);
  delete bare;
  delete dipole;
}

TEST_F(DipoleTest, SelectsMomentumByRigidity) {
  BLOCK_D* dipole = NewDipole(3.0, 45);
  EXPECT_DOUBLE_EQ(dipole->MainField(), 2.0);
  const Creglage carbon(6, 6, 6);
  EXPECT_NEAR(dipole->Momentum(carbon, -1, 0), 299.79 * 2 * 6, 0.1);  // MeV/c
  EXPECT_DOUBLE_EQ(dipole->TunedMomentum(carbon, -1, 0), dipole->Momentum(carbon, -1, 0));

  dipole->Tune(3000);
  // Tuning sets the rigidity, here 3000 / (299.79 x 6) = 1.668 Tm. The field is derived from it as
  // rigidity over radius, 0.556 T at 3 m.
  EXPECT_NEAR(dipole->MainField(), BrhoFromMomentum(3000, 6), 1e-12);
  EXPECT_NEAR(dipole->MagneticField(), dipole->MainField() / 3.0, 1e-12);  // T
  dipole->SetRadius(2.6);  // the field follows the radius as the dialog edits it
  EXPECT_NEAR(dipole->MagneticField(), dipole->MainField() / 2.6, 1e-12);
  dipole->SetRadius(3.0);
  EXPECT_NEAR(dipole->Momentum(carbon, -1, 0), 3000, 1e-9);
  EXPECT_NEAR(dipole->SelectedBeta(carbon), NucleusBetaFromMomentum(carbon, 3000, 0), 1e-9);

  // A zero radius is replaced by 2 m, so a rigidity of 1 Tm gives 0.5 T instead of a division by
  // zero.
  dipole->SetRadius(0);
  dipole->SetField(1.0);
  EXPECT_DOUBLE_EQ(dipole->Radius(), 2.0);
  EXPECT_DOUBLE_EQ(dipole->MagneticField(), 0.5);
  delete dipole;
}

TEST_F(DipoleTest, ChargeStateOptionSelectsTheStageCharge) {
  BLOCK_D* dipole = NewDipole(3.0, 45);
  dipole->SetChargeIndex(0);
  Creglage carbon(6, 6, 6);
  // The list of charge states needs its size before a stage can be set. Stage 0 then holds charge
  // 5, which counts in mode 1; mode 0 uses the 6 of the nucleus.
  carbon.ResizeChargeStates();
  carbon.SetChargeState(0, 5);
  EXPECT_NEAR(dipole->Momentum(carbon, -1, 0), MomentumFromBrho(2.0, 6), 1e-9);
  gOptions->ChargeStateMode = 1;
  EXPECT_NEAR(dipole->Momentum(carbon, -1, 0), MomentumFromBrho(2.0, 5), 1e-9);
  // The options are global, so mode 1 would carry over into later tests.
  gOptions->ChargeStateMode = 0;
  delete dipole;
}

TEST_F(DipoleTest, ElementModeTakesTheArcLength) {
  BLOCK_D* dipole = NewDipole(3.0, 45);
  EXPECT_DOUBLE_EQ(dipole->GetLength(), 12.0);
  EXPECT_EQ(dipole->QuadrupolesBefore(), 2);
  EXPECT_FALSE(dipole->RecomputeMatrices(1));  // a section block keeps its matrix
  // As a section the block has its own length of 12 m; as an element its length is radius times
  // angle, 3 x 0.7854 = 2.356 m.
  dipole->SetLengthMode(kElementMethod);
  EXPECT_NEAR(dipole->GetLength(), 3.0 * 45 * kDegree, 1e-9);
  EXPECT_NEAR(dipole->GetLength(), 2.356, 1e-3);
  EXPECT_EQ(dipole->QuadrupolesBefore(), 0);
  dipole->SetRemotePermission(1);
  EXPECT_TRUE(dipole->RecomputeMatrices(1));
  delete dipole;
}

TEST(IdealMagnetTest, ComputesBendingAndDeflectorStrengths) {
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  EXPECT_DOUBLE_EQ(magnet.h, 19.0854 * 0.017453292519943 / 1.0);
  magnet.n = 0.5;
  magnet.theta = 30;
  magnet.length = 0;  // taken as 1e-5
  o_idealmagnet::Compute(magnet, kBendingMagnetMode);
  EXPECT_DOUBLE_EQ(magnet.h, 30 * 0.017453292519943 / 1e-5);
  EXPECT_DOUBLE_EQ(magnet.k2x, 0.5 * magnet.h * magnet.h);
  EXPECT_DOUBLE_EQ(magnet.k2y, 0.5 * magnet.h * magnet.h);

  struct Case {
    int type;
    double n, e1, e2;
  };
  // The kind of bend decides n and overwrites the value left by the case before. The toroidal one
  // takes rho over the toroidal radius, 2 / 10 = 0.2.
  for (const Case& c : {Case{kCylindricalBend, 0, -7.0 / 3, 0}, Case{kSphericalBend, 1, -1, -0.5},
                        Case{kToroidalBend, 0.2, 2 * (0.2 - 1), (5 * 0.2 + 2) / 2}}) {
    magnet.bendType = c.type;
    magnet.rho = 2;
    magnet.toroidalRadius = 10;
    magnet.beta = 0.1;
    magnet.theta = -90;
    o_idealmagnet::Compute(magnet, kElectrostaticDeflectorMode);
    EXPECT_DOUBLE_EQ(magnet.n, c.n);
    EXPECT_DOUBLE_EQ(magnet.e1, c.e1);
    EXPECT_DOUBLE_EQ(magnet.e2, c.e2);
    EXPECT_DOUBLE_EQ(magnet.length, 90 * 0.017453292519943 * 2);
    // This is (2 - beta^2 - n) / rho^2: for the cylindrical bend 1.99 / 4 = 0.4975. The negative
    // angle above affects neither strength nor the sign of the length.
    EXPECT_DOUBLE_EQ(magnet.k2x, (2 - 0.01 - c.n) / 4);
    EXPECT_DOUBLE_EQ(magnet.k2y, c.n / 4);
  }
}

TEST(SplitSolenoidTuningParameterTest, SplitsTheParameterIntoGroups) {
  // Groups hold six values each, but the last one is open: 11 is 1 x 6 + 5, while 27 stays in
  // group 2 with 27 - 12 = 15.
  const std::pair<int, std::pair<int, int>> cases[] = {
      {0, {0, 0}}, {5, {0, 5}}, {6, {1, 0}}, {11, {1, 5}}, {12, {2, 0}}, {27, {2, 15}}};
  for (const auto& [parameter, expected] : cases) EXPECT_EQ(SplitSolenoidTuningParameter(parameter), expected) << parameter;
}

}  // namespace
}  // namespace zefa
