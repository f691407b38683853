#include "tools/nucleardata/radiation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "foundation/half_lives.h"
#include "foundation/scoped_value.h"
#include "numerics/numerical_error.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/test_paths.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"
#include "tools/nucleardata/tests/radiation_exact_solution.h"

namespace zefa {
namespace {

// Escape is pressed at the given poll (1 = the first), never otherwise.
class EscapeAtPoll : public RecordingUserChannel {
 public:
  explicit EscapeAtPoll(int poll) : poll_(poll) {}
  bool EscapePressed() override { return ++polls_ == poll_; }

 private:
  int poll_;
  int polls_ = 0;
};

class RadiationRunTest : public testing_fixtures::RadiationChartTest {
 protected:
  RadiationRunTest() {
    // 10 s -> 100 s -> stable; a lone 10 s nuclide; a stable one; one of 1 ps.
    AddNuclide(20, 30, 3, 10);
    AddNuclide(21, 29, 3, 100);
    AddNuclide(22, 28, 1);
    AddNuclide(30, 40, 3, 10);
    AddNuclide(40, 50, 1);
    AddNuclide(41, 50, 2, 1e-12);
    gRadiationIrradiation = RadiationIrradiation{};
    Use(std::make_unique<RecordingUserChannel>());
    gImplantListRows = 0;
    gPaths[kRadiationFilePath].clear();
  }
  ~RadiationRunTest() override {
    InstallUserChannel(std::move(kept_));
    gRadiationIrradiation = RadiationIrradiation{};
    gPaths[kRadiationFilePath].clear();
    gImplantListRows = 0;
  }
  void Use(std::unique_ptr<RecordingUserChannel> channel) {
    user_ = channel.get();
    auto previous = InstallUserChannel(std::move(channel));
    if (!kept_) kept_ = std::move(previous);
  }
  static RadiationImplant Nucleus(int Z, int N) { return {0, Z, N, {}}; }
  void UseList(const std::string& text) {
    gPaths[kRadiationFilePath] = folder_.Write("list.radlist", text);
    gImplantListRows = ReadImplantList(gPaths[kRadiationFilePath]);
  }

  RecordingUserChannel* user_ = nullptr;
  std::unique_ptr<UserChannel> kept_;
  testing::TempFolder folder_;
};

double AmountAt(const RadiationResidueRun& run, int Z, int N, int point) {
  for (std::size_t r = 0; r < run.curves.size(); ++r)
    if (run.residues[r] == NuclideCode(Z, N)) return run.curves[r].GetValue(point);
  return -1;
}

TEST_F(RadiationRunTest, BatemanAmountsAndActivityByEveryIntegrator) {
  struct Case {
    int Z, N;       // implanted
    int z, n;       // observed
    double atIT, atFT, activityIT, activityFT;
    bool adamsHandsOver;  // its global error grows beyond 1e-3 over the ten half-lives of the decay
  };
  const std::vector<Case> cases = {
      {30, 40, 30, 40, 9.6613e9, 9.4349e6, 6.6967e8, -1, true},
      {20, 30, 21, 29, 3.3792e8, 5.5259e9, -1, 3.8956e7, true},
      {40, 50, 40, 50, 1e10, 1e10, 0, 0, false},
  };
  for (int model = 0; model < 5; ++model) {
    const double tolerance = 1e-3;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "model " << model << " nucleus " << c.Z << "," << c.N);
      gOptions->RadiationModel = model;
      RadiationResidueRun run;
      // A run that succeeds writes nothing to the terminal.
      ::testing::internal::CaptureStderr();
      ASSERT_EQ(run.Calculate(Nucleus(c.Z, c.N)), 1);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      // The Adams method hands over to the stiff one where it misses its tolerance.
      EXPECT_EQ(run.stiffFromPoint > run.nimplant, model == 0 && c.adamsHandsOver);
      EXPECT_TRUE(run.ResultsValid());
      const int it = run.nimplant, ft = run.nimplant + run.nfinal;
      EXPECT_NEAR(AmountAt(run, c.z, c.n, it), c.atIT, tolerance * c.atIT);
      EXPECT_NEAR(AmountAt(run, c.z, c.n, ft), c.atFT, tolerance * c.atFT);
      EXPECT_NEAR(run.activity->GetXAt(ft), 101, 1e-9);
      if (c.activityIT >= 0) {
        EXPECT_NEAR(run.activity->GetValue(it), c.activityIT, tolerance * c.activityIT + 1e-9);
      }
      if (c.activityFT >= 0) {
        EXPECT_NEAR(run.activity->GetValue(ft), c.activityFT, tolerance * c.activityFT + 1e-9);
      }
    }
  }
}

// One nuclide of a test chain and its decays: (daughter index, branch).
struct ChainNuclide {
  int Z, N, state;
  double halfLife;  // s; 0 stable
  std::vector<std::pair<int, double>> decays;
};

