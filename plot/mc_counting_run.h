#pragma once
// McCountingRun: the event loop of a Monte Carlo counting plot, run in slices
// (a timer of the window calls RunSlice). Each event comes from the plot's
// event source; a passed pair is mapped to a cell of the matrix and a cell
// whose class rises is handed to the cell painter. Every check interval of
// tried events the rates are sampled and the interval adapted.

#include <functional>

#include "plot/mc_counting.h"
#include "plot/mc_event_source.h"

namespace zefa {

// The events tried by an automatic two-fragment run before it stops.
inline constexpr int kAutomaticRunEventLimit = 100000;
inline constexpr double kRelevelInterval = 1e6;
// The two-fragment batch runs' view of a mode-26 run: 1 while it runs, 0 when
// it ended normally, -1 when the event limit stopped an automatic run, -2 when
// Escape stopped it.
inline int gFissionRunState = 0;

class McCountingRun {
 public:
  // The cell of a pair (x to the horizontal axis), -1 outside the cell area.
  using CellLocator = std::function<int(double x, double y)>;
  // Paints cell index in colour class k.
  using CellPainter = std::function<void(int index, int k)>;

  enum class Stop { kSliceDone, kEventLimit, kInputExhausted, kSourceFinished };

  McCountingRun(int plotMode, McEventSource& source, McCellMatrix& matrix, McCounters& counters,
                CellLocator locate, CellPainter paint);

  void SetSwapAxes(bool swap) { swapAxes_ = swap; }
  // Two-fragment runs of the batch tools stop after kAutomaticRunEventLimit.
  void SetAutomatic(bool automatic) { automatic_ = automatic; }
  // Starts the rate bookkeeping of a new stretch of running at time now (s).
  void Begin(double now);
  // Runs up to `events` events.
  Stop RunSlice(int events);
  // The rate sample when a check interval of tried events has passed since
  // the last one; true when it was taken. Every kRelevelInterval tried events
  // the levels follow a grown top count and the counted cells are repainted.
  bool SampleRates(double now);

  int CheckInterval() const { return checkInterval_; }
  long CurrentRate() const { return currentRate_; }
  double AverageRate() const { return averageRate_; }
  double RunningSeconds() const { return runningSeconds_; }

 private:
  // Counts one pair of an event that passed.
  void CountPair(const McEvent& event, const McPair& pair);

  int mode_;
  McEventSource& source_;
  McCellMatrix& matrix_;
  McCounters& counters_;
  CellLocator locate_;
  CellPainter paint_;
  bool swapAxes_ = false;
  bool automatic_ = false;
  int checkInterval_;
  long currentRate_ = 0;
  double averageRate_ = 0;
  double runningSeconds_ = 0;
  double lastTime_ = 0;
  double passedAtStart_ = 0;
  double passedAtLastSample_ = 0;
  double triedAtLastCheck_ = 0;
  double nextRelevel_ = 0;
};

}  // namespace zefa
