/*
 * Runs events in slices and measures the speed of the run. Begin must come before the first
 * sample, because it stores the counts and the time from which later rates are taken as
 * differences. RunSlice folds the counters even after the event that ends a slice early.
 */
#include "plot/mc_slice_run.h"

#include <algorithm>

namespace zefa {

McSliceRun::McSliceRun(int plotMode, McCounters& counters, double relevelInterval)
    : counters_(counters),
      rule_(CheckRule(plotMode)),
      relevelInterval_(relevelInterval),
      checkInterval_(rule_.initial) {}

void McSliceRun::Begin(double now) {
  currentRate_ = 0;
  averageRate_ = 0;
  runningSeconds_ = 0;
  lastTime_ = now;
  passedAtStart_ = passedAtLastSample_ = counters_.PassedTotal();
  triedAtLastCheck_ = counters_.TriedTotal();
  nextRelevel_ = triedAtLastCheck_ + relevelInterval_;
  checkInterval_ = rule_.initial;
}

McSliceRun::Stop McSliceRun::RunSlice(int events) {
  BeginSlice(events);
  for (int n = 0; n < events; ++n) {
    const Stop stop = RunEvent();
    counters_.Fold();
    if (stop != Stop::kSliceDone) return stop;
  }
  return Stop::kSliceDone;
}

bool McSliceRun::SampleRates(double now) {
  const double tried = counters_.TriedTotal();
  // Tested ahead of the check interval, so levels are renewed even when no sample is due.
  if (tried >= nextRelevel_) {
    nextRelevel_ = tried + relevelInterval_;
    Relevel();
  }
  if (tried - triedAtLastCheck_ < checkInterval_) return false;
  triedAtLastCheck_ = tried;
  const double elapsed = now - lastTime_;
  runningSeconds_ += elapsed;
  const double passed = counters_.PassedTotal();
  // At least one second is assumed: 50 passed in 0.2 s average 50 per second, not 250.
  averageRate_ = (passed - passedAtStart_) / std::max(runningSeconds_, 1.0);
  if (elapsed > 0) {
    lastTime_ = now;
    currentRate_ = static_cast<long>((passed - passedAtLastSample_) / elapsed);
    checkInterval_ = NextCheckInterval(checkInterval_, currentRate_, rule_);
    passedAtLastSample_ = passed;
  }
  return true;
}

}  // namespace zefa