// The exact amounts of dy/dt = A y + R (A lower triangular with distinct
// diagonal, parents before daughters) after a time t from y, in the
// eigenvectors of A: each mode grows as exp(a t) from its start and its feed.
// rounding, when given, receives the rounding error each amount may carry:
// 1e-14 of the sum of the magnitudes of its terms (nearly all of the amount of
// a deep member of a long-lived chain cancels).
std::vector<double> ExactChainAmounts(const std::vector<ChainNuclide>& chain, const std::vector<double>& y0,
                                      const std::vector<double>& rates, double t,
                                      std::vector<double>* rounding = nullptr) {
  const std::size_t n = chain.size();
  std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    const double lambda = chain[i].halfLife > 0 ? std::log(2.0) / chain[i].halfLife : 0;
    A[i][i] -= lambda;
    for (const auto& [daughter, branch] : chain[i].decays) A[daughter][i] += branch * lambda;
  }
  std::vector<std::vector<double>> V(n, std::vector<double>(n, 0.0));  // V[i][k]: component i of vector k
  for (std::size_t k = 0; k < n; ++k) {
    V[k][k] = 1;
    for (std::size_t i = k + 1; i < n; ++i) {
      double sum = 0;
      for (std::size_t j = k; j < i; ++j) sum += A[i][j] * V[j][k];
      V[i][k] = sum / (A[k][k] - A[i][i]);
    }
  }
  const auto solve = [&](const std::vector<double>& b) {  // V is unit lower triangular
    std::vector<double> c(n);
    for (std::size_t i = 0; i < n; ++i) {
      c[i] = b[i];
      for (std::size_t j = 0; j < i; ++j) c[i] -= V[i][j] * c[j];
    }
    return c;
  };
  std::vector<double> c = solve(y0);
  const std::vector<double> r = solve(rates);
  for (std::size_t k = 0; k < n; ++k) {
    const double a = A[k][k];
    c[k] = c[k] * std::exp(a * t) + r[k] * (a == 0 ? t : std::expm1(a * t) / a);
  }
  std::vector<double> y(n, 0.0), magnitude(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k <= i; ++k) {
      y[i] += V[i][k] * c[k];
      magnitude[i] += std::fabs(V[i][k] * c[k]);
    }
  if (rounding) {
    rounding->resize(n);
    for (std::size_t i = 0; i < n; ++i) (*rounding)[i] = 1e-14 * magnitude[i];
  }
  return y;
}

TEST_F(RadiationRunTest, ChainsThroughShortLivedNucleiMeetBatemanAndKeepEveryAtom) {
  // 214Pb: 214Po (164 us) makes the chain stiff. 212Pb: 212Po (0.3 us) lies
  // below T12min and passes 64 % of the 212Bi decays on to 208Pb at once; its
  // decays count in the activity.
  const std::vector<ChainNuclide> lead214 = {
      {82, 132, 3, 1623.6, {{1, 1}}},
      {83, 131, 7, 1194, {{2, 0.00021}, {3, 0.99979}}},  // alpha first
      {81, 129, 3, 78, {{4, 1}}},
      {84, 130, 5, 164.3e-6, {{4, 1}}},
      {82, 128, 3, 7.006e8, {{5, 1}}},
      {83, 127, 3, 433037, {{6, 1}}},
      {84, 126, 5, 1.19557e7, {{7, 1}}},
      {82, 124, 1, 0, {}},
  };
  const std::vector<ChainNuclide> lead212 = {
      {82, 130, 3, 38304, {{1, 1}}},
      {83, 129, 7, 3633, {{2, 0.3594}, {3, 0.6406}}},
      {81, 127, 3, 183.18, {{4, 1}}},
      {84, 128, 5, 0.299e-6, {{4, 1}}},
      {82, 126, 1, 0, {}},
  };
  for (const auto* chain : {&lead214, &lead212})
    for (const ChainNuclide& c : *chain) {
      AddNuclide(c.Z, c.N, c.state, c.halfLife);
      if (c.decays.size() == 2) SetBranching(c.Z, c.N, c.decays[0].second);
    }
  gRadiationIrradiation.rate = 1e10;
  gRadiationIrradiation.time = 3600;
  gRadiationIrradiation.decayTime = 36000;
  const double implanted = 1e10 * 3600;
  // The default (stiff) method, the other stiff one, and the Adams method,
  // which cannot reach the points of the stiff chain and hands over.
  const int defaultModel = gOptions->RadiationModel;
  const struct {
    const std::vector<ChainNuclide>* chain;
    int model;
    bool handsOver;
    double tolerance;
  } runs[] = {{&lead214, defaultModel, false, 1e-3}, {&lead212, defaultModel, false, 1e-3},
              {&lead214, 4, false, 1e-3},            {&lead212, 4, false, 1e-3},
              {&lead214, 0, true, 1e-3}};
  for (const auto& r : runs) {
    const std::vector<ChainNuclide>& chain = *r.chain;
    SCOPED_TRACE(::testing::Message() << "model " << r.model << " chain of " << chain.front().Z + chain.front().N);
    std::vector<double> rates(chain.size(), 0.0);
    rates[0] = 1e10;
    const std::vector<double> atIT = ExactChainAmounts(chain, std::vector<double>(chain.size(), 0.0), rates, 3600);
    const std::vector<double> atFT = ExactChainAmounts(chain, atIT, std::vector<double>(chain.size(), 0.0), 36000);
    gOptions->RadiationModel = r.model;
    RadiationResidueRun run;
    // A lower step limit lets the Adams method give up sooner.
    const ScopedValue<int32_t> limit(gIntegrationWorkLimit, r.handsOver ? 2000 : gIntegrationWorkLimit);
    ASSERT_EQ(run.Calculate(Nucleus(chain.front().Z, chain.front().N)), 1);
    EXPECT_EQ(run.stiffFromPoint >= 0, r.handsOver);
    const int it = run.nimplant, ft = run.nimplant + run.nfinal;
    double totalIT = 0, totalFT = 0, activityIT = 0, activityFT = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const ChainNuclide& c = chain[i];
      SCOPED_TRACE(c.Z + c.N);
      totalIT += AmountAt(run, c.Z, c.N, it);
      totalFT += AmountAt(run, c.Z, c.N, ft);
      if (c.halfLife > 0) {
        activityIT += std::log(2.0) / c.halfLife * atIT[i];
        activityFT += std::log(2.0) / c.halfLife * atFT[i];
      }
      if (atIT[i] > 1e-6 * implanted) {
        EXPECT_NEAR(AmountAt(run, c.Z, c.N, it) / atIT[i], 1, r.tolerance);
      }
      if (atFT[i] > 1e-6 * implanted) {
        EXPECT_NEAR(AmountAt(run, c.Z, c.N, ft) / atFT[i], 1, r.tolerance);
      }
    }
    EXPECT_NEAR(totalIT / implanted, 1, 1e-9);
    EXPECT_NEAR(totalFT / implanted, 1, 1e-9);
    EXPECT_NEAR(run.activity->GetValue(it) / activityIT, 1, r.tolerance);
    EXPECT_NEAR(run.activity->GetValue(ft) / activityFT, 1, r.tolerance);
  }
}

