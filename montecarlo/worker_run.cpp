#include "montecarlo/worker_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "beamline/transmission_statistics.h"
#include "engine/worker_copies.h"
#include "foundation/escape_poll.h"
#include "foundation/random.h"
#include "montecarlo/mc_trans_plot.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

constexpr long kProgressStep = 256;  // events between a worker's progress reports and stop checks
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::vector<BLOCK*> LineBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) blocks.push_back(b);
  return blocks;
}

void ResetLineStatistics() {
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) b->Statistics().Reset();
  if (gTargetBlock)
    for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) gTargetBlock->GateStatistics(i).Reset();
}

// What one worker counted: its events and its line's statistics, block by block.
struct WorkerPart {
  MonteCarloRunCounts counts;
  std::vector<TransmissionStatistics> blocks;
  std::array<TransmissionStatistics, BLOCK_Cible::kGateCount> gates;
};

class WorkerRun {
 public:
  WorkerRun(const MC_TransPlot& run, long events, int workers)
      : run_(run), events_(events), workers_(workers), blocks_(LineBlocks()), seed_(RandomBits()), parts_(workers) {
    for (int w = 0; w < workers; ++w) copies_.push_back(std::make_unique<WorkerCopies>(CurrentLine()));
  }

  MonteCarloRunCounts Run(const std::string& caption) {
    TMyGauge gauge(caption);
    gauge.Start();
    bool stopped = false;
    {
      std::vector<std::jthread> threads;
      for (int w = 0; w < workers_; ++w) threads.emplace_back([this, w] { Work(w); });
      while (finished_ < workers_) {
        std::this_thread::sleep_for(kPollInterval);
        gauge.SetValue(static_cast<int>(100 * std::min(done_.load(), events_) / std::max(events_, 1L)));
        if (!stopped && EscapePressed()) {
          stopped = true;
          stop_ = true;
        }
      }
    }
    gauge.Finish();
    MonteCarloRunCounts total = Merge();
    total.stopped = stopped;
    return total;
  }

 private:
  void Work(int w) {
    InstallWorkerCopies(*copies_[w]);
    InstallUserChannel(std::make_unique<WorkerChannel>());
    SeedRandom(seed_, static_cast<unsigned>(w));
    const std::vector<BLOCK*> own = LineBlocks();
    const auto onLine = [&](const BLOCK* b) -> BLOCK* {
      const auto found = std::find(blocks_.begin(), blocks_.end(), b);
      return found == blocks_.end() ? nullptr : own[found - blocks_.begin()];
    };
    WorkerPart& part = parts_[w];
    {
      const std::unique_ptr<MC_TransPlot> copy = run_.CopyOnLine(onLine);
      copy->PrepareIsotope();
      ResetLineStatistics();
      const long share = events_ / workers_ + (w < events_ % workers_ ? 1 : 0);
      double x = 0, y = 0;
      for (MonteCarloRunCounts& c = part.counts; c.events < share; ++c.events) {
        if (c.events % kProgressStep == 0 && c.events > 0) {
          done_ += kProgressStep;
          if (stop_) break;
        }
        const int code = copy->TransportEvent(x, y);
        if (code > 0)
          ++c.passed;
        else
          ++c.losses[code];
      }
    }
    for (BLOCK* b : own) part.blocks.push_back(b->Statistics());
    for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) part.gates[i] = gTargetBlock->GateStatistics(i);
    SwitchLine({});
    ++finished_;
  }

  MonteCarloRunCounts Merge() {
    MonteCarloRunCounts total;
    for (const WorkerPart& part : parts_) {
      total.events += part.counts.events;
      total.passed += part.counts.passed;
      for (const auto& [code, n] : part.counts.losses) total.losses[code] += n;
      for (std::size_t k = 0; k < blocks_.size() && k < part.blocks.size(); ++k)
        blocks_[k]->Statistics().Add(part.blocks[k]);
      for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) gTargetBlock->GateStatistics(i).Add(part.gates[i]);
    }
    return total;
  }

  const MC_TransPlot& run_;
  const long events_;
  const int workers_;
  const std::vector<BLOCK*> blocks_;  // the calling thread's line
  const std::uint64_t seed_;
  std::vector<std::unique_ptr<WorkerCopies>> copies_;
  std::vector<WorkerPart> parts_;
  std::atomic<long> done_{0};
  std::atomic<int> finished_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

MonteCarloRunCounts RunMonteCarloEventsOnWorkers(MC_TransPlot& run, long events, int workers,
                                                 const std::string& caption) {
  workers = static_cast<int>(std::clamp<long>(workers, 1, std::max(events, 1L)));
  if (workers == 1 || run.ReadsInputRays() || !gTargetBlock) return RunMonteCarloEvents(run, events, caption);
  return WorkerRun(run, events, workers).Run(caption);
}

}  // namespace zefa
