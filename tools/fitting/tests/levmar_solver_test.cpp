/*
 * Checks the least-squares solver against example problems with listed minima and against small
 * functions made for one edge case each. A shared helper runs an example with or without Jacobian
 * and box and gathers parameters, info, result and covariance; a table of expected minima drives
 * it through the combinations each row permits. The other tests cover refused input, the start's
 * projection into the box, invalid values, default options, the covariance and the Jacobian
 * checker.
 */
#include "tools/fitting/levmar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tools/fitting/levmar_examples.h"

namespace zefa {
namespace {

struct SolverRun {
  std::vector<double> p;
  double info[kLevmarInfoSize] = {};
  int result = 0;
  std::vector<double> covar;
};

// One run of a test problem the way the self-test makes it.
SolverRun Solve(int problem, bool jacobian, bool box, int itmax = 1000) {
  const LevmarExample& e = GetLevmarExample(problem);
  SolverRun run;
  // The start array may be longer than this problem's m, so only its first m values are taken, as
  // a copy the solver can overwrite.
  run.p.assign(e.start.begin(), e.start.begin() + e.m);
  run.covar.resize(e.m * e.m);
  const double* opts = kLevmarDefaultOptions.data();
  // A problem without a Jacobian function falls back to differences. Its jacobian run in the table
  // test is still held to the tolerance for the Jacobian.
  jacobian = jacobian && e.jacf;
  if (box)
    run.result = jacobian ? dlevmar_bc_der(e.func, e.jacf, run.p.data(), e.x, e.m, e.n, e.lb.data(), e.ub.data(),
                                           nullptr, itmax, opts, run.info, nullptr, run.covar.data(), nullptr)
                          : dlevmar_bc_dif(e.func, run.p.data(), e.x, e.m, e.n, e.lb.data(), e.ub.data(), nullptr,
                                           itmax, opts, run.info, nullptr, run.covar.data(), nullptr);
  else
    run.result = jacobian ? dlevmar_der(e.func, e.jacf, run.p.data(), e.x, e.m, e.n, itmax, opts, run.info,
                                        nullptr, run.covar.data(), nullptr)
                          : dlevmar_dif(e.func, run.p.data(), e.x, e.m, e.n, itmax, opts, run.info, nullptr,
                                        run.covar.data(), nullptr);
  return run;
}

// Bit flags: kBoth is 1 | 2, and a row's value is masked with the run at hand.
constexpr int kWithout = 1, kWith = 2, kBoth = 3;  // which box runs

struct Expected {
  int problem;
  int boxes;
  std::vector<double> solution;     // empty: not checked
  double tolerance;                 // with the Jacobian; relative above 1
  double differenceTolerance;       // without it
  double sumOfSquares = -1;         // < 0: not checked
  double errorBelow = 0;            // 0: not checked
};

// Problems 12 and 13 have two rows because the box moves their minimum: number 12 ends at (0, 0)
// without it and at (2, 0) with it, where the sum of squares is 0.04. Rows 7 to 10 leave the
// solution empty and are judged by the final error.
const Expected kExpected[] = {
    {1, kBoth, {1, 1}, 1e-5, 1e-5},
    {2, kBoth, {0, 0}, 1e-6, 1e-5},
    {3, kWithout, {1, 1, 1, 1}, 1e-6, 1e-6},
    {4, kBoth, {2.4817783, 6.1813463, 3.4522364}, 1e-6, 1e-4, 8.7945855e-5},  // published (..., 345.224/100)
    {5, kBoth, {0.37541005, 1.9358469, -1.4646871, 0.012867535, 0.022122700}, 1e-6, 1e-4, 5.4648947e-5},
    {6, kBoth, {1, 0, 0}, 1e-6, 1e-6},
    {7, kBoth, {}, 0, 0, -1, 1e-6},
    {8, kBoth, {}, 0, 0, -1, 1e-6},
    {9, kBoth, {}, 0, 0, -1, 1e-6},
    {10, kBoth, {}, 0, 0, -1, 1e-6},
    {11, kBoth, {1, 1}, 1e-6, 1e-6},
    {12, kWith, {2, 0}, 1e-6, 1e-6, 0.04},
    {12, kWithout, {0, 0}, 1e-6, 1e-6},
    {13, kWith, {0.9472136, 0.8, 0.64, 0.4096}, 1e-6, 1e-6, 0.005572809},
    {13, kWithout, {1, 1, 1, 1}, 1e-6, 1e-6},
    {14, kBoth, {1, 1, 1, 1}, 1e-6, 1e-6},
    {15, kWith, {0.0034302, 31.32650, 0.0683504, 0.859529, 0.0369624}, 1e-6, 1e-6, -1, 1e-10},
};

TEST(LevmarSolver, TestProblemsReachTheirMinima) {
  for (const Expected& expected : kExpected) {
    for (bool box : {false, true}) {
      if (!(expected.boxes & (box ? kWith : kWithout))) continue;
      for (bool jacobian : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "problem " << expected.problem << (box ? " box" : "")
                                        << (jacobian ? " jacobian" : ""));
        const SolverRun run = Solve(expected.problem, jacobian, box);
        // A result of 0 or more is the iteration count, which info has to repeat.
        EXPECT_GE(run.result, 0);
        EXPECT_EQ(run.info[kInfoIterations], run.result);
        EXPECT_GE(run.info[kInfoReason], kStopSmallGradient);
        EXPECT_LE(run.info[kInfoReason], kStopInvalidValues);
        const double tolerance = jacobian ? expected.tolerance : expected.differenceTolerance;
        // The tolerance is absolute up to 1 and relative above: with 1e-6, the 31.3265 of problem
        // 15 may be off by 3.1e-5.
        for (std::size_t j = 0; j < expected.solution.size(); ++j)
          EXPECT_NEAR(run.p[j], expected.solution[j], tolerance * std::max(1.0, std::fabs(expected.solution[j])))
              << "p" << j;
        // The info cell holds the root of the sum of squares, so it is squared for the comparison.
        // The added 1e-14 leaves some room where the expected sum is near 0.
        const double error = run.info[kInfoFinalError];
        if (expected.sumOfSquares >= 0) {
          EXPECT_NEAR(error * error, expected.sumOfSquares, 1e-6 * expected.sumOfSquares + 1e-14);
        }
        if (expected.errorBelow > 0) {
          EXPECT_LT(error, expected.errorBelow);
        }
      }
    }
  }
}

TEST(LevmarSolver, EqualResidualsOfRosenbrockReachTheMinimumSlowly) {
  for (bool jacobian : {false, true}) {
    for (bool box : {false, true}) {
      // Allows 100000 iterations in place of the helper's 1000 and asks for only 1e-4, as progress
      // is slow here.
      const SolverRun run = Solve(0, jacobian, box, 100000);
      EXPECT_NEAR(run.p[0], 1, 1e-4);
      EXPECT_NEAR(run.p[1], 1, 1e-4);
    }
  }
}

int gCalls = 0;
void CountingLine(double* p, double* hx, int, int n, void*) {
  ++gCalls;
  for (int i = 0; i < n; ++i) hx[i] = p[0] * i;
}
// A parabola that gives NaN once p0 passes 0.5 on its way to 1.
void NanBeyondHalf(double* p, double* hx, int, int, void*) {
  hx[0] = p[0] > 0.5 ? std::numeric_limits<double>::quiet_NaN() : p[0] - 1;
}

TEST(LevmarSolver, RefusesFewerMeasurementsThanParametersWithoutEvaluating) {
  double p[3] = {1, 2, 3}, info[kLevmarInfoSize] = {};
  gCalls = 0;
  EXPECT_LT(dlevmar_dif(CountingLine, p, nullptr, 3, 2, 100, nullptr, info, nullptr, nullptr, nullptr), 0);
  const double lb[3] = {0, 0, 0}, ub[3] = {5, 5, 5};
  EXPECT_LT(dlevmar_bc_dif(CountingLine, p, nullptr, 3, 2, lb, ub, nullptr, 100, nullptr, info, nullptr, nullptr,
                           nullptr),
            0);
  EXPECT_EQ(gCalls, 0);
}

TEST(LevmarSolver, InitialErrorIsTheNormAtTheProjectedStart) {
  // The squares of the two norms are 1.01 and 1.04: the box first moves the start, and the initial
  // error is taken at the moved point.
  EXPECT_NEAR(Solve(12, true, false).info[kInfoInitialError], 1.004988, 1e-6);
  EXPECT_NEAR(Solve(12, true, true).info[kInfoInitialError], 1.019804, 1e-6);  // from (2, -1)
}

TEST(LevmarSolver, InvalidFunctionValuesStopWithReasonSeven) {
  double p[1] = {0}, info[kLevmarInfoSize] = {};
  EXPECT_LT(dlevmar_dif(NanBeyondHalf, p, nullptr, 1, 1, 100, nullptr, info, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(info[kInfoReason], kStopInvalidValues);
  // The step that met NaN must not be left in the parameters.
  EXPECT_LE(p[0], 0.5);
}

TEST(LevmarSolver, EmptyOptionCellsTakeTheDefaultStepAndDamping) {
  const LevmarExample& e = GetLevmarExample(4);
  // Cells 0 and 4, the damping and the difference step, are left at zero; the other three are
  // spelled out. Exactly equal results are expected, so a change of the solver's defaults for
  // those three may need the same change here.
  const double zeros[kLevmarOptionsSize] = {0, 1e-15, 1e-15, 1e-20, 0};
  std::vector<double> p(e.start.begin(), e.start.begin() + 3), q = p;
  double info[kLevmarInfoSize], defaultInfo[kLevmarInfoSize];
  dlevmar_dif(e.func, p.data(), e.x, 3, 16, 1000, zeros, info, nullptr, nullptr, nullptr);
  dlevmar_dif(e.func, q.data(), e.x, 3, 16, 1000, nullptr, defaultInfo, nullptr, nullptr, nullptr);
  EXPECT_EQ(p, q);
  EXPECT_EQ(info[kInfoEvaluations], defaultInfo[kInfoEvaluations]);
}

TEST(LevmarSolver, CovarianceOfMeyersProblemIsSymmetricWithPositiveVariances) {
  const SolverRun run = Solve(4, true, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(run.covar[i * 3 + i], 0);
    for (int j = 0; j < i; ++j) EXPECT_NEAR(run.covar[i * 3 + j], run.covar[j * 3 + i], 1e-12 * run.covar[i * 3 + i]);
  }
}

void MeyerJacobianWithFlippedColumn(double* p, double* j, int m, int n, void* adata) {
  GetLevmarExample(4).jacf(p, j, m, n, adata);
  // The matrix is stored row by row, one measurement per row: with m = 3, column 1 of measurement
  // 2 is j[7].
  for (int i = 0; i < n; ++i) j[i * m + 1] = -j[i * m + 1];
}

TEST(LevmarSolver, JacobianCheckTellsRightFromWrong) {
  const LevmarExample& e = GetLevmarExample(4);
  const SolverRun run = Solve(4, true, false);
  double err[16];
  // The check is made at the solution and gives one figure per measurement, near 1 for a matching
  // gradient and near 0 for a wrong one.
  dlevmar_chkjac(e.func, e.jacf, run.p.data(), 3, 16, nullptr, err);
  // The second-order change of Meyer's steep exponentials costs the last tenth.
  for (double v : err) EXPECT_GT(v, 0.85);
  dlevmar_chkjac(e.func, MeyerJacobianWithFlippedColumn, run.p.data(), 3, 16, nullptr, err);
  for (double v : err) EXPECT_LT(v, 0.1);
}

}  // namespace
}  // namespace zefa