// 224Ac, 1 d + 30 d at 1e10 /s with the default settings: 216Rn (29 us),
// fed through the 0.35 % beta- branch of 220Fr and 220Ra (18 ms), sits in
// equilibrium far below the threshold, which sets it and its feeder to 0 at
// every point; its error estimate is then about its whole amount whatever the
// step. The run ends with every integrator, every member above a millionth of
// the atoms within 1e-3 of Bateman's.
TEST_F(RadiationRunTest, AMemberInEquilibriumBelowTheThresholdDoesNotStopTheRun) {
  constexpr double kDay = 86400;
  const std::vector<ChainNuclide> actinium224 = {
      {89, 135, 6, 2.78 * 3600, {{1, 0.091}, {2, 0.909}}},  // alpha first
      {87, 133, 7, 27.4, {{3, 0.9965}, {4, 0.0035}}},
      {88, 136, 1, 0, {}},
      {85, 131, 1, 0, {}},
      {88, 132, 5, 17.9e-3, {{5, 1}}},
      {86, 130, 5, 29e-6, {{6, 1}}},
      {84, 128, 1, 0, {}},
  };
  for (const ChainNuclide& c : actinium224) {
    AddNuclide(c.Z, c.N, c.state, c.halfLife);
    if (c.decays.size() == 2) SetBranching(c.Z, c.N, c.decays[0].second);
  }
  gRadiationIrradiation.rate = 1e10;
  gRadiationIrradiation.time = kDay;
  gRadiationIrradiation.decayTime = 30 * kDay;
  const std::size_t n = actinium224.size();
  std::vector<double> rates(n, 0.0);
  rates[0] = 1e10;
  const std::vector<double> atIT = ExactChainAmounts(actinium224, std::vector<double>(n, 0.0), rates, kDay);
  const std::vector<double> atFT = ExactChainAmounts(actinium224, atIT, std::vector<double>(n, 0.0), 30 * kDay);
  const double implanted = 1e10 * kDay;
  // Every integrator at the default tolerances, the stiff ones also at a
  // hundredth of the absolute tolerance, where the equilibrium amount of
  // 216Rn meets the absolute tolerance on the way down.
  struct Run {
    int model;
    double absErr;
  };
  std::vector<Run> runs;
  for (int model = 0; model < kRadiationModelCount; ++model) runs.push_back({model, gOptions->RadiationAbsErr});
  for (const int model : {3, 4}) runs.push_back({model, 1e-2 * gOptions->RadiationAbsErr});
  for (const Run& r : runs) {
    SCOPED_TRACE(::testing::Message() << "model " << r.model << " absErr " << r.absErr);
    const ScopedValue<int> model(gOptions->RadiationModel, r.model);
    const ScopedValue<double> absErr(gOptions->RadiationAbsErr, r.absErr);
    // A lower step limit lets the explicit methods hand over to the stiff one sooner.
    const ScopedValue<int32_t> limit(gIntegrationWorkLimit, r.model < 3 ? 2000 : gIntegrationWorkLimit);
    RadiationResidueRun run;
    ASSERT_EQ(run.Calculate(Nucleus(89, 135)), 1);
    const int it = run.nimplant, ft = run.nimplant + run.nfinal;
    for (std::size_t i = 0; i < n; ++i) {
      const ChainNuclide& c = actinium224[i];
      SCOPED_TRACE(c.Z + c.N);
      if (atIT[i] > 1e-6 * implanted) {
        EXPECT_NEAR(AmountAt(run, c.Z, c.N, it) / atIT[i], 1, 1e-3);
      }
      if (atFT[i] > 1e-6 * implanted) {
        EXPECT_NEAR(AmountAt(run, c.Z, c.N, ft) / atFT[i], 1, 1e-3);
      }
    }
  }
}

// Chains from long-lived parents, NUBASE2020 half-lives and branchings typed
// in for the exact solution: the run, with the installed branching table,
// follows every member whatever the integrator, also the 0.020 % beta- branch
// of 218Po to 218At, the 0.021 % alpha branch of 214Bi to 210Tl and the
// 0.276 % beta- branch of 211Bi to 211Po (NUBASE gives its alpha as "~100").
// Over ten years of decay the explicit methods meet the stiff members
// (214Po, 164 us) and hand over to the stiff one, which starts from no
// amount below 0.
class LongLivedChainTest : public RadiationRunTest, public ::testing::WithParamInterface<int> {
 protected:
  LongLivedChainTest() {
    gHalfLifeTables[kBranchingRatioTable]->Read(testing::ProgramDir() + "/bin/branching_ratio.zbase");
  }
};

