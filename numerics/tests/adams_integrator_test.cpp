/*
 * Runs DEIntegrate on two systems with closed solutions, exponential decay and a harmonic
 * oscillator, and compares the results with exp, cos and sin. y, t, iflag and the two work arrays
 * together carry an integration from one call to the next, so a test that continues passes them
 * back as the last call left them. The returned iflag tells the outcome: 2 for tout reached, 4 for
 * the work limit, 6 for refused input.
 */
#include "numerics/adams_integrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/numerical_error.h"

namespace zefa {
namespace {

void Decay(double, const double* y, double* yp) { yp[0] = -y[0]; }
void Harmonic(double, const double* y, double* yp) {
  yp[0] = y[1];
  yp[1] = -y[0];
}

struct Integration {
  explicit Integration(int neqn) : work(DEWorkLength(neqn), 0.0), iwork(kDEIntWorkLength, 0) {}
  std::vector<double> work;
  std::vector<int> iwork;
};

TEST(DEIntegrate, DecayReachesTheOutputPoint) {
  for (int start : {1, -1}) {
    Integration run(1);
    double y = 1.0, t = 0.0;
    int iflag = start;
    DEIntegrate(Decay, 1, &y, &t, 1.0, 1e-6, 1e-6, &iflag, run.work.data(), run.iwork.data());
    EXPECT_EQ(iflag, 2);
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(y, std::exp(-1.0), 1e-5);
    // The internal point lies beyond tout only when stepping past is allowed.
    if (start < 0) EXPECT_LE(run.work[87], 1.0 + 1e-12);
    else EXPECT_GT(run.work[87], 1.0);
  }
}

TEST(DEIntegrate, OscillatorOverSeveralOutputPoints) {
  Integration run(2);
  double y[2] = {1.0, 0.0}, t = 0.0;
  int iflag = 1;
  // Starting from (1, 0), y[0] follows cos t and y[1], its derivative, follows -sin t. iflag is 1
  // for the first output point only; the returned 2 makes the later calls continue.
  for (int i = 1; i <= 20; ++i) {
    const double tout = 0.5 * i;
    DEIntegrate(Harmonic, 2, y, &t, tout, 1e-9, 1e-9, &iflag, run.work.data(), run.iwork.data());
    ASSERT_EQ(iflag, 2);
    EXPECT_NEAR(y[0], std::cos(tout), 1e-7);
    EXPECT_NEAR(y[1], -std::sin(tout), 1e-7);
  }
  EXPECT_GT(run.iwork[3], 4);  // a high order was reached
}

TEST(DEIntegrate, WorkLimitReturnsFourAndContinues) {
  const int saved = gIntegrationWorkLimit;
  gIntegrationWorkLimit = 1;
  Integration run(1);
  double y = 1.0, t = 0.0;
  int iflag = 1;
  DEIntegrate(Decay, 1, &y, &t, 5.0, 1e-8, 1e-8, &iflag, run.work.data(), run.iwork.data());
  // The checks up to the restore below do not return on failure, since leaving early would keep
  // the global limit at 1 for the tests that follow.
  EXPECT_EQ(iflag, 4);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 5.0);
  gIntegrationWorkLimit = saved;
  // iflag goes back in as 4 and t as the point reached, so the run resumes instead of restarting
  // at 0.
  DEIntegrate(Decay, 1, &y, &t, 5.0, 1e-8, 1e-8, &iflag, run.work.data(), run.iwork.data());
  EXPECT_EQ(iflag, 2);
  EXPECT_NEAR(y, std::exp(-5.0), 1e-7);
}

TEST(DEIntegrate, MisuseReturnsSixAndTheProcessLivesOn) {
  Integration run(1);
  double y = 1.0, t = 0.0;
  int iflag = 1;
  DEIntegrate(Decay, 1, &y, &t, 1.0, 1e-6, 1e-6, &iflag, run.work.data(), run.iwork.data());
  ASSERT_EQ(iflag, 2);
  iflag = 7;
  DEIntegrate(Decay, 1, &y, &t, 2.0, 1e-6, 1e-6, &iflag, run.work.data(), run.iwork.data());
  EXPECT_EQ(iflag, 6);
  EXPECT_EQ(t, 1.0);
  struct Case {
    int neqn;
    double t, tout, relerr, abserr;
    int iflag;
    const char* reason;
  };
  const Case cases[] = {{0, 0, 1, 1e-6, 0, 1, "NEQN < 1"},
                        {1, 1, 1, 1e-6, 0, 1, "T = TOUT"},
                        {1, 0, 1, -1e-6, 0, 1, "RELERR < 0 or ABSERR < 0"},
                        {1, 0, 1, 0, 0, 1, "max ( RELERR, ABSERR ) <= 0"},
                        {1, 0, 1, 1e-6, 0, 0, "IFLAG = 0 on input"},
                        {1, 0.5, 2, 1e-6, 0, 2, "T is not equal to TOLD"}};
  // Each row breaks one rule. The last one depends on the first call of this test having ended at
  // t = 1: with iflag 2, the start 0.5 does not match that end.
  for (const Case& c : cases) {
    double tc = c.t, yc = 1.0;
    int flag = c.iflag;
    ::testing::internal::CaptureStderr();
    DEIntegrate(Decay, c.neqn, &yc, &tc, c.tout, c.relerr, c.abserr, &flag, run.work.data(), run.iwork.data());
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(flag, 6) << c.reason;
    EXPECT_NE(report.find("DE - Fatal error!"), std::string::npos);
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    EXPECT_EQ(yc, 1.0);
  }
}

}  // namespace
}  // namespace zefa
