#include "engine/nucleus_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "beamline/line_copy.h"
#include "engine/isomer_levels.h"
#include "engine/result_registry.h"
#include "engine/worker_copies.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/shared_models.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"
#include "settings/worker_count.h"

namespace zefa {

bool NucleiCanRunOnWorkers() {
  const int mechanism = gOptions->MainMechanism;
  return mechanism == kProjectileFragmentation || (mechanism >= kFusionFission && mechanism <= kAbrasionFissionHigh);
}

namespace {

// What one nucleus left in a worker's registry.
struct NucleusOutcome {
  std::vector<std::unique_ptr<Ccalc>> entries;  // the nucleus's earlier entries first
  std::vector<Ccalc> isomers;                   // isomer registrations in order
  bool modified = false;
  bool needsCallingThread = false;
  bool done = false;
};

class NucleusRun {
 public:
  // The nuclei from `first` on.
  NucleusRun(const std::vector<Celement>& nuclei, std::size_t first, const std::function<void()>& calculate)
      : nuclei_(nuclei), calculate_(calculate), outcomes_(nuclei.size()), earlier_(nuclei.size()), first_(first) {
    for (std::size_t k = first; k < nuclei.size(); ++k)
      if (k == first || nuclei[k].GetZ() != nuclei[k - 1].GetZ()) rowStarts_.push_back(k);
    rowStarts_.push_back(nuclei.size());
    for (int i = 0; i <= gLastResultIndex; ++i)
      for (std::size_t k = first; k < nuclei.size(); ++k)
        if (gResults[i]->IsSameNucleus(nuclei[k])) {
          earlier_[k].push_back(i);
          earlierEntries_.emplace(i, std::make_unique<Ccalc>(*gResults[i]));
        }
  }

  // Starts the workers, merges in order; returns the index the calling thread
  // goes on from (nuclei.size() when the run is complete) and whether to go on.
  std::pair<std::size_t, bool> Parallel(int workers, const NucleusMerged& merged) {
    std::vector<std::unique_ptr<WorkerCopies>> copies;
    for (int w = 0; w < workers; ++w) copies.push_back(std::make_unique<WorkerCopies>(CurrentLine()));
    std::size_t index = first_;
    bool goOn = true;
    {
      std::vector<std::jthread> threads;
      for (auto& c : copies) threads.emplace_back([this, &c] { Work(*c); });
      for (; index < nuclei_.size(); ++index) {
        NucleusOutcome outcome = Wait(index);
        if (outcome.needsCallingThread || !Fits(index, outcome)) break;
        Merge(index, outcome);
        if (!merged(index)) {
          goOn = false;
          ++index;
          break;
        }
      }
      stop_ = true;
    }
    return {index, goOn};
  }

 private:
  void Work(WorkerCopies& copies) {
    InstallWorkerCopies(copies);
    auto channel = std::make_unique<WorkerChannel>();
    WorkerChannel& asks = *channel;
    InstallUserChannel(std::move(channel));
    gSharedModelsReadOnly = true;
    for (std::size_t row = next_++; row + 1 < rowStarts_.size() && !stop_; row = next_++)
      for (std::size_t k = rowStarts_[row]; k < rowStarts_[row + 1] && !stop_; ++k) Calculate(k, asks);
    TakeResultEntries();
    SwitchLine({});
  }

  void Calculate(std::size_t k, WorkerChannel& asks) {
    NucleusOutcome outcome;
    TakeResultEntries();
    for (const int i : earlier_[k]) AppendResult(std::make_unique<Ccalc>(*earlierEntries_.at(i)));
    gDeferredIsomers = &outcome.isomers;
    gDocumentModified = 0;
    gAbortCalculation = 0;
    gSharedModelWanted = false;
    asks.asked = false;
    gSelectedNucleus->SetZNQ(nuclei_[k].GetZ(), nuclei_[k].GetN(), -1);
    calculate_();
    gDeferredIsomers = nullptr;
    outcome.entries = TakeResultEntries();
    outcome.modified = gDocumentModified != 0;
    outcome.needsCallingThread = asks.asked || gAbortCalculation || gSharedModelWanted;
    Deliver(k, std::move(outcome));
  }

  void Deliver(std::size_t k, NucleusOutcome outcome) {
    {
      const std::lock_guard lock(mutex_);
      outcomes_[k] = std::move(outcome);
      outcomes_[k].done = true;
    }
    delivered_.notify_all();
  }

  NucleusOutcome Wait(std::size_t k) {
    std::unique_lock lock(mutex_);
    delivered_.wait(lock, [&] { return outcomes_[k].done; });
    return std::move(outcomes_[k]);
  }

  // Whether the new entries find room in the registry.
  bool Fits(std::size_t k, const NucleusOutcome& outcome) const {
    const std::size_t added = outcome.entries.size() - earlier_[k].size();
    return gLastResultIndex + 1 + static_cast<long>(added) <= kMaxResults;
  }

  void Merge(std::size_t k, NucleusOutcome& outcome) {
    const std::vector<int>& earlier = earlier_[k];
    for (std::size_t j = 0; j < outcome.entries.size(); ++j) {
      if (j < earlier.size())
        ReplaceResult(earlier[j], std::move(outcome.entries[j]));
      else
        AppendResult(std::move(outcome.entries[j]));
    }
    for (const Ccalc& isomer : outcome.isomers) RegisterIsomerResult(isomer);
    if (outcome.modified) gDocumentModified = 1;
  }

  const std::vector<Celement>& nuclei_;
  const std::function<void()>& calculate_;
  std::vector<NucleusOutcome> outcomes_;
  // Per nucleus the registry indexes of its earlier entries, and copies of
  // those entries made before the workers start.
  std::vector<std::vector<int>> earlier_;
  std::map<int, std::unique_ptr<Ccalc>> earlierEntries_;
  std::size_t first_;
  // Where each element's nuclei begin, and the end: a worker takes a whole
  // element, whose nuclei share range tables.
  std::vector<std::size_t> rowStarts_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable delivered_;
};

}  // namespace

std::size_t CalculateNuclei(const std::vector<Celement>& nuclei, const std::function<void()>& calculate,
                            const NucleusMerged& merged) {
  const int workers = NucleiCanRunOnWorkers() ? std::min<long>(gNucleusWorkers, static_cast<long>(nuclei.size())) : 1;
  // On the calling thread: the first nucleus, which builds the shared models
  // the others read (asking what it must), and every nucleus a worker leaves
  // to it; the workers go on after each.
  // The results' stamp and the tables read from files, once before the workers
  // start; the models' settings, once for the run: the workers compare with them.
  const ResultStampPin stamp;
  const ModelSettingsPin models;
  std::size_t index = 0;
  while (index < nuclei.size()) {
    gSelectedNucleus->SetZNQ(nuclei[index].GetZ(), nuclei[index].GetN(), -1);
    calculate();
    if (!merged(index)) return index + 1;
    if (++index == nuclei.size() || workers == 1) continue;
    NucleusRun run(nuclei, index, calculate);
    const auto [next, goOn] = run.Parallel(workers, merged);
    if (!goOn) return next;
    index = next;
  }
  return nuclei.size();
}

}  // namespace zefa