TEST_P(LongLivedChainTest, EveryMemberMeetsBatemanAndEveryAtomIsKept) {
  constexpr double kYear = 31556926, kDay = 86400, kMinute = 60;
  // 234Pa at its ground state's 6.70 h, as the chart holds it.
  const std::vector<ChainNuclide> uranium238 = {
      {92, 146, 5, 4.463e9 * kYear, {{1, 1}}},
      {90, 144, 3, 24.107 * kDay, {{2, 1}}},
      {91, 143, 3, 6.70 * 3600, {{3, 1}}},
      {92, 142, 5, 245.5e3 * kYear, {{4, 1}}},
      {90, 140, 5, 75.4e3 * kYear, {{5, 1}}},
      {88, 138, 5, 1600 * kYear, {{6, 1}}},
      {86, 136, 5, 3.8215 * kDay, {{7, 1}}},
      {84, 134, 7, 3.097 * kMinute, {{9, 0.99980}, {8, 0.00020}}},  // alpha first
      {85, 133, 5, 1.28, {{10, 1}}},
      {82, 132, 3, 27.06 * kMinute, {{10, 1}}},
      {83, 131, 7, 19.9 * kMinute, {{12, 0.00021}, {11, 0.99979}}},
      {84, 130, 5, 163.47e-6, {{13, 1}}},
      {81, 129, 3, 1.30 * kMinute, {{13, 1}}},
      {82, 128, 3, 22.20 * kYear, {{14, 1}}},
      {83, 127, 3, 5.012 * kDay, {{15, 1}}},
      {84, 126, 5, 138.376 * kDay, {{16, 1}}},
      {82, 124, 1, 0, {}},
  };
  // 212Po (294.4 ns) lies below T12min: it passes on what it is fed at once.
  const std::vector<ChainNuclide> thorium228 = {
      {90, 138, 5, 1.9125 * kYear, {{1, 1}}},
      {88, 136, 5, 3.6316 * kDay, {{2, 1}}},
      {86, 134, 5, 55.6, {{3, 1}}},
      {84, 132, 5, 0.1440, {{4, 1}}},
      {82, 130, 3, 10.627 * 3600, {{5, 1}}},
      {83, 129, 7, 60.55 * kMinute, {{7, 0.3594}, {6, 0.6406}}},
      {84, 128, 5, 294.4e-9, {{8, 1}}},
      {81, 127, 3, 3.053 * kMinute, {{8, 1}}},
      {82, 126, 1, 0, {}},
  };
  const std::vector<ChainNuclide> lead211 = {
      {82, 129, 3, 36.1628 * kMinute, {{1, 1}}},
      {83, 128, 7, 2.14 * kMinute, {{3, 0.99724}, {2, 0.00276}}},
      {84, 127, 5, 0.516, {{4, 1}}},
      {81, 126, 3, 4.77 * kMinute, {{4, 1}}},
      {82, 125, 1, 0, {}},
  };
  for (const auto* chain : {&uranium238, &thorium228, &lead211})
    for (const ChainNuclide& c : *chain) AddNuclide(c.Z, c.N, c.state, c.halfLife);
  const double rate = 1e10, implanted = rate * kDay;
  gRadiationIrradiation.rate = rate;
  gRadiationIrradiation.time = kDay;
  gOptions->RadiationModel = GetParam();
  // No threshold drops small amounts (and their atoms): every amount is the integrator's.
  gOptions->RadiationYThreshold = 0;
  // A lower step limit lets the explicit methods hand over to the stiff one sooner.
  const ScopedValue<int32_t> limit(gIntegrationWorkLimit, GetParam() < 3 ? 2000 : gIntegrationWorkLimit);
  const struct {
    const std::vector<ChainNuclide>* chain;
    std::size_t implantedMember;
    double decayTime;
  } runs[] = {{&uranium238, 0, 10 * kYear},
              {&uranium238, 3, 10 * kYear},
              {&uranium238, 5, 30 * kDay},
              {&thorium228, 0, 10 * kDay},
              {&lead211, 0, 3600}};
  for (const auto& r : runs) {
    const std::vector<ChainNuclide>& chain = *r.chain;
    const ChainNuclide& parent = chain[r.implantedMember];
    SCOPED_TRACE(::testing::Message() << "chain of " << parent.Z + parent.N);
    const std::size_t n = chain.size();
    std::vector<double> rates(n, 0.0);
    rates[r.implantedMember] = rate;
    const std::vector<double> atIT = ExactChainAmounts(chain, std::vector<double>(n, 0.0), rates, kDay);
    const std::vector<double> atFT = ExactChainAmounts(chain, atIT, std::vector<double>(n, 0.0), r.decayTime);
    gRadiationIrradiation.decayTime = r.decayTime;
    RadiationResidueRun run;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(run.Calculate(Nucleus(parent.Z, parent.N)), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(run.residuesCut);
    const int it = run.nimplant, ft = run.nimplant + run.nfinal;
    // Every member at every point of both grids, within the absolute tolerance where far below it.
    const double absolute = gOptions->RadiationAbsErr;
    for (int point = 1; point <= ft; ++point) {
      const double time = run.activity->GetXAt(point);
      std::vector<double> rounding;
      const std::vector<double> exact =
          point <= it ? ExactChainAmounts(chain, std::vector<double>(n, 0.0), rates, time, &rounding)
                      : ExactChainAmounts(chain, atIT, std::vector<double>(n, 0.0), time - kDay, &rounding);
      for (std::size_t i = r.implantedMember; i < n; ++i) {
        const ChainNuclide& c = chain[i];
        const double amount = AmountAt(run, c.Z, c.N, point);
        ASSERT_GE(amount, 0) << c.Z + c.N << " not followed";
        if (c.halfLife > 0 && c.halfLife < gOptions->RadiationT12min) {
          // Its decays count in the activity at the rate it is fed.
          EXPECT_EQ(amount, 0) << c.Z + c.N;
        } else {
          EXPECT_NEAR(amount, exact[i], 1e-3 * exact[i] + rounding[i] + absolute) << c.Z + c.N << " at point " << point;
        }
      }
    }
    double totalIT = 0, totalFT = 0, activityIT = 0, activityFT = 0;
    for (std::size_t i = r.implantedMember; i < n; ++i) {
      const ChainNuclide& c = chain[i];
      const double lambda = c.halfLife > 0 ? std::log(2.0) / c.halfLife : 0;
      activityIT += lambda * atIT[i];
      activityFT += lambda * atFT[i];
      totalIT += AmountAt(run, c.Z, c.N, it);
      totalFT += AmountAt(run, c.Z, c.N, ft);
    }
    EXPECT_NEAR(totalIT / implanted, 1, 1e-5);
    EXPECT_NEAR(totalFT / implanted, 1, 1e-5);
    EXPECT_NEAR(run.activity->GetValue(it) / activityIT, 1, 1e-3);
    EXPECT_NEAR(run.activity->GetValue(ft) / activityFT, 1, 1e-3);
  }
}

std::string ModelName(const ::testing::TestParamInfo<int>& info) { return "Model" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Integrators, LongLivedChainTest, ::testing::Values(0, 1, 2, 3, 4), ModelName);

// Short-lived implants in chains that end in a stable lead isotope with no
// link out of the run: at every point the atoms present are those implanted
// so far, whatever the integrator and however coarse the decay grid (the
// first step after the irradiation is a thousandth of a long decay interval,
// over which 215Po and 214Po decay thousands of times over).
TEST_F(RadiationRunTest, ShortLivedImplantsKeepEveryAtomOnCoarseDecayGrids) {
  constexpr double kYear = 31556926, kDay = 86400;
  const std::vector<ChainNuclide> chains = {
      {84, 131, 5, 1.781e-3, {}},  // 215Po -> 211Pb
      {82, 129, 3, 36.1628 * 60, {}},
      {83, 128, 7, 2.14 * 60, {}},  // 211Bi: alpha to 207Tl, beta- to 211Po
      {81, 126, 3, 4.77 * 60, {}},
      {84, 127, 5, 0.516, {}},
      {82, 125, 1, 0, {}},
      {84, 130, 5, 163.47e-6, {}},  // 214Po -> 210Pb
      {82, 128, 3, 22.20 * kYear, {}},
      {83, 127, 3, 5.012 * kDay, {}},
      {84, 126, 5, 138.376 * kDay, {}},
      {82, 124, 1, 0, {}},
  };
  for (const ChainNuclide& c : chains) AddNuclide(c.Z, c.N, c.state, c.halfLife);
  SetBranching(83, 128, 0.99724);
  const struct {
    int Z, N;
    double irradiation, decay;
    int nfinal;
  } cases[] = {
      {84, 131, 0.01, kDay, 1},  {84, 130, 1e-4, 1e11, 2}, {84, 130, 1e-4, 1e6, 1},
      {84, 130, 1, kYear, 2},    {84, 130, 1, kYear, 100},
  };
  for (const auto& c : cases) {
    for (int model = 0; model < kRadiationModelCount; ++model) {
      SCOPED_TRACE(::testing::Message() << "A " << c.Z + c.N << ", IT " << c.irradiation << " s, DT " << c.decay
                                        << " s, Nfinal " << c.nfinal << ", integrator " << model);
      gRadiationIrradiation.rate = 1e10;
      gRadiationIrradiation.time = c.irradiation;
      gRadiationIrradiation.decayTime = c.decay;
      const ScopedValue<int> nfinal(gOptions->RadiationNfinal, c.nfinal);
      const ScopedValue<int> chosen(gOptions->RadiationModel, model);
      // A lower step limit lets the explicit methods hand over to the stiff one sooner.
      const ScopedValue<int32_t> limit(gIntegrationWorkLimit, model < 3 ? 2000 : gIntegrationWorkLimit);
      RadiationResidueRun run;
      ASSERT_EQ(run.Calculate(Nucleus(c.Z, c.N)), 1);
      const double implanted = 1e10 * c.irradiation;
      for (int point = 1; point <= run.nimplant + run.nfinal; ++point) {
        double present = 0;
        for (const distribution2& curve : run.curves) present += curve.GetValue(point);
        const double expected = 1e10 * std::min(run.activity->GetXAt(point), c.irradiation);
        if (std::fabs(present - expected) <= 1e-9 * implanted) continue;
        ADD_FAILURE() << "point " << point << ": " << present << " atoms, " << expected << " implanted";
        break;
      }
    }
  }
}

// A mix of a few hundred nuclides implanted from the chart (every nuclide at
// its own rate), 1 d of implantation and 30 d of decay, against the matrix
// exponential of the same system computed here: the default (Rosenbrock)
// integrator on the structured Jacobian of the run. Isobars decay by beta+ or beta- towards
// Z = round(A / 2.35), every fifth nuclide also by alpha; half-lives from
// 1 ms to 30 y, shorter away from stability.
TEST_F(RadiationRunTest, AChartOfFragmentsMeetsTheMatrixExponential) {
  struct Member {
    int Z, N, state;
    double halfLife, alphaShare;
  };
  std::vector<Member> members;
  unsigned seed = 12345;
  const auto uniform = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xffff) / 65536.0;
  };
  for (int Z = 50; Z <= 61; ++Z)
    for (int N = 70; N <= 87; ++N) {
      const int stableZ = static_cast<int>(std::lround((Z + N) / 2.35));
      const int away = std::abs(Z - stableZ);
      const bool alpha = (Z * 7 + N * 3) % 5 == 0;
      Member m{Z, N, kStateStable, 0, 0};
      if (away > 0 || alpha) {
        m.halfLife = std::clamp(std::pow(10.0, 8.5 - 1.6 * away + 2 * uniform() - 1), 1e-3, 1e9);
        const bool minus = Z < stableZ;
        m.state = alpha ? (away == 0 ? 5 : minus ? 7 : 6) : minus ? 3 : 2;
        m.alphaShare = alpha && away > 0 ? std::round(1 + 62 * uniform()) / 64 : alpha;
      }
      members.push_back(m);
      AddNuclide(Z, N, m.state, m.halfLife);
      if (m.state == 6 || m.state == 7) SetBranching(Z, N, m.alphaShare);
    }
  // The system y' = A y + R with the source (a constant 1) as variable 0.
  const std::size_t n = members.size() + 1;
  const auto indexOf = [&](int Z, int N) -> int {
    if (Z < 50 || Z > 61 || N < 70 || N > 87) return -1;
    return 1 + (Z - 50) * 18 + (N - 70);
  };
  std::vector<std::vector<double>> decay(n, std::vector<double>(n, 0.0));
  std::vector<std::vector<int>> parents(n);
  for (std::size_t i = 1; i < n; ++i) {
    const Member& m = members[i - 1];
    if (m.halfLife == 0) continue;
    const double lambda = std::log(2.0) / m.halfLife;
    decay[i][i] = -lambda;
    const int beta = m.state == 3 || m.state == 7 ? indexOf(m.Z + 1, m.N - 1) : indexOf(m.Z - 1, m.N + 1);
    const int alpha = indexOf(m.Z - 2, m.N - 2);
    const std::pair<int, double> daughters[] = {{m.state == 5 ? -1 : beta, lambda * (1 - m.alphaShare)},
                                                {alpha, lambda * m.alphaShare}};
    for (const auto& [d, feed] : daughters)
      if (d >= 0 && feed > 0) {
        decay[d][i] += feed;
        parents[d].push_back(static_cast<int>(i));
      }
  }
  RadiationImplant fromChart{2, 0, 0, {}};
  gRadiationAll = std::make_unique<Radiation>();
  fromChart.detectorRates.assign(gRadiationAll->Count(), 0.0);
  std::vector<std::vector<double>> implanting = decay;
  for (std::size_t i = 1; i < n; ++i) {
    implanting[i][0] = std::pow(10.0, 2 + 4 * uniform());
    fromChart.detectorRates[gRadiationAll->IndexOf(members[i - 1].Z, members[i - 1].N)] = implanting[i][0];
    parents[i].push_back(0);
  }
  // Who feeds whom, directly or not: decays lead to lower A, then along the isobar towards stability.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin() + 1, order.end(), [&](std::size_t a, std::size_t b) {
    const Member &x = members[a - 1], &y = members[b - 1];
    const auto key = [](const Member& m) {
      return std::pair{-(m.Z + m.N), -std::abs(m.Z - static_cast<int>(std::lround((m.Z + m.N) / 2.35)))};
    };
    return key(x) < key(y);
  });
  std::vector<std::vector<char>> fed(n, std::vector<char>(n, 0));
  for (const std::size_t i : order) {
    fed[i][i] = 1;
    for (const int p : parents[i])
      for (std::size_t j = 0; j < n; ++j) fed[i][j] |= fed[p][j];
  }
  std::vector<std::vector<int>> reach(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (fed[i][j]) reach[i].push_back(static_cast<int>(j));
  constexpr double kDay = 86400;
  const auto scaled = [](std::vector<std::vector<double>> m, double t) {
    for (auto& row : m)
      for (double& x : row) x *= t;
    return m;
  };
  const std::vector<std::vector<double>> afterImplantation = testing_fixtures::MetzlerExponential(scaled(implanting, kDay), reach);
  const std::vector<std::vector<double>> afterDecay = testing_fixtures::MetzlerExponential(scaled(decay, 30 * kDay), reach);
  std::vector<double> atIT(n), atFT(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) atIT[i] = afterImplantation[i][0];
  for (std::size_t i = 1; i < n; ++i)
    for (const int j : reach[i]) atFT[i] += afterDecay[i][j] * atIT[j];

  gRadiationIrradiation.time = kDay;
  gRadiationIrradiation.decayTime = 30 * kDay;
  gOptions->RadiationYThreshold = 0;
  gOptions->RadiationNimplant = gOptions->RadiationNfinal = 20;
  RadiationResidueRun run;
  ASSERT_EQ(run.Calculate(fromChart), 1);
  const int it = run.nimplant, ft = run.nimplant + run.nfinal;
  for (std::size_t i = 1; i < n; ++i) {
    const Member& m = members[i - 1];
    SCOPED_TRACE(::testing::Message() << m.Z << "," << m.N);
    EXPECT_NEAR(AmountAt(run, m.Z, m.N, it), atIT[i], 1e-3 * atIT[i] + gOptions->RadiationAbsErr);
    EXPECT_NEAR(AmountAt(run, m.Z, m.N, ft), atFT[i], 1e-3 * atFT[i] + gOptions->RadiationAbsErr);
  }
}

