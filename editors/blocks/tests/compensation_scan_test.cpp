#include "beamline/compensation_scan.h"

#include <gtest/gtest.h>

#include <functional>

#include "beamline/compensating_dipole_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"

namespace zefa {
namespace {

distribution Curve(double lo, double hi, const std::function<double(double)>& f) {
  distribution curve(lo, hi, kCompensationIntervals);
  for (int k = 0; k <= kCompensationIntervals; ++k) curve.PutValue(k, f(curve.GetX(k)));
  return curve;
}

TEST(CompensationMinimumTest, RefinesZeroCrossingsAndValleys) {
  struct Case {
    std::function<double(double)> f;
    double angle, value;
  };
  const Case cases[] = {
      {[](double t) { return t - 3.33; }, 3.33, 0},                        // sign change between grid points
      {[](double t) { return (t - 4.25) * (t - 4.25) + 1; }, 4.25, 1},     // valley between two equal points
      {[](double t) { return -(t - 6.07) * (t - 6.07) - 2; }, 6.07, -2},   // negative valley
      {[](double t) { return t + 1; }, 0, 1},                              // at the first grid point
      {[](double t) { return 12 - t; }, 10, 2},                            // at the last grid point
      {[](double t) { return t - 5; }, 5, 0},                              // exact zero on the grid
  };
  for (const Case& c : cases) {
    distribution curve = Curve(0, 10, c.f);
    const CompensationMinimum m = RefineAbsoluteMinimum(curve);
    EXPECT_NEAR(m.angle, c.angle, 1e-9) << c.angle;
    EXPECT_NEAR(m.value, c.value, 1e-9) << c.angle;
  }
}

using CompensationScanTest = BlockKindTest;

TEST_F(CompensationScanTest, ScanLeavesInclinationAndMatrices) {
  auto* dipole = static_cast<BLOCK_D6*>(Add(kCompDipBlock, "C"));
  auto* match = static_cast<BLOCK_Optic*>(Add(kDipoleBlock, "M"));
  dipole->firstHalf = dipole->secondHalf = 1;
  dipole->inclination = 10;
  dipole->minAngle = 2;
  dipole->maxAngle = 20;
  dipole->UpdateGeometry();
  dipole->ComputeMatrix(0);
  RecalculateOptics();
  const OPTICAL_MATRIX before = dipole->OwnMatrix();
  const double radius = dipole->Radius();
  const CompensationScan scan = ScanCompensatingDipole(*dipole, *match);
  EXPECT_EQ(dipole->inclination, 10);
  EXPECT_DOUBLE_EQ(dipole->Radius(), radius);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(dipole->OwnMatrix()(i, j), before(i, j));
  ASSERT_EQ(scan.curves.size(), 8u);
  for (int e = 0; e < 8; ++e) {
    EXPECT_GE(scan.minima[e].angle, 2 - 1e-9);
    EXPECT_LE(scan.minima[e].angle, 20 + 1e-9);
  }
}

}  // namespace
}  // namespace zefa
