#include "tools/nucleardata/radiation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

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
  };
  const std::vector<Case> cases = {
      {30, 40, 30, 40, 9.6613e9, 9.4349e6, 6.6967e8, -1},
      {20, 30, 21, 29, 3.3792e8, 5.5259e9, -1, 3.8956e7},
      {40, 50, 40, 50, 1e10, 1e10, 0, 0},
  };
  for (int model = 0; model < 5; ++model) {
    // The Adams method holds its local error per step to the tolerance; over
    // the ten half-lives of the decay its global error grows to about 1 %.
    const double tolerance = model == 0 ? 1.5e-2 : 1e-3;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "model " << model << " nucleus " << c.Z << "," << c.N);
      gOptions->RadiationModel = model;
      RadiationResidueRun run;
      ASSERT_EQ(run.Calculate(Nucleus(c.Z, c.N)), 1);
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

}  // namespace
}  // namespace zefa