// 137Ce (9 h) implanted alone at 1e10 /s for 1 d and followed for 30 d,
// down to its last atom: every point above 1 atom within 1e-3 of Bateman,
// with every integrator. The Adams check once stepped past the end of the
// irradiation without the implantation (3e-4 off there); the method handed
// over to the stiff one from amounts that carried it and ended 1.04e-3 off.
TEST_F(RadiationRunTest, AnImplantDecayingToItsLastAtomMeetsBatemanAtEveryPointByEveryIntegrator) {
  constexpr double kDay = 86400, kHalfLife = 32400, kRate = 1e10;
  AddNuclide(58, 79, 2, kHalfLife);
  AddNuclide(57, 80, 2, 1.8934e12);
  AddNuclide(56, 81, 1);
  gRadiationIrradiation.rate = kRate;
  gRadiationIrradiation.time = kDay;
  gRadiationIrradiation.decayTime = 30 * kDay;
  const double lambda = std::log(2.0) / kHalfLife;
  for (int model = 0; model < kRadiationModelCount; ++model) {
    SCOPED_TRACE(::testing::Message() << "model " << model);
    gOptions->RadiationModel = model;
    RadiationResidueRun run;
    ASSERT_EQ(run.Calculate(Nucleus(58, 79)), 1);
    for (int point = 1; point <= run.nimplant + run.nfinal; ++point) {
      const double t = run.activity->GetXAt(point);
      const double exact =
          kRate / lambda * -std::expm1(-lambda * std::min(t, kDay)) * std::exp(-lambda * std::max(t - kDay, 0.0));
      if (exact > 1) {
        EXPECT_NEAR(AmountAt(run, 58, 79, point), exact, 1e-3 * exact) << "point " << point;
      }
    }
  }
}

