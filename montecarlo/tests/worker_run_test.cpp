// The Monte Carlo run on workers: a seed and a worker count give the same run every time,
// and one and four workers agree block by block within the statistics.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "beamline/transmission_statistics.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "montecarlo/worker_run.h"

namespace zefa {
namespace {

// The counts of a run and every block's statistics up to the second dipole.
struct RunRecord {
  long events = 0;
  long passed = 0;
  std::map<int, long> losses;
  std::vector<std::vector<int>> blocks;  // entered and lost per stage, block by block
  bool operator==(const RunRecord&) const = default;
};

class WorkerRunTest : public MonteCarloRunTest {
 protected:
  static RunRecord Run(MC_TransPlot& run, long events, int workers) {
    ResetStatistics();
    const MonteCarloRunCounts counts = RunMonteCarloEventsOnWorkers(run, events, workers, "Monte Carlo");
    RunRecord record{counts.events, counts.passed, counts.losses, {}};
    for (BLOCK* b : Followed()) {
      std::vector<int> stages;
      for (int k = 0; k < TransmissionStatistics::kStageCount; ++k) {
        stages.push_back(b->Statistics().Passed(k));
        stages.push_back(b->Statistics().Lost(k));
      }
      record.blocks.push_back(stages);
    }
    return record;
  }
  // The blocks from the target to the second dipole.
  static std::vector<BLOCK*> Followed() {
    std::vector<BLOCK*> blocks;
    for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
      blocks.push_back(b);
      if (b == SecondDipole()) break;
    }
    return blocks;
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

// Block transmissions of a run on one worker and on four agree within three standard
// deviations of their difference.
TEST_F(WorkerRunTest, OneAndFourWorkersAgreeBlockByBlock) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  constexpr long kEvents = 2000;
  const RunRecord one = Run(run, kEvents, 1);
  const RunRecord four = Run(run, kEvents, 4);
  ASSERT_EQ(one.blocks.size(), four.blocks.size());
  for (std::size_t k = 0; k < one.blocks.size(); ++k) {
    const auto transmission = [](const std::vector<int>& b) { return static_cast<double>(b[2]) / std::max(b[0], 1); };
    const double p1 = transmission(one.blocks[k]), p4 = transmission(four.blocks[k]);
    const double p = (p1 + p4) / 2;
    const double sigma = std::sqrt(p * (1 - p) * (1.0 / one.blocks[k][0] + 1.0 / four.blocks[k][0]));
    EXPECT_NEAR(p4, p1, std::max(3 * sigma, 1e-12)) << k;
  }
}

}  // namespace
}  // namespace zefa
