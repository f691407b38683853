// The Monte Carlo run on workers: a seed gives the same run every time and for any worker
// count, and it agrees block by block, within the statistics, with a run on the calling
// thread from the calling thread's own stream; the workers read the cross-section models
// the calling thread built and build none.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "montecarlo/conjugate_fragment.h"
#include "montecarlo/tests/abrasion_ablation_setup.h"
#include "montecarlo/tests/fission_beam_setup.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "montecarlo/monte_carlo_workers.h"
#include "montecarlo/worker_run.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;

// The counts of a run and every block's statistics up to the second dipole.
struct RunRecord {
  long events = 0;
  long passed = 0;
  std::map<int, long> losses;
  std::vector<std::vector<int>> blocks;  // entered and lost per stage, block by block
  bool stopped = false;
  bool operator==(const RunRecord&) const = default;
};

class WorkerRunTest : public MonteCarloRunTest {
 protected:
  static RunRecord Run(MC_TransPlot& run, long events, int workers) {
    ResetStatistics();
    const MonteCarloRunCounts counts = RunMonteCarloEventsOnWorkers(run, events, workers, "Monte Carlo");
    return {counts.events, counts.passed, counts.losses, StatisticsToSecondDipole(), counts.stopped};
  }
};

TEST_F(WorkerRunTest, SameSeedAndWorkerCountGiveTheSameRun) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  Seed(77);
  const RunRecord first = Run(run, 301, 4);
  Seed(77);
  const RunRecord second = Run(run, 301, 4);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.events, 301);
  long lost = 0;
  for (const auto& [code, n] : first.losses) lost += n;
  EXPECT_EQ(first.passed + lost, 301);
  EXPECT_EQ(first.blocks.front()[0], 301);  // every event entered the target
  EXPECT_GT(first.passed, 200);
  Seed(78);
  EXPECT_NE(Run(run, 301, 4), first);
}

// Escape stops every worker; what they followed up to then is counted once, in the
// counts and in the blocks.
TEST_F(WorkerRunTest, EscapeStopsEveryWorkerWithWhatItCounted) {
  auto* channel = dynamic_cast<RecordingUserChannel*>(&User());
  ASSERT_NE(channel, nullptr);
  channel->QueueEscapes(1);
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  constexpr long kEvents = 100000000;
  const RunRecord stopped = Run(run, kEvents, 4);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_GT(stopped.events, 0);
  EXPECT_LT(stopped.events, kEvents);
  long lost = 0;
  for (const auto& [code, n] : stopped.losses) lost += n;
  EXPECT_EQ(stopped.passed + lost, stopped.events);
  EXPECT_EQ(stopped.blocks.front()[0], stopped.events);
}

// Six whole blocks of events and a part one on 1, 4 and 8 workers.
TEST_F(WorkerRunTest, SeedGivesTheSameRunOnAnyWorkerCount) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  constexpr long kEvents = 6 * kMonteCarloBlockEvents + 36;
  Seed(91);
  const RunRecord one = Run(run, kEvents, 1);
  EXPECT_EQ(one.events, kEvents);
  EXPECT_EQ(one.blocks.front()[0], kEvents);
  for (const int workers : {4, 8}) {
    Seed(91);
    EXPECT_EQ(Run(run, kEvents, workers), one) << workers;
  }
}

// Block transmissions of a run on four workers and of one on the calling thread agree
// within three standard deviations of their difference.
TEST_F(WorkerRunTest, BlocksAgreeWithTheCallingThreadsOwnStream) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  constexpr long kEvents = 2000;
  const RunRecord four = Run(run, kEvents, 4);
  ResetStatistics();
  RunMonteCarloEvents(run, kEvents, "Monte Carlo");
  ExpectTransmissionsAgree(StatisticsToSecondDipole(), four.blocks);
}

