#pragma once
// McSliceRun: what every Monte Carlo plot run shares. A timer of the window
// runs slices of events; every check interval of tried events the rates are
// sampled and the interval adapted by the plot mode's rule, and every relevel
// interval of tried events the run may recompute its levels and repaint.

#include "plot/mc_counting.h"

namespace zefa {

class McSliceRun {
 public:
  enum class Stop { kSliceDone, kEventLimit, kInputExhausted, kSourceFinished };

  virtual ~McSliceRun() = default;

  // Starts the rate bookkeeping of a new stretch of running at time now (s).
  void Begin(double now);
  // Runs up to `events` events; the counters fold after each.
  Stop RunSlice(int events);
  // The rate sample when a check interval of tried events has passed since
  // the last one; true when it was taken.
  bool SampleRates(double now);

  int CheckInterval() const { return checkInterval_; }
  long CurrentRate() const { return currentRate_; }
  double AverageRate() const { return averageRate_; }
  double RunningSeconds() const { return runningSeconds_; }

 protected:
  McSliceRun(int plotMode, McCounters& counters, double relevelInterval);
  // A slice of `events` events begins.
  virtual void BeginSlice(int /*events*/) {}
  // One event; kSliceDone to go on.
  virtual Stop RunEvent() = 0;
  // Called every relevel interval of tried events.
  virtual void Relevel() {}

  McCounters& counters_;

 private:
  McCheckRule rule_;
  double relevelInterval_;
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
