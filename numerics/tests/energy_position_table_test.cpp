/*
 * Checks a table of weights over two axes and the Monte Carlo sampler that draws from it. D2matrix
 * holds the cells, and D2matrix_MC picks one by weight, smears its two axis positions and takes
 * angles and Y from a transmission record. The sampler tests share a fixture whose record has
 * known Gaussian shapes, so sample means and sigmas can be compared with exact figures. The
 * fixture works on the global secondary target options.
 */
#include "numerics/energy_position_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/random.h"
#include "numerics/block_transmission_record.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "numerics/tests/sampler_statistics.h"
#include "foundation/scoped_value.h"
#include "settings/secondary_target_options.h"

namespace zefa {
namespace {

using testing_fixtures::DrawStatistics;

TEST(D2matrixTest, GridAndCells) {
  const D2matrix small(1, 0, 1, 0, 1);
  EXPECT_EQ(small.GetN(), 1);
  EXPECT_EQ(small.GetCount(), 4);
  EXPECT_EQ(small.CellIndex(1, 1), 3);
  const D2matrix wide(10, 0, 10, 100, 200);
  EXPECT_EQ(wide.GetCount(), 121);
  // The first axis runs fastest: 3 * 11 + 2 = 35, with 11 points per axis.
  EXPECT_EQ(wide.CellIndex(2, 3), 35);
  EXPECT_DOUBLE_EQ(wide.Axis2().GetX(3), 130);
}

TEST(D2matrixTest, Normalize) {
  struct Case { std::vector<double> cells; double total; std::vector<double> expected; };
  const Case cases[] = {
      {{1, 1, 2, 0}, 5, {1.25, 1.25, 2.5, 0}},
      {{1, 1, 2, 0}, 0, {1, 1, 2, 0}},
      {{0, 0, 0, 0}, 5, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    D2matrix m(1, 0, 1, 0, 1);
    for (int k = 0; k < 4; ++k) m.SetCell(k, c.cells[k]);
    // The cells sum to 4, so a total of 5 scales them by 1.25. A total of 0, or cells that sum to
    // 0, leaves them unchanged and avoids a division by zero.
    m.Normalize(c.total);
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(m.GetCell(k), c.expected[k]) << c.total << " cell " << k;
  }
}

// A "Dispersion" record on 40 points: angle X Gaussian (2, 1) mrad, angle Y
// (-1, 0.5) mrad; intensity Gaussian in X (0, 3 mm) with Y = 0.5 X + 1.
class D2matrixSampler : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.method = kDispersionMethod;
    settings_.points = 40;
    record_ = std::make_unique<Trans2block>(false);
    distribution angleX(-10, 10, 40);
    angleX.SetGaussian(-10, 10, 2, 1);
    record_->SetSlot(angleX, kAngleXSlot);
    distribution angleY(-10, 10, 40);
    angleY.SetGaussian(-10, 10, -1, 0.5);
    record_->SetSlot(angleY, kAngleYSlot);
    distrFour& set = *record_->PhaseSpace();
    set.SetKey(kXCoordinate, false);
    // The range covers five sigma on each side, so the cut-off tails barely change the widths
    // tested later.
    set.Coordinate(kXCoordinate).SetRange(-15, 15);
    set.CopyKeyX();
    for (int i = 0; i <= set.PointCount(); ++i) {
      const double x = set.Coordinate(kXCoordinate).GetXAt(i);
      set.Coordinate(kIntensityCoordinate).PutValue(i, std::exp(-0.5 * x * x / 9));
      // This line maps X with mean 0 and sigma 3 to Y with mean 1 and sigma 1.5, the figures the
      // draws are checked against.
      set.Coordinate(kYCoordinate).PutValue(i, 0.5 * x + 1);
    }
    // A fixed seed repeats the same draws in every run, so the statistical tolerances cannot fail
    // at random.
    SeedRandom(12345);
  }
  // Declared before the record, so it is destroyed after it: the test's settings stay in force for
  // the record's whole life.
  ScopedValue<SecondaryTargetOptions> saved_{gSecondaryTargetOptions, SecondaryTargetOptions()};
  SecondaryTargetOptions& settings_ = gSecondaryTargetOptions;
  std::unique_ptr<Trans2block> record_;
};

TEST_F(D2matrixSampler, ASingleCellIsDrawnWithItsSmearing) {
  D2matrix m(4, 0, 40, 100, 200);
  // The only cell with weight, so every draw starts from X = 3 * 10 = 30 and E = 100 + 2 * 25 =
  // 150.
  m.SetCell(m.CellIndex(3, 2), 7.0);
  D2matrix_MC sampler(&m, *record_, 0, 0);
  EXPECT_EQ(sampler.GetCount(), 25);
  // The smearing is proportional to the axis step, giving about 8.49 for a step of 10 and 21.2 for
  // a step of 25. The draws below confirm that it acts as a standard deviation.
  EXPECT_NEAR(sampler.Smear1(), 10 * 0.4244482173174873 * 2, 1e-12);
  EXPECT_NEAR(sampler.Smear2(), 25 * 0.4244482173174873 * 2, 1e-12);

  DrawStatistics x, e, a, b, y;
  for (int n = 0; n < 20000; ++n) {
    double A, B, X, Y, E;
    ASSERT_EQ(sampler.Sample(A, B, X, Y, E), 1);
    x.Add(X);
    e.Add(E);
    a.Add(A);
    b.Add(B);
    y.Add(Y);
  }
  EXPECT_NEAR(x.Mean(), 30, x.MeanTolerance());
  EXPECT_NEAR(x.Sigma(), sampler.Smear1(), 0.02 * sampler.Smear1());
  EXPECT_NEAR(e.Mean(), 150, e.MeanTolerance());
  EXPECT_NEAR(e.Sigma(), sampler.Smear2(), 0.02 * sampler.Smear2());
  // The conditionals reproduce the angle slots and the intensity against Y.
  EXPECT_NEAR(a.Mean(), 2, a.MeanTolerance());
  EXPECT_NEAR(a.Sigma(), 1, 0.03);
  EXPECT_NEAR(b.Mean(), -1, b.MeanTolerance());
  EXPECT_NEAR(b.Sigma(), 0.5, 0.015);
  EXPECT_NEAR(y.Mean(), 1, y.MeanTolerance());
  EXPECT_NEAR(y.Sigma(), 1.5, 0.045);
}

TEST_F(D2matrixSampler, CellsAreDrawnByTheirWeights) {
  D2matrix m(1, 0, 1, 0, 1);
  m.SetCell(0, 1.0);
  m.SetCell(3, 3.0);
  D2matrix_MC sampler(&m, *record_, 0, 2.0);
  DrawStatistics x, e, y;
  for (int n = 0; n < 20000; ++n) {
    double A, B, X, Y, E;
    sampler.Sample(A, B, X, Y, E);
    x.Add(X);
    e.Add(E);
    y.Add(Y);
  }
  // Cell 3 is (1, 1), cell 0 is (0, 0): a quarter of the draws around 0.
  EXPECT_NEAR(x.Mean(), 0.75, x.MeanTolerance());
  EXPECT_NEAR(e.Mean(), 0.75, e.MeanTolerance());
  // The choice between 0 and 1 has variance 0.75 * 0.25 = 0.1875, and the independent smearing
  // adds its own square.
  const double spread = std::sqrt(0.75 * 0.25 + sampler.Smear1() * sampler.Smear1());
  EXPECT_NEAR(x.Sigma(), spread, 0.02 * spread);
  // widthY is added in quadrature to the intensity's width in Y.
  EXPECT_NEAR(y.Sigma(), std::hypot(1.5, 2.0), 0.06);
}

TEST_F(D2matrixSampler, AnEmptyMatrixGivesCellZero) {
  D2matrix m(2, 0, 2, 0, 2);
  // With no weight to choose by, the draws fall back on cell 0, which lies at X = 0.
  D2matrix_MC sampler(&m, *record_, 0, 0);
  DrawStatistics x;
  for (int n = 0; n < 2000; ++n) {
    double A, B, X, Y, E;
    sampler.Sample(A, B, X, Y, E);
    x.Add(X);
  }
  EXPECT_NEAR(x.Mean(), 0, x.MeanTolerance());

  // A null matrix is accepted and gives a sampler without cells, which is not drawn from here.
  D2matrix_MC none(nullptr, *record_, 0, 0);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.GetN(), 0);
}

}  // namespace
}  // namespace zefa