// 212Po (0.3 us) implanted alone decays as fast as it comes in, whether or
// not Conservation keeps its atoms for 208Pb.
TEST_F(RadiationRunTest, AShortLivedImplantDecaysAtTheImplantationRate) {
  AddNuclide(84, 128, 5, 0.299e-6);
  AddNuclide(82, 126, 1);
  gRadiationIrradiation.rate = 1e10;
  for (const int conservation : {1, 0}) {
    SCOPED_TRACE(conservation);
    gOptions->RadiationConservation = conservation;
    RadiationResidueRun run;
    ASSERT_EQ(run.Calculate(Nucleus(84, 128)), 1);
    for (const int point : {run.nimplant / 2, run.nimplant}) {
      EXPECT_NEAR(run.activity->GetValue(point), 1e10, 1e7);
    }
    EXPECT_EQ(run.activity->GetValue(run.nimplant + 1), 0);
  }
}

// The pre-stage keeps members down to 0.7 ns: a daughter of 1 ns takes the
// explicit adaptive Runge-Kutta driver (integrator 2) beyond the pre-stage's
// 200 steps in its 10 us. It hands over to the stiff method there, which
// finds the members, as the other integrators do.
TEST_F(RadiationRunTest, ThePreStageHandsOverWhereItsStepLimitStopsTheExplicitDriver) {
  AddNuclide(60, 80, 2, 1);
  AddNuclide(59, 81, 2, 1e-9);
  AddNuclide(58, 82, 1);
  gRadiationIrradiation.decayTime = 10;
  for (int model = 0; model < kRadiationModelCount; ++model) {
    SCOPED_TRACE(model);
    gOptions->RadiationModel = model;
    RadiationResidueRun run;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(run.Calculate(Nucleus(60, 80)), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.residues, (std::vector<int>{NuclideCode(58, 82), NuclideCode(59, 81), NuclideCode(60, 80), 0}));
    // The 1 ns member, below the shortest half-life, passes its atoms on at once.
    const double atFT = 1e10 * (1 - std::exp(-std::log(2.0))) * std::exp(-10 * std::log(2.0)) / std::log(2.0);
    EXPECT_NEAR(AmountAt(run, 60, 80, run.nimplant + run.nfinal) / atFT, 1, 1e-3);
    EXPECT_NEAR(AmountAt(run, 58, 82, run.nimplant + run.nfinal) / (1e10 - atFT), 1, 1e-3);
  }
}

