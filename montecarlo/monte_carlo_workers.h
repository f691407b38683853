#pragma once
// The worker threads of a Monte Carlo run, kept for as long as the run: each
// works on its own copy of the calling thread's line and objects (made on the
// calling thread before it starts) and only reads the shared models
// (gSharedModelsReadOnly), which the calling thread builds. The calling thread
// hands every worker a task and waits for all of them; what the workers
// counted into their lines' statistics (whole counts) is then added to the
// calling thread's line. A run's events go out in blocks from a shared counter
// to whichever worker is free, each block drawing from the stream of its index
// in the run (SeedRandomBlock of one seed drawn from the calling thread's
// generator), so that a seed gives the same run for any worker count.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zefa {

// The events of a block.
inline constexpr long kMonteCarloBlockEvents = 64;

class BLOCK;
struct WorkerCopies;

// Where a run's events stand: the seed of its blocks' streams and the blocks handed out.
struct McStream {
  std::uint64_t seed = 0;
  long blocks = 0;
};

class MonteCarloWorkers {
 public:
  // A run of its own (the seed drawn from the calling thread's generator), or
  // one that goes on where `from` stands.
  explicit MonteCarloWorkers(int workers);
  MonteCarloWorkers(int workers, McStream from);
  ~MonteCarloWorkers();
  MonteCarloWorkers(const MonteCarloWorkers&) = delete;
  MonteCarloWorkers& operator=(const MonteCarloWorkers&) = delete;

  int Count() const { return static_cast<int>(threads_.size()); }
  // Starts task(worker) on every worker (after waiting for the task before)
  // and returns; Wait waits for it, the calling thread calling poll about
  // every 20 ms meanwhile.
  void Start(std::function<void(int worker)> task);
  void Wait(const std::function<void()>& poll = {});
  // Start and Wait.
  void Run(std::function<void(int worker)> task, const std::function<void()>& poll = {});
  // Starts task(worker, block) for the blocks 0 .. blocks - 1, each on the next
  // free worker with its generator seeded for the block's index in the run
  // (the blocks of earlier calls come first); after Stop() no block starts.
  void StartBlocks(long blocks, std::function<void(int worker, long block)> task);
  // StartBlocks and Wait.
  void RunBlocks(long blocks, std::function<void(int worker, long block)> task,
                 const std::function<void()>& poll = {});
  // The last `blocks` blocks handed out are handed out again by the next
  // StartBlocks (what they gave is thrown away).
  void RewindBlocks(long blocks) { blocksRun_ -= blocks; }
  McStream Stream() const { return {seed_, blocksRun_}; }
  // Asks the tasks that run to end early (they read Stopping()); cleared by the next Start.
  void Stop() { stop_ = true; }
  bool Stopping() const { return stop_; }
  // The copy on a worker's line of a block of the calling thread's line (null for null or another block).
  BLOCK* OnWorkerLine(int worker, const BLOCK* block) const;
  // Adds the workers' block and gate statistics to the calling thread's line
  // and clears the workers'; or only clears them. Counts made on copies of a
  // line edited since (another line generation) are only cleared.
  void MergeStatistics();
  void DiscardStatistics();

 private:
  void Work(int worker);

  std::vector<BLOCK*> blocks_;  // the calling thread's line
  std::uint64_t generation_ = 0;  // of that line as the copies were made
  std::uint64_t seed_;
  long blocksRun_ = 0;  // blocks handed out by earlier StartBlocks
  std::atomic<long> nextBlock_{0};
  std::vector<std::unique_ptr<WorkerCopies>> copies_;
  std::vector<std::vector<BLOCK*>> workerBlocks_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  std::function<void(int)> task_;
  unsigned round_ = 0;
  int pending_ = 0;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::vector<std::jthread> threads_;
};

}  // namespace zefa
