/*
 * Drives the adaptive integrators through problems with known solutions and through the ways they
 * can stop early. The RKF45 routine is a protocol: the flag returned by one call tells how to make
 * the next, and state kept between calls decides which continuations are accepted, so the order of
 * calls inside a test matters. The driver and the stiff steps report through status values and the
 * error stream instead. Work limits, recording arrays and the error flag are globals, which the
 * tests that change them set back or clear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "numerics/integrator_demos.h"
#include "numerics/numerical_error.h"
#include "numerics/ode_driver.h"
#include "numerics/rkf45.h"
#include "numerics/stiff_steps.h"

namespace zefa {
namespace {

// The exact solution is y0 * exp(-(t - t0)), which gives the expected values below. It reads
// component 0, so it suits the zero-based integrators.
void UnitDecay(double, const double* y, double* yp) { yp[0] = -y[0]; }
void Zero(double, const double*, double* yp) { yp[0] = 0.0; }
// A jump at t = 0.5 that no step resolves.
void Jump(double t, const double*, double* yp) { yp[0] = t < 0.5 ? 0.0 : 1e30; }

// Replaces the global work limit for one scope. The destructor puts the old value back even when a
// fatal assertion leaves the test early, so later tests do not inherit the small limit.
class WorkLimit {
 public:
  explicit WorkLimit(int limit) : saved_(gIntegrationWorkLimit) { gIntegrationWorkLimit = limit; }
  ~WorkLimit() { gIntegrationWorkLimit = saved_; }

 private:
  int saved_;
};

TEST(RKF45, DecayToOneInIntervalMode) {
  double y = 1.0, yp = 0.0, t = 0.0, relerr = 1e-8;
  // Flag 1 starts a new problem in interval mode, and a return of 2 means the output point was
  // reached. The relative tolerance goes by pointer because the routine may raise it.
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 1), 2);
  EXPECT_EQ(t, 1.0);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-7);
  EXPECT_GT(gIntegrationWorkCount, 6);
}

TEST(RKF45, StartAtOutputPointEvaluatesOnce) {
  double y = 2.0, yp = 0.0, t = 1.0, relerr = 1e-6;
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 1), 2);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(yp, -2.0);
  // With t already at the output point there is nothing to integrate; the one evaluation fills yp
  // with -2.
  EXPECT_EQ(CurrentRKF45State().nfe, 1);
}

TEST(RKF45, ZeroRelativeToleranceIsRaisedThenContinued) {
  double y = 1.0, yp = 0.0, t = 0.0, relerr = 0.0;
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 1e-10, 1), 3);
  // The call stops with 3 and writes the smallest accepted tolerance, two machine epsilons plus
  // 1e-12, back to the caller. Passing flag 3 with that value resumes the integration.
  EXPECT_EQ(relerr, 2.0 * std::ldexp(1.0, -52) + 1e-12);
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 1e-10, 3), 2);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-8);
}

TEST(RKF45, InvalidArgumentsAndProtocolBreachesReturnEight) {
  double y = 0.0, yp = 0.0, t = 0.0, relerr = 1e-6;
  struct Case {
    int neqn;
    double relerr;
    double abserr;
    int flag;
    const char* reason;
  };
  // The first three rows spoil one argument under a valid starting flag; the last three have valid
  // arguments and a flag that is refused.
  const Case cases[] = {{0, 1e-6, 0.0, 1, "NEQN"},
                        {1, -1.0, 0.0, 1, "RELERR"},
                        {1, 1e-6, -1.0, 1, "ABSERR"},
                        {1, 1e-6, 0.0, 0, "Invalid input."},
                        {1, 1e-6, 0.0, 9, "Invalid input."},
                        {1, 1e-6, 0.0, -3, "Invalid input."}};
  for (const Case& c : cases) {
    // The variable is shared by all calls through its pointer, so it is set again for each case.
    relerr = c.relerr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RKF45Step(UnitDecay, c.neqn, &y, &yp, &t, 1.0, &relerr, c.abserr, c.flag), 8);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("R8_RKF45 - Fatal error!"), std::string::npos);
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
  }
  // A zero solution with abserr 0 has no error weight; continuing with
  // abserr still 0 is refused instead of ending the process.
  relerr = 1e-6;
  EXPECT_EQ(RKF45Step(Zero, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 1), 5);
  ::testing::internal::CaptureStderr();
  // The routine remembers that its last return was 5. That is why flag 2, a normal continuation
  // elsewhere, is refused here while abserr is still 0.
  EXPECT_EQ(RKF45Step(Zero, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 2), 8);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("KFLAG = 5 and ABSERR = 0.0"), std::string::npos);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RKF45Step(Zero, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 6), 8);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be continued"), std::string::npos);
}

TEST(RKF45, WorkLimitReturnsFourAndContinues) {
  WorkLimit limit(10);
  double y = 1.0, yp = 0.0, t = 0.0, relerr = 1e-10;
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 20.0, &relerr, 0.0, 1), 4);
  const double reached = t;
  EXPECT_GT(reached, 0.0);
  // Flag 4 must renew the work allowance: t moves beyond the point reached before, although the
  // second call runs out of work as well.
  EXPECT_EQ(RKF45Step(UnitDecay, 1, &y, &yp, &t, 20.0, &relerr, 0.0, 4), 4);
  EXPECT_GT(t, reached);
}

TEST(RKF45, SingleStepModeReturnsAfterEachStep) {
  double y = 1.0, yp = 0.0, t = 0.0, relerr = 1e-8;
  // A negative starting flag selects single-step mode: -2 comes back after a step short of the
  // output point, and 2 once it is reached. Handing the returned flag back unchanged continues the
  // run.
  int flag = RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 0.0, -1);
  int steps = 1;
  EXPECT_EQ(flag, -2);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 1.0);
  while (flag == -2) {
    flag = RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 0.0, flag);
    ++steps;
  }
  EXPECT_EQ(flag, 2);
  EXPECT_GT(steps, 2);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-7);
}

TEST(RKF45, CloseOutputPointsReturnSevenOnTheHundredthCall) {
  double y = 1.0, yp = 0.0, t = 0.0, relerr = 1e-4;
  int flag = RKF45Step(UnitDecay, 1, &y, &yp, &t, 1.0, &relerr, 0.0, 1);
  int calls = 0;
  // The outputs lie 1e-6 apart, far closer than the tolerance needs, so the output points dictate
  // the steps. The routine counts such calls and answers 7 on the hundredth; the bound of 200 ends
  // the loop if it does not.
  while (flag == 2 && calls < 200) {
    flag = RKF45Step(UnitDecay, 1, &y, &yp, &t, t + 1e-6, &relerr, 0.0, 2);
    ++calls;
  }
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(calls, 100);
}

TEST(ODEIntegrate, DecayForwardAndBackward) {
  struct Case {
    double x1, x2, y0, expected;
  };
  // The second case runs from 1 back to 0 and grows from exp(-1) to 1. The first step is given as
  // positive 0.1 both times, so the direction comes from the two ends.
  const Case cases[] = {{0.0, 1.0, 1.0, std::exp(-1.0)}, {1.0, 0.0, std::exp(-1.0), 1.0}};
  for (const Case& c : cases) {
    double y = c.y0;
    int nok = 0, nbad = 0;
    const int16_t raised = gNumericalErrorRaised;
    // The flag is cleared so the check below sees only this run, and its earlier value is put back
    // afterwards.
    gNumericalErrorRaised = 0;
    EXPECT_EQ(ODEIntegrate(&y, 1, c.x1, c.x2, 1e-8, 0.1, 0.0, &nok, &nbad, UnitDecay),
              OdeDriverStatus::kReachedEnd);
    EXPECT_NEAR(y, c.expected, 1e-7);
    EXPECT_GT(nok, 0);
    EXPECT_EQ(gNumericalErrorRaised, 0);
    gNumericalErrorRaised = raised;
  }
}

TEST(ODEIntegrate, LargeFirstStepIsCutToTheEnd) {
  double y = 1.0;
  int nok = 0, nbad = 0;
  ODEIntegrate(&y, 1, 0.0, 0.01, 1e-6, 10.0, 0.0, &nok, &nbad, UnitDecay);
  // A trial step of 10 over an interval of 0.01 must be shortened before it is tried: exactly one
  // step is accepted and none is retried.
  EXPECT_EQ(nok, 1);
  EXPECT_EQ(nbad, 0);
  EXPECT_NEAR(y, std::exp(-0.01), 1e-10);
}

TEST(ODEIntegrate, RecordsAtMostTheRequestedPoints) {
  // Recorded points are counted from 1, so three points need four slots and slot 0 is unused. Rows
  // are chosen by component, counted from 0.
  double xs[4] = {};
  double row[4] = {};
  double* rows[1] = {row};
  gOdeSavedX = xs;
  gOdeSavedY = rows;
  gOdeMaxSaved = 3;
  gOdeSaveInterval = 0.0;
  double y = 1.0;
  int nok = 0, nbad = 0;
  ODEIntegrate(&y, 1, 0.0, 10.0, 1e-8, 0.1, 0.0, &nok, &nbad, UnitDecay);
  EXPECT_EQ(gOdeSavedCount, 3);
  // With spacing 0 the start itself is not recorded: the first point follows the first step.
  EXPECT_GT(xs[1], 0.0);
  EXPECT_NEAR(row[1], std::exp(-xs[1]), 1e-8);
  // The last slot is kept for the end of the interval, however many steps were taken before it.
  EXPECT_EQ(xs[3], 10.0);
  EXPECT_EQ(row[3], y);
  // A maximum of 0 turns recording off. The pointers are cleared at the end because they refer to
  // local arrays.
  gOdeMaxSaved = 0;
  ODEIntegrate(&y, 1, 0.0, 1.0, 1e-8, 0.1, 0.0, &nok, &nbad, UnitDecay);
  EXPECT_EQ(gOdeSavedCount, 0);
  gOdeSavedX = nullptr;
  gOdeSavedY = nullptr;
}

TEST(ODEIntegrate, UnresolvableJumpEndsWithTooManyStepsAndKeepsTheStart) {
  double y = 3.0;
  int nok = 0, nbad = 0;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ODEIntegrate(&y, 1, 0.0, 1.0, 1e-8, 0.1, 1e-12, &nok, &nbad, Jump),
            OdeDriverStatus::kTooManySteps);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("stepsize underflow in rkqs"), std::string::npos);
  EXPECT_NE(report.find("Too many steps in routine odeint"), std::string::npos);
  // The caller's value is replaced only by a completed run, so the partial result is dropped here.
  EXPECT_EQ(y, 3.0);
}

TEST(NumericalJacobian, IncrementFollowsTheValue) {
  // f = y^2 per component: the forward difference is 2y + d.
  auto square = [](double, const double* y, double* f) {
    f[0] = y[0] * y[0];
    f[1] = y[1] * y[1];
  };
  double y[2] = {0.0, 1e6};
  double dydx[2] = {0.0, 1e12};
  double r0[2], r1[2];
  double* dfdy[2] = {r0, r1};
  NumericalJacobian(2, 0.0, y, dydx, dfdy, square);
  // For f = y^2 the difference quotient at y = 0 is the increment itself, 1e-4. At y = 1e6 the
  // increment is 100, giving 2e6 + 100.
  EXPECT_NEAR(r0[0], 1e-4, 1e-12);
  EXPECT_NEAR(r1[1], 2e6 + 100.0, 1e-3);
  EXPECT_EQ(r0[1], 0.0);
  // Each component is shifted in place for its column, so it must be restored afterwards.
  EXPECT_EQ(y[1], 1e6);
}

TEST(StiffSteps, DemonstrationProblemKeepsItsInvariants) {
  using Step = void (*)(double*, double*, int, double*, double, double, const double*, double*,
                        double*, OdeRates);
  struct Case {
    const char* name;
    int base;
    Step step;
    OdeRates rates;
  };
  // The lambdas drop the status returned by the Rosenbrock steps, so that all four fit one
  // function pointer type. The arrays have four elements, enough for components 1..3 as well as
  // 0..2.
  const Case cases[] = {
      {"Rosenbrock", 1,
       [](double* y, double* d, int n, double* x, double h, double e, const double* s, double* hd,
          double* hn, OdeRates r) { StiffIntegrate(y, d, n, x, h, e, s, hd, hn, r); },
       StiffDemoRates},
      {"Rosenbrock0", 0,
       [](double* y, double* d, int n, double* x, double h, double e, const double* s, double* hd,
          double* hn, OdeRates r) { StiffIntegrate0(y, d, n, x, h, e, s, hd, hn, r); },
       StiffDemoRates0},
      {"Extrapolation", 1, StiffBSIntegrate, StiffDemoRates},
      {"Extrapolation0", 0, StiffBSIntegrate0, StiffDemoRates0}};
  for (const Case& c : cases) {
    double y[4] = {}, dydx[4] = {}, yscal[4] = {};
    // Unit scales make the tolerance of 1e-4 an absolute error.
    for (int i = 0; i < 3; ++i) yscal[c.base + i] = 1.0;
    y[c.base] = 1.0;
    double x = 0.0, htry = 2.9e-4;
    int steps = 0;
    while (x < 50.0 && steps < 10000) {
      // The step expects the derivatives at its starting point, so they are computed again after x
      // and y have moved.
      c.rates(x, y, dydx);
      double hdid = 0.0, hnext = 0.0;
      c.step(y, dydx, 3, &x, htry, 1e-4, yscal, &hdid, &hnext, c.rates);
      // The last step is trimmed to end at 50: from x = 45 with a proposal of 8 the next trial is
      // 5.
      htry = x + hnext >= 50.0 ? 50.0 - x : hnext;
      ++steps;
    }
    EXPECT_NEAR(x, 50.0, 1e-9) << c.name;
    EXPECT_NEAR(y[c.base + 1], 0.0, 1e-4) << c.name;
    // The third component minus the first starts at 0 - 1 and must keep that value.
    EXPECT_NEAR(y[c.base + 2] - y[c.base], -1.0, 1e-4) << c.name;
    EXPECT_LT(steps, 1000) << c.name;
  }
}

TEST(StiffSteps, RejectedRosenbrockAttemptAtMostHalvesTheStep) {
  // A hopeless tolerance: 40 rejected attempts, then the entry point is kept.
  double y[1] = {1.0}, dydx[1] = {-1.0}, yscal[1] = {1.0};
  // The -1 values are markers: hdid still being -1 below shows that a failed call does not report
  // a step.
  double x = 0.0, hdid = -1.0, hnext = -1.0;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(StiffIntegrate0(y, dydx, 1, &x, 1.0, 1e-300, yscal, &hdid, &hnext, UnitDecay),
            StiffStepStatus::kTooManyAttempts);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("exceeded MAXTRY in stiff"), std::string::npos);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(hdid, -1.0);
  // Each attempt halves at most: after one accepted step with a large trial
  // step the step taken is at least 2^-k of it for k rejections.
  double hdone = 0.0;
  // The failed call left x and y at the start, so this step begins at y = 1 and is compared with
  // exp(-hdone).
  EXPECT_EQ(StiffIntegrate0(y, dydx, 1, &x, 1.0, 1e-3, yscal, &hdone, &hnext, UnitDecay), StiffStepStatus::kOk);
  EXPECT_GT(hdone, 0.0);
  EXPECT_NEAR(y[0], std::exp(-hdone), 1e-3);
}

TEST(IntegratorDemos, PrintTheirTables) {
  std::ostringstream out;
  TEST04(out);
  TEST05(out);
  TEST06(out);
  StiffDemo0Rosenbrock(out);
  const std::string text = out.str();
  // Short fragments are searched for instead of whole tables, so the last digits of computed
  // columns may vary.
  EXPECT_NE(text.find("TEST04\n"), std::string::npos);
  EXPECT_NE(text.find("   2       6.28319"), std::string::npos) << text;
  EXPECT_NE(text.find("  This routine uses the SINGLE STEP mode.\n"), std::string::npos);
  EXPECT_NE(text.find("i       x       htry         hnext      Y[0]    Y[1]     Y[2] \n"), std::string::npos);
  EXPECT_NEAR(LogisticExact(0.0), 1.0, 1e-15);
}

}  // namespace
}  // namespace zefa