TEST_F(RadiationRunTest, TimeGrids) {
  EXPECT_EQ(PreStageTimes(1, 100).size(), 26u);
  EXPECT_EQ(PreStageTimes(1, 3).size(), 6u);
  const std::vector<double> pre = PreStageTimes(1, 100);
  EXPECT_NEAR(pre[2] / pre[1], 1.333521, 1e-6);
  EXPECT_DOUBLE_EQ(pre[25], 1e-5);
  EXPECT_DOUBLE_EQ(PreStageTimes(1e-6, 100)[25], 1e-6);
  const std::vector<double> irradiation = IrradiationTimes(1, 100);
  EXPECT_NEAR(irradiation[3] / irradiation[2], 1.204504, 1e-6);
  EXPECT_EQ(irradiation[0], 0);
  EXPECT_EQ(irradiation[100], 1);
  EXPECT_EQ(DecayTimes(1, 101, 100)[100], 101);

  gRadiationIrradiation.time = 0;
  RadiationResidueRun run;
  ASSERT_EQ(run.Calculate(Nucleus(40, 50)), 1);
  EXPECT_EQ(gRadiationIrradiation.time, 1e-7);
  EXPECT_EQ(gRadiationRun->irradiationEnd, 1e-7);
  EXPECT_NEAR(AmountAt(run, 40, 50, run.nimplant), 1e3, 1);
}

