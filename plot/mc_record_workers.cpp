#include "plot/mc_record_workers.h"

#include <algorithm>

#include "montecarlo/monte_carlo_workers.h"
#include "numerics/random_sampler.h"

namespace zefa {

std::unique_ptr<McRecordWorkers> McRecordWorkers::Make(const McRecordSet& records, int workers) {
  if (workers < 2 || records.GetMCRecordCount() == 0) return nullptr;
  for (int i = 0; i < records.GetMCRecordCount(); ++i)
    if (!records.GetMCRecord(i)->GoesOnWorkers()) return nullptr;
  std::unique_ptr<McRecordWorkers> made(new McRecordWorkers(records, workers));
  for (const Part& part : made->parts_)
    if (!part.prepared) return nullptr;
  return made;
}

McRecordWorkers::McRecordWorkers(const McRecordSet& records, int workers)
    : records_(records), pool_(std::make_unique<MonteCarloWorkers>(workers)), parts_(workers) {
  pool_->Run([this](int w) {
    Part& part = parts_[w];
    const auto onLine = [this, w](const BLOCK* b) { return pool_->OnWorkerLine(w, b); };
    for (int i = 0; i < records_.GetMCRecordCount(); ++i) {
      part.runs.push_back(records_.GetMCRecord(i)->CopyOnLine(onLine));
      if (!part.runs.back() || part.runs.back()->PrepareIsotope() < 0) return;
    }
    if (const distribution2P* sampler = records_.WeightSampler())
      part.sampler = std::make_unique<distribution2P>(*sampler);
    part.prepared = true;
  });
}

McRecordWorkers::~McRecordWorkers() {
  pool_->Run([this](int w) { parts_[w].runs.clear(); });  // on the lines they were made on
}

void McRecordWorkers::Transport(long turn, int events, bool keepProfiles) {
  const int workers = pool_->Count();
  pool_->Run([&](int w) {
    Part& part = parts_[w];
    const int count = static_cast<int>(part.runs.size());
    const long first = turn + static_cast<long>(events / workers) * w + std::min(w, events % workers);
    const int share = events / workers + (w < events % workers ? 1 : 0);
    part.events.clear();
    part.profiles.clear();
    for (int n = 0; n < share; ++n) {
      const int i = DrawnIsotope(part.sampler.get(), first + n, count);
      McEvent event = part.runs[i]->TransportEvent();
      event.isotope = i;
      part.events.push_back(event);
      if (!keepProfiles) continue;
      KeptProfiles& kept = part.profiles.emplace_back();
      if (event.code < 0 || !event.first.Valid()) continue;
      const McProfiles p = part.runs[i]->Profiles();
      kept = {{p.first.begin(), p.first.end()}, {p.second.begin(), p.second.end()}, p.length};
    }
  });
  pool_->MergeStatistics();
  reading_ = next_ = 0;
}

McProfiles McRecordWorkers::PoppedProfiles() const {
  if (reading_ >= parts_.size() || next_ == 0 || next_ > parts_[reading_].profiles.size()) return {};
  const KeptProfiles& kept = parts_[reading_].profiles[next_ - 1];
  return {kept.first, kept.second, kept.length};
}

bool McRecordWorkers::Pop(McEvent& event) {
  while (reading_ < parts_.size() && next_ >= parts_[reading_].events.size()) {
    ++reading_;
    next_ = 0;
  }
  if (reading_ == parts_.size()) return false;
  event = parts_[reading_].events[next_++];
  return true;
}

}  // namespace zefa
