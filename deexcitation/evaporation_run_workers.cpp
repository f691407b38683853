// ManagementAbrationAblation::ProcessOnWorkers: the cascade of a full
// abrasion-ablation run on several threads with the one-thread results.
#include <climits>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "deexcitation/evaporation_result_files.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/escape_poll.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

enum class NodeState { kWaiting, kDone, kAbsent };

// One nucleus of the run, in processing order (falling key).
struct CascadeNode {
  AbraAbla* nucleus = nullptr;
  bool runs = false;         // false: removed without running
  bool conditional = false;  // made beforehand; it exists only once a parent opens a channel into it
  int waiting = 0;           // parents not done
  std::vector<int> daughters;
  NodeState state = NodeState::kWaiting;
};

// The nodes, and the ready ones handed out highest key first so that the
// calling thread, which takes them in order, seldom waits.
class CascadeSchedule {
 public:
  explicit CascadeSchedule(std::vector<CascadeNode> nodes) : nodes_(std::move(nodes)) {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].runs && nodes_[i].waiting == 0) ready_.push(static_cast<int>(i));
  }

  CascadeNode& Node(std::size_t i) { return nodes_[i]; }
  std::size_t Size() const { return nodes_.size(); }

  // A worker: runs ready nuclei until Stop, on the calling thread's options
  // and evaporation settings.
  void Work(ProgramOptions* options, const EvaporationSettings& settings, const ChannelSwitches& channels) {
    gOptions = options;
    gEvaporationSettings = settings;
    gEvaporationChannels = channels;
    for (;;) {
      int i = 0;
      {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return stop_ || !ready_.empty(); });
        if (stop_) return;
        i = ready_.top();
        ready_.pop();
      }
      CascadeNode& node = nodes_[i];
      const bool absent = node.conditional && !node.nucleus->reached;
      std::exception_ptr fault;
      if (!absent) {
        try {
          node.nucleus->Run();
        } catch (...) {
          fault = std::current_exception();
        }
      }
      {
        const std::lock_guard<std::mutex> lock(lock_);
        node.state = absent ? NodeState::kAbsent : NodeState::kDone;
        if (fault && !fault_) fault_ = fault;
        for (int d : node.daughters)
          if (--nodes_[d].waiting == 0) ready_.push(d);
      }
      changed_.notify_all();
    }
  }

  // Waits until node i is done or absent; rethrows a worker's exception.
  NodeState WaitFor(std::size_t i) {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [&] { return fault_ || nodes_[i].state != NodeState::kWaiting; });
    if (fault_) std::rethrow_exception(fault_);
    return nodes_[i].state;
  }

  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(lock_);
      stop_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::vector<CascadeNode> nodes_;
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::exception_ptr fault_;
  bool stop_ = false;
};

bool IsParticleChannel(int k) { return k <= kChannel3He; }

// The key of the daughter of `a` through particle channel k; -1 when there is none.
int DaughterKey(const AbraAbla& a, int k) {
  const int Zd = a.GetZ() - kChannelNucleons[k].dZ, Nd = a.GetN() - kChannelNucleons[k].dN;
  return Zd < 0 || Nd < 0 || (Zd == 0 && Nd == 0) ? -1 : Zd * 1000 + Nd;
}

}  // namespace

void ManagementAbrationAblation::ProcessOnWorkers(EvaporationResultFiles& files, int workers) {
  // Every daughter a running nucleus may hand a channel to is made now,
  // parents first; the ones made here exist for the one-thread run only once
  // a parent reaches them.
  std::set<int> conditional;
  for (int key = INT_MAX;;) {
    auto it = nuclei_.lower_bound(key);
    if (it == nuclei_.begin()) break;
    key = (--it)->first;
    const AbraAbla& a = *it->second;
    if (RemovedUnrun(a)) continue;
    for (int k = 0; IsParticleChannel(k); ++k) {
      const int daughter = DaughterKey(a, k);
      if (gEvaporationChannels[k] == 0 || a.ResidualMass(k) <= 0 || daughter < 0 || nuclei_.count(daughter) != 0)
        continue;
      if (AddInitial(daughter / 1000, daughter % 1000, 0, 0, 0, -1)) conditional.insert(daughter);
    }
  }

  std::vector<CascadeNode> nodes;
  std::unordered_map<int, int> index;
  for (auto it = nuclei_.rbegin(); it != nuclei_.rend(); ++it) {
    CascadeNode node;
    node.nucleus = it->second.get();
    node.runs = !RemovedUnrun(*node.nucleus);
    node.conditional = conditional.count(it->first) != 0;
    // The half-life lookup of unbound nuclei stays on this thread.
    if (node.runs) node.nucleus->PrepareRun();
    index[it->first] = static_cast<int>(nodes.size());
    nodes.push_back(std::move(node));
  }
  for (CascadeNode& parent : nodes) {
    if (!parent.runs) continue;
    for (int k = 0; IsParticleChannel(k); ++k) {
      const auto found = index.find(DaughterKey(*parent.nucleus, k));
      if (found == index.end() || !nodes[found->second].runs) continue;
      parent.daughters.push_back(found->second);
      ++nodes[found->second].waiting;
    }
  }

  CascadeSchedule schedule(std::move(nodes));
  std::vector<AbraAbla*> removed;
  std::size_t i = 0;
  {
    // Destroyed in reverse: the workers are stopped, joined, and only then
    // do daughter lookups make nuclei again; also when a fault ends the loop.
    struct WorkersOff {
      bool& onWorkers;
      ~WorkersOff() { onWorkers = false; }
    } workersOff{onWorkers_};
    onWorkers_ = true;
    std::vector<std::jthread> threads;
    for (int w = 0; w < workers; ++w)
      threads.emplace_back([&schedule, options = gOptions, settings = gEvaporationSettings,
                            channels = gEvaporationChannels] { schedule.Work(options, settings, channels); });
    struct StopAtExit {
      CascadeSchedule& schedule;
      ~StopAtExit() { schedule.Stop(); }
    } stopAtExit{schedule};
    int statusCounter = 0;
    for (; i < schedule.Size(); ++i) {
      CascadeNode& node = schedule.Node(i);
      AbraAbla& a = *node.nucleus;
      if (!node.runs) {
        removed.push_back(&a);
        continue;
      }
      // A nucleus nobody reached does not exist for the one-thread run: no poll.
      if (schedule.WaitFor(i) == NodeState::kAbsent) {
        removed.push_back(&a);
        continue;
      }
      if (parentWindow_ && EscapePressed()) {
        lastZ_ = a.GetZ() + 1;
        gAbortCalculation = 1;
        break;
      }
      TakeResults(a, files, statusCounter, false);
      if (deleteAfterProcessing_) removed.push_back(&a);
    }
  }
  // After Escape the rest is removed, as Z lies below the new last Z.
  for (; i < schedule.Size(); ++i) removed.push_back(schedule.Node(i).nucleus);
  for (AbraAbla* a : removed) Remove(a);
  cursor_ = nullptr;
}

}  // namespace zefa