TEST_F(RadiationRunTest, FailuresShowTheirMessageAndLeaveResultsInvalid) {
  struct Case {
    RadiationImplant implant;
    std::string list;  // written as the implant list when not empty
    int result;
    std::string text, caption;
  };
  const std::vector<Case> cases = {
      {Nucleus(0, 10), "", -2, "Wrong implanted isotope\n 0 < Z <= 100 !", "Error!"},
      {Nucleus(20, 200), "", -2, "Wrong implanted isotope\n 0 <= N < 200 !", "Error!"},
      {Nucleus(20, 31), "", -1, "MODE=1 => \nImplanted isotope is unbound!", "Error!"},
      {Nucleus(41, 50), "", -1, "MODE=1 => \nImplanted isotope is unbound!", "Error!"},
      {{1, 0, 0, {}}, "", -3, "No implanted isotopes\n in this mode!", "Error!"},
      {{2, 0, 0, {}}, "", -3, "No implanted isotopes\n in this mode!", "Error!"},
      {{1, 0, 0, {}}, "20 30 1e3\n", -4, "list.radlist", "File open error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    user_->Clear();
    if (!c.list.empty()) {
      UseList(c.list);
      std::filesystem::remove(gPaths[kRadiationFilePath]);
    }
    RadiationResidueRun run;
    EXPECT_EQ(run.Calculate(c.implant), c.result);
    EXPECT_FALSE(run.ResultsValid());
    ASSERT_EQ(user_->Messages().size(), 1u);
    EXPECT_EQ(user_->Messages()[0].text, c.text);
    EXPECT_EQ(user_->Messages()[0].caption, c.caption);
  }
}

// A negative rate or time is refused with a message, not run as the shortest time.
TEST_F(RadiationRunTest, ANegativeRateOrTimeIsRefused) {
  for (double RadiationIrradiation::*field :
       {&RadiationIrradiation::rate, &RadiationIrradiation::time, &RadiationIrradiation::decayTime}) {
    gRadiationIrradiation = RadiationIrradiation{};
    gRadiationIrradiation.*field = -5;
    user_->Clear();
    RadiationResidueRun run;
    EXPECT_EQ(run.Calculate(Nucleus(40, 50)), kRadiationNegativeInput);
    EXPECT_FALSE(run.ResultsValid());
    ASSERT_EQ(user_->Messages().size(), 1u);
    const std::string& text = user_->Messages()[0].text;
    EXPECT_TRUE(text.starts_with("The rate, the irradiation time and the decay time\nmust be numbers not below 0!\n"))
        << text;
    EXPECT_NE(text.find("= -5"), std::string::npos) << text;
  }
}

// The irradiation keys at their extremes: each run gives results, or a message
// naming the keys with the values it could not integrate.
TEST_F(RadiationRunTest, ExtremeIrradiationsGiveResultsOrNameTheirValues) {
  for (double RadiationIrradiation::*field :
       {&RadiationIrradiation::rate, &RadiationIrradiation::time, &RadiationIrradiation::decayTime})
    for (const double value : {0.0, 2147483647.0, 1e300}) {
      gRadiationIrradiation = RadiationIrradiation{};
      gRadiationIrradiation.*field = value;
      SCOPED_TRACE(Format("%.17g", value));
      user_->Clear();
      RadiationResidueRun run;
      if (run.Calculate(Nucleus(40, 50)) == 1) {
        EXPECT_TRUE(run.ResultsValid());
        continue;
      }
      ASSERT_EQ(user_->Messages().size(), 1u);
      const std::string& text = user_->Messages()[0].text;
      EXPECT_NE(text.find(Format("= %.17g", gRadiationIrradiation.*field)), std::string::npos) << text;
    }
}

TEST_F(RadiationRunTest, EscapeEndsEachStageSilently) {
  struct Case {
    int poll, result;
  };
  // 25 pre-stage points, then 100 irradiation and 100 decay points.
  for (const Case& c : std::vector<Case>{{1, -500}, {26, -501}, {130, -502}}) {
    auto channel = std::make_unique<EscapeAtPoll>(c.poll);
    auto* escape = channel.get();
    Use(std::move(channel));
    RadiationResidueRun run;
    EXPECT_EQ(run.Calculate(Nucleus(30, 40)), c.result);
    EXPECT_FALSE(run.ResultsValid());
    EXPECT_TRUE(escape->Messages().empty());
  }
}

TEST_F(RadiationRunTest, ListRowsFeedBothStagesAndAMissingFileStopsTheMainStage) {
  UseList("; Z\tN\tRate\n20 30 5e3\n150 30 1e3\n40,50,2e3 ! comment\n");
  ASSERT_EQ(gImplantListRows, 3);
  const RadiationImplant list{1, 0, 0, {}};
  gRadiationAll = std::make_unique<Radiation>();
  SetCurrentRadiation(gRadiationAll.get());
  RadiationResidueRun run;
  ASSERT_EQ(run.PreStage(list), 1);
  EXPECT_EQ(gRadiationAll->Nuclide(gRadiationAll->IndexOf(20, 30)).rate, 1e15);
  EXPECT_EQ(gImplantListTotalRate, 2e15);
  gRadiationRun = std::make_unique<Radiation>(run.residues);
  SetCurrentRadiation(gRadiationRun.get());
  ASSERT_EQ(run.MainStage(list), 1);
  EXPECT_EQ(gRadiationRun->Nuclide(gRadiationRun->IndexOf(20, 30)).rate, 5e3);
  EXPECT_EQ(gImplantListTotalRate, 7e3);

  std::filesystem::remove(gPaths[kRadiationFilePath]);
  EXPECT_EQ(run.MainStage(list), -14);
  EXPECT_EQ(user_->Messages().back().caption, "File open error!");
}

TEST_F(RadiationRunTest, DetectorRatesAreImplantedAndAnotherRunMakesResultsStale) {
  RadiationResidueRun first;
  ASSERT_EQ(first.Calculate(Nucleus(40, 50)), 1);
  RadiationImplant detector{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
  detector.detectorRates[gRadiationAll->IndexOf(30, 40)] = 1e10;
  RadiationResidueRun second;
  ASSERT_EQ(second.Calculate(detector), 1);
  EXPECT_FALSE(first.ResultsValid());
  EXPECT_TRUE(second.ResultsValid());
  EXPECT_NEAR(AmountAt(second, 30, 40, second.nimplant), 9.6613e9, 1e7);
  EXPECT_EQ(AmountAt(second, 40, 50, second.nimplant), -1);
}

// A nuclide below the shortest half-life whose atoms reach no residue (1 ps,
// its daughter not in the chart) is left out of the main stage and named.
TEST_F(RadiationRunTest, AnImplantThatLeavesNoResidueIsLeftOutAndNamed) {
  gRadiationAll = std::make_unique<Radiation>();
  RadiationImplant detector{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
  detector.detectorRates[gRadiationAll->IndexOf(41, 50)] = 1e3;
  detector.detectorRates[gRadiationAll->IndexOf(30, 40)] = 1e10;
  RadiationResidueRun run;
  ASSERT_EQ(run.Calculate(detector), 1);
  EXPECT_EQ(run.leftOut, std::vector<int>{NuclideCode(41, 50)});
  EXPECT_LT(gRadiationRun->IndexOf(41, 50), 0);
  EXPECT_NEAR(AmountAt(run, 30, 40, run.nimplant), 9.6613e9, 1e7);
  EXPECT_TRUE(user_->Messages().empty());
  // Alone it leaves nothing to follow: the run says so.
  std::fill(detector.detectorRates.begin(), detector.detectorRates.end(), 0.0);
  detector.detectorRates[gRadiationAll->IndexOf(41, 50)] = 1e3;
  EXPECT_EQ(run.Calculate(detector), kRadiationUnbound);
  EXPECT_EQ(run.leftOut, std::vector<int>{NuclideCode(41, 50)});
  ASSERT_EQ(user_->Messages().size(), 1u);
  EXPECT_EQ(user_->Messages()[0].text, "MODE=1 => \nImplanted isotope is unbound!");
}

}  // namespace
}  // namespace zefa
