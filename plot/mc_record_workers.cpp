/*
 * Transports the events of a Monte Carlo run in blocks on worker threads and hands them back in
 * order. Make gives each worker its own copies of the runs; Transport fills the blocks of one
 * slice, and Pop then walks them by reading_ and next_, with PoppedProfiles and PoppedEnvelope
 * describing the event popped last. While the caller reads one slice, the workers may already fill
 * the next into aheadBlocks_, so the pool must be waited for before those blocks or its statistics
 * are touched.
 */
#include "plot/mc_record_workers.h"

#include <algorithm>

#include "foundation/shared_models.h"
#include "montecarlo/monte_carlo_workers.h"
#include "numerics/random_sampler.h"

namespace zefa {

std::unique_ptr<McRecordWorkers> McRecordWorkers::Make(const McRecordSet& records, int workers,
                                                       std::optional<McStream> from) {
  if (workers < 2 || records.GetMCRecordCount() == 0) return nullptr;
  // One record that cannot go on workers rules out the whole set, since events of all isotopes are
  // mixed in each block.
  for (int i = 0; i < records.GetMCRecordCount(); ++i)
    if (!records.GetMCRecord(i)->GoesOnWorkers()) return nullptr;
  std::unique_ptr<McRecordWorkers> made(new McRecordWorkers(records, workers, from));
  // The constructor cannot return a failure; a worker that gave up early is recognised by its
  // unset prepared flag.
  for (const Part& part : made->parts_)
    if (!part.prepared) return nullptr;
  return made;
}

McRecordWorkers::McRecordWorkers(const McRecordSet& records, int workers, std::optional<McStream> from)
    : records_(records),
      pool_(from ? std::make_unique<MonteCarloWorkers>(workers, *from) : std::make_unique<MonteCarloWorkers>(workers)),
      parts_(workers) {
  // Each worker builds its own runs, because they are bound to the blocks of that worker's line.
  pool_->Run([this](int w) {
    Part& part = parts_[w];
    const auto onLine = [this, w](const BLOCK* b) { return pool_->OnWorkerLine(w, b); };
    for (int i = 0; i < records_.GetMCRecordCount(); ++i) {
      part.runs.push_back(records_.GetMCRecord(i)->CopyOnLine(onLine));
      // Cleared before each PrepareIsotope, so the test after it does not see a request left by an
      // earlier run.
      gSharedModelWanted = false;
      // A model the calling thread did not build leaves the copy unlike its run.
      if (!part.runs.back() || part.runs.back()->PrepareIsotope() < 0 || gSharedModelWanted) return;
    }
    // Each worker draws from its own copy, so the threads share no sampler state.
    if (const distribution2P* sampler = records_.WeightSampler())
      part.sampler = std::make_unique<distribution2P>(*sampler);
    part.prepared = true;
  });
}

McRecordWorkers::~McRecordWorkers() {
  // Blocks still being transported use the runs, so the pool stops before they are cleared.
  pool_->Stop();
  pool_->Run([this](int w) { parts_[w].runs.clear(); });  // on the lines they were made on
}

void McRecordWorkers::Transport(long turn, int events, const Keep& keep) {
  // The slice made ahead was a guess that the next call continues with the same size and profile
  // choice. After turn 0 with 1000 events it fits a call with turn 1000 and 1000 events; an
  // envelope request never matches.
  const bool takeAhead = ahead_ && ahead_->turn == turn && ahead_->events == events && !keep.envelope &&
                         ahead_->profiles == keep.profiles;
  if (ahead_) {
    // The workers write through a reference to aheadBlocks_, so swapping before they finish would
    // mix two slices.
    pool_->Wait();
    if (takeAhead) {
      std::swap(blocks_, aheadBlocks_);
    } else {
      // A wrong guess must leave no trace: its statistics are dropped and the block numbers it
      // used are given back for the slice really wanted.
      pool_->DiscardStatistics();
      pool_->RewindBlocks(BlockCount(ahead_->events));
    }
    ahead_.reset();
  }
  if (!takeAhead) {
    StartSlice(blocks_, turn, events, keep);
    pool_->Wait();
  }
  // Merged before the next slice starts, so statistics of work done ahead stay out until that
  // slice is taken.
  pool_->MergeStatistics();
  reading_ = next_ = 0;
  if (keep.envelope || BackgroundWorkHeld()) return;
  ahead_ = Ahead{turn + events, events, keep.profiles};
  StartSlice(aheadBlocks_, ahead_->turn, events, keep);
}

// Lets the work ahead finish but keeps it, so a later Transport can still take it.
void McRecordWorkers::Settle() {
  if (ahead_) pool_->Wait();
}

McStream McRecordWorkers::Stream() const {
  McStream stream = pool_->Stream();
  // Blocks started ahead have not been handed out, so the reported position leaves them out.
  if (ahead_) stream.blocks -= BlockCount(ahead_->events);
  return stream;
}

// Rounds up: if a block held 100 events, 250 events would need 3 blocks, the last with 50.
long McRecordWorkers::BlockCount(int events) { return (events + kMonteCarloBlockEvents - 1) / kMonteCarloBlockEvents; }

void McRecordWorkers::StartSlice(std::vector<Kept>& kept, long turn, int events, const Keep& keep) {
  kept.resize(static_cast<std::size_t>(BlockCount(events)));
  for (Kept& block : kept) {
    block.events.clear();
    block.profiles.clear();
    block.envelopes.clear();
  }
  if (keep.envelope)
    for (Part& part : parts_) part.envelope = std::make_unique<distribution>(*keep.envelope);
  // The work outlives this call when done ahead, so keep is captured by value; kept is a reference
  // and must stay in place until the pool has been waited for.
  pool_->StartBlocks(BlockCount(events), [this, &kept, turn, events, keep](int w, long block) {
    Part& part = parts_[w];
    Kept& slice = kept[block];
    const int count = static_cast<int>(part.runs.size());
    const long first = block * kMonteCarloBlockEvents;
    for (long n = first; n < std::min<long>(first + kMonteCarloBlockEvents, events); ++n) {
      // The draw gets the event's place in the whole run, not its place in the block.
      const int i = DrawnIsotope(part.sampler.get(), turn + n, count);
      if (keep.envelope) {
        std::vector<double>& values = slice.envelopes.emplace_back();
        // The event carries just its isotope here, with the default code -1. Its list of values
        // stays empty if no envelope came out, which PoppedEnvelope reports as 0.
        slice.events.emplace_back().isotope = i;
        if (ComputeEnvelope(part.envelope.get(), *part.runs[i], keep.envelopeKind, keep.envelopeOptions) != 1) continue;
        for (int k = 0; k <= part.envelope->GetN(); ++k) values.push_back(part.envelope->GetValue(k));
        continue;
      }
      McEvent event = part.runs[i]->TransportEvent();
      event.isotope = i;
      slice.events.push_back(event);
      if (!keep.profiles) continue;
      // Added for lost events too, so profiles and events share the same index.
      KeptProfiles& profiles = slice.profiles.emplace_back();
      if (event.code < 0 || !event.first.Valid()) continue;
      const McProfiles p = part.runs[i]->Profiles();
      profiles = {{p.first.begin(), p.first.end()}, {p.second.begin(), p.second.end()}, p.length};
    }
  });
}

McProfiles McRecordWorkers::PoppedProfiles() const {
  // Pop has already moved next_ past the event, so its data is at next_ - 1; a next_ of 0 means
  // nothing was popped from this block.
  if (reading_ >= blocks_.size() || next_ == 0 || next_ > blocks_[reading_].profiles.size()) return {};
  const KeptProfiles& kept = blocks_[reading_].profiles[next_ - 1];
  return {kept.first, kept.second, kept.length};
}

int McRecordWorkers::PoppedEnvelope(distribution& envelope) const {
  if (reading_ >= blocks_.size() || next_ == 0 || next_ > blocks_[reading_].envelopes.size()) return 0;
  const std::vector<double>& values = blocks_[reading_].envelopes[next_ - 1];
  if (values.empty()) return 0;
  // Bounded by both sizes, so an envelope with fewer points than the kept one is not overrun.
  for (int k = 0; k < static_cast<int>(values.size()) && k <= envelope.GetN(); ++k) envelope.PutValue(k, values[k]);
  return 1;
}

bool McRecordWorkers::Pop(McEvent& event) {
  // A loop rather than a single step, so empty blocks are skipped as well.
  while (reading_ < blocks_.size() && next_ >= blocks_[reading_].events.size()) {
    ++reading_;
    next_ = 0;
  }
  if (reading_ == blocks_.size()) return false;
  event = blocks_[reading_].events[next_++];
  return true;
}

}  // namespace zefa
