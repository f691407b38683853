/*
 * Runs tasks in rounds on a fixed set of threads, each bound to its own copy of the line. Start
 * stores the task, sets the pending count and raises the round number under one mutex; a worker
 * runs the task once per round, and Wait returns when the count is back to 0. Block runs use the
 * same rounds, the workers drawing block numbers from a shared atomic counter. Counts gather in
 * the copies until MergeStatistics adds them, matched by position, to the calling thread's line,
 * so every list of blocks must keep the order of the line.
 */
#include "montecarlo/monte_carlo_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "beamline/beam_line.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "beamline/transmission_statistics.h"
#include "engine/worker_copies.h"
#include "foundation/random.h"
#include "foundation/shared_models.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::vector<BLOCK*> Blocks(const LineAnchors& line) {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = line.first; b; b = b->Next()) blocks.push_back(b);
  return blocks;
}

// The statistics a run counts into a line: every block's and the target's gates'.
template <typename F>
void ForEachStatistics(const std::vector<BLOCK*>& blocks, BLOCK_Cible* target, F f) {
  // Blocks take the indices 0 to n - 1 and the target's gates follow from n: with 10 blocks, gate
  // 0 has index 10. The merge pairs statistics by this index.
  for (std::size_t k = 0; k < blocks.size(); ++k) f(k, blocks[k]->Statistics());
  if (target)
    for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) f(blocks.size() + i, target->GateStatistics(i));
}

}  // namespace

MonteCarloWorkers::MonteCarloWorkers(int workers) : MonteCarloWorkers(workers, {RandomBits(), 0}) {}

MonteCarloWorkers::MonteCarloWorkers(int workers, McStream from)
    : blocks_(Blocks(CurrentLine())), seed_(from.seed), blocksRun_(from.blocks) {
  for (int w = 0; w < workers; ++w) {
    copies_.push_back(std::make_unique<WorkerCopies>(CurrentLine()));
    workerBlocks_.push_back(Blocks(copies_.back()->line.Anchors()));
  }
  generation_ = gLineGeneration;
  // Whatever counts the copies start with are cleared, so that a merge adds only what the workers
  // count.
  DiscardStatistics();
  for (int w = 0; w < workers; ++w)
    threads_.emplace_back([this, w] {
      InstallWorkerCopies(*copies_[w]);
      InstallUserChannel(std::make_unique<WorkerChannel>());
      gSharedModelsReadOnly = true;
      // This stream serves tasks given to Start or Run; StartBlocks seeds again for each block.
      SeedRandom(seed_, static_cast<unsigned>(w));
      Work(w);
      SwitchLine({});
    });
}

MonteCarloWorkers::~MonteCarloWorkers() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  start_.notify_all();
  threads_.clear();  // joins
}

void MonteCarloWorkers::Work(int worker) {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(int)>* task = nullptr;
    {
      std::unique_lock lock(mutex_);
      // Comparing round numbers lets a worker that arrives after the notification still find its
      // round, and keeps it from running one twice.
      start_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      task = &task_;  // not replaced before every worker is done
    }
    (*task)(worker);
    {
      const std::lock_guard lock(mutex_);
      --pending_;
    }
    done_.notify_one();
  }
}

void MonteCarloWorkers::Start(std::function<void(int)> task) {
  Wait();
  // Cleared only after the earlier task has ended, or its workers could miss the request to stop.
  stop_ = false;
  {
    const std::lock_guard lock(mutex_);
    task_ = std::move(task);
    pending_ = Count();
    ++round_;
  }
  start_.notify_all();
}

void MonteCarloWorkers::Wait(const std::function<void()>& poll) {
  std::unique_lock lock(mutex_);
  while (!done_.wait_for(lock, kPollInterval, [this] { return pending_ == 0; }))
    if (poll) {
      // The lock is released during poll so that finishing workers can lower the count.
      lock.unlock();
      poll();
      lock.lock();
    }
}

void MonteCarloWorkers::Run(std::function<void(int)> task, const std::function<void()>& poll) {
  Start(std::move(task));
  Wait(poll);
}

void MonteCarloWorkers::StartBlocks(long blocks, std::function<void(int, long)> task) {
  Wait();
  nextBlock_ = 0;
  // With 100 blocks handed out before, a call for 50 passes 0..49 to the task but seeds with
  // 100..149.
  const long first = blocksRun_;
  blocksRun_ += blocks;
  Start([this, blocks, first, task = std::move(task)](int worker) {
    for (long block = nextBlock_++; block < blocks && !Stopping(); block = nextBlock_++) {
      SeedRandomBlock(seed_, static_cast<std::uint64_t>(first + block));
      task(worker, block);
    }
  });
}

void MonteCarloWorkers::RunBlocks(long blocks, std::function<void(int, long)> task,
                                  const std::function<void()>& poll) {
  StartBlocks(blocks, std::move(task));
  Wait(poll);
}

BLOCK* MonteCarloWorkers::OnWorkerLine(int worker, const BLOCK* block) const {
  const auto found = std::find(blocks_.begin(), blocks_.end(), block);
  return found == blocks_.end() ? nullptr : workerBlocks_[worker][found - blocks_.begin()];
}

void MonteCarloWorkers::DiscardStatistics() {
  for (std::size_t w = 0; w < copies_.size(); ++w)
    ForEachStatistics(workerBlocks_[w], copies_[w]->line.Anchors().target,
                      [](std::size_t, TransmissionStatistics& s) { s.Reset(); });
}

void MonteCarloWorkers::MergeStatistics() {
  // After an edit the pointers in blocks_ may be stale, so they are not followed. No lock is taken
  // here: call this after Wait.
  if (generation_ != gLineGeneration) {
    DiscardStatistics();
    return;
  }
  std::vector<TransmissionStatistics*> own;
  ForEachStatistics(blocks_, gTargetBlock, [&](std::size_t, TransmissionStatistics& s) { own.push_back(&s); });
  for (int w = 0; w < Count(); ++w)
    ForEachStatistics(workerBlocks_[w], copies_[w]->line.Anchors().target, [&](std::size_t k, TransmissionStatistics& s) {
      if (k < own.size()) own[k]->Add(s);
      s.Reset();
    });
}

}  // namespace zefa
