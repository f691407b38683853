#pragma once
// A calculation that holds the line, the results or the document while it
// runs: every rate calculation and scan (their results' stamp pin,
// engine/result_registry.h), a batch of beams and a data-fit matrix. While one
// lives on the thread of the windows, what the user or a queued command would
// change under it waits until it ends or is refused
// (platform/ui/calculation_input_filter.h). A hold belongs to its thread;
// nested holds count as one, the outermost.

#include <utility>

namespace zefa {

// Told when the outermost hold of its thread begins and when it ends.
class CalculationHoldWatcher {
 public:
  virtual ~CalculationHoldWatcher() = default;
  virtual void HoldBegins() = 0;
  virtual void HoldEnds() = 0;
};

namespace calculation_hold_detail {
inline thread_local int tDepth = 0;
inline thread_local CalculationHoldWatcher* tWatcher = nullptr;
}  // namespace calculation_hold_detail

class CalculationHold {
 public:
  CalculationHold() {
    using namespace calculation_hold_detail;
    if (tDepth++ == 0 && tWatcher != nullptr) tWatcher->HoldBegins();
  }
  ~CalculationHold() {
    using namespace calculation_hold_detail;
    if (--tDepth == 0 && tWatcher != nullptr) tWatcher->HoldEnds();
  }
  CalculationHold(const CalculationHold&) = delete;
  CalculationHold& operator=(const CalculationHold&) = delete;
};

// True while a CalculationHold of this thread lives.
inline bool CalculationHeld() { return calculation_hold_detail::tDepth > 0; }

// The watcher of the calling thread's holds (null: none); returns the one it replaces.
inline CalculationHoldWatcher* WatchCalculationHolds(CalculationHoldWatcher* watcher) {
  return std::exchange(calculation_hold_detail::tWatcher, watcher);
}

}  // namespace zefa