// Every velocity model, and the momentum widths that the models compute per event: a seed
// gives the same run on one and on four workers, event by event passing every block.
struct ModelCase {
  const char* name;
  int velocity;
  int width;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

class ModelRunTest : public WorkerRunTest, public ::testing::WithParamInterface<ModelCase> {};

// The line tuned for 42S under the model, and under the suite's models again at the end.
class TunedForModel {
 public:
  explicit TunedForModel(const ModelCase& model)
      : velocity_(std::in_place, gOptions->VelocityMethod, model.velocity),
        width_(std::in_place, gOptions->MomentumMethod, model.width) {
    EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  ~TunedForModel() {
    velocity_.reset();
    width_.reset();
    EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  TunedForModel(const TunedForModel&) = delete;
  TunedForModel& operator=(const TunedForModel&) = delete;

 private:
  std::optional<ScopedValue<int>> velocity_, width_;
};

TEST_P(ModelRunTest, SeedGivesTheSameRunOnOneAndFourWorkers) {
  const TunedForModel tuned(GetParam());
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  constexpr long kEvents = 6 * kMonteCarloBlockEvents + 36;
  Seed(23);
  const RunRecord one = Run(run, kEvents, 1);
  EXPECT_EQ(one.events, kEvents);
  EXPECT_GT(one.passed, 0);
  for (int repeat = 0; repeat < 2; ++repeat) {
    Seed(23);
    EXPECT_EQ(Run(run, kEvents, 4), one) << "run " << repeat + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelRunTest,
    ::testing::Values(ModelCase{"VelocityConstant", kVelocityConstant, kWidthGoldhaber},
                      ModelCase{"VelocityBorrel", kVelocityBorrel, kWidthGoldhaber},
                      ModelCase{"VelocityRami", kVelocityRami, kWidthGoldhaber},
                      ModelCase{"VelocityConvolution", kVelocityConvolution, kWidthGoldhaber},
                      ModelCase{"VelocityTwoBody", kVelocityTwoBody, kWidthGoldhaber},
                      ModelCase{"VelocityMorrissey", kVelocityMorrissey, kWidthGoldhaber},
                      ModelCase{"WidthFriedman", kVelocityConstant, kWidthFriedman},
                      ModelCase{"WidthConvolution", kVelocityConstant, kWidthConvolution}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// Cross sections from the models that the calling thread builds as it prepares the run
// (asking the range of an abrasion-ablation run there); the workers only read them.
class SharedModelRunTest : public WorkerRunTest {
 protected:
  static constexpr long kEvents = 2 * kMonteCarloBlockEvents + 2;

  // The target's and the stripper's cross sections of the run's copy prepared on each worker.
  static std::vector<std::pair<double, double>> WorkerCrossSections(const MC_TransPlot& run, int workers) {
    MonteCarloWorkers pool(workers);
    std::vector<std::pair<double, double>> sections(workers);
    pool.Run([&](int w) {
      const auto copy = run.CopyOnLine([&](const BLOCK* b) { return pool.OnWorkerLine(w, b); });
      copy->PrepareIsotope();
      sections[w] = {copy->ProductionCrossSectionTarget(), copy->ProductionCrossSectionStripper()};
    });
    return sections;
  }
};

// Cancel to the range question stands: no worker starts a run or changes the last Z, and
// four workers give the run of one.
TEST_F(SharedModelRunTest, CancelledRangeStandsOnTheWorkers) {
  testing::AbrasionAblationSetup setup;
  setup.Channel().QueueRangeAnswer({kIdCancel, 1, kProjectileFragmentation});
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  EXPECT_EQ(setup.Channel().RangeRequests(), 1);
  Seed(41);
  const RunRecord four = Run(run, kEvents, 4);
  EXPECT_FALSE(gAbraAblaFragmentation);
  EXPECT_EQ(gAbrasionAblationLastZ, testing::AbrasionAblationSetup::kLastZ);
  Seed(41);
  EXPECT_EQ(Run(run, kEvents, 1), four);
}

// 42S from an abrasion-ablation run down to its Z, and 132Sn from low-excitation
// abrasion-fission of 238U on lead (the beam stays changed: the suite's last case). Every
// worker's cross sections are the calling thread's, four workers give the run of one, and the
// models are those the calling thread built.
TEST_F(SharedModelRunTest, WorkersReadTheModelsTheCallingThreadBuilt) {
  struct Case {
    const char* name;
    int mechanism;
  };
  for (const Case c : {Case{"abrasion-ablation", kProjectileFragmentation}, Case{"abrasion-fission", kAbrasionFissionLow}}) {
    SCOPED_TRACE(c.name);
    testing::AbrasionAblationSetup setup;
    setup.Channel().QueueRangeAnswer({kIdOk, DefaultExperiment::kSettingZ, kProjectileFragmentation});
    std::unique_ptr<ConjugateKinematics> conjugate;
    Ccalc nucleus = Setting();
    if (c.mechanism == kAbrasionFissionLow) {
      ASSERT_TRUE(testing::UraniumOnLead());
      gOptions->AbrasionFissionRegions = 1;
      nucleus = Ccalc(50, 82);
    }
    MC_TransPlot run(nucleus, c.mechanism, At(0, SecondDipole()), At(2, SecondDipole()));
    run.SetKinematics(ConjugateRunKinematics(conjugate, nucleus, c.mechanism, MidTargetBeamEnergy()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ASSERT_GT(run.ProductionCrossSectionTarget(), 0);
    const void* const built[] = {gAbraAblaFragmentation.get(), gAbrasionFissionCS[0].model.get()};
    const std::pair<double, double> own{run.ProductionCrossSectionTarget(), run.ProductionCrossSectionStripper()};
    for (const auto& sections : WorkerCrossSections(run, 4)) EXPECT_EQ(sections, own);
    Seed(43);
    const RunRecord one = Run(run, kEvents, 1);
    EXPECT_GT(one.passed, 0);
    Seed(43);
    EXPECT_EQ(Run(run, kEvents, 4), one);
    EXPECT_EQ(gAbraAblaFragmentation.get(), built[0]);
    EXPECT_EQ(gAbrasionFissionCS[0].model.get(), built[1]);
    EXPECT_EQ(gAbrasionAblationLastZ, c.mechanism == kProjectileFragmentation ? DefaultExperiment::kSettingZ
                                                                              : testing::AbrasionAblationSetup::kLastZ);
  }
  testing::ForgetFissionModels();
}

}  // namespace
}  // namespace zefa
