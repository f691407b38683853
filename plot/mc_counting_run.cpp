#include "plot/mc_counting_run.h"

#include <algorithm>
#include <utility>

namespace zefa {

McCountingRun::McCountingRun(int plotMode, McEventSource& source, McCellMatrix& matrix, McCounters& counters,
                             CellLocator locate, CellPainter paint)
    : mode_(plotMode),
      source_(source),
      matrix_(matrix),
      counters_(counters),
      locate_(std::move(locate)),
      paint_(std::move(paint)),
      checkInterval_(InitialCheckInterval(plotMode)) {}

void McCountingRun::Begin(double now) {
  currentRate_ = 0;
  averageRate_ = 0;
  runningSeconds_ = 0;
  lastTime_ = now;
  passedAtStart_ = passedAtLastSample_ = counters_.PassedTotal();
  triedAtLastCheck_ = counters_.TriedTotal();
  nextRelevel_ = triedAtLastCheck_ + kRelevelInterval;
  checkInterval_ = InitialCheckInterval(mode_);
}

McCountingRun::Stop McCountingRun::RunSlice(int events) {
  for (int n = 0; n < events; ++n) {
    ++counters_.tried;
    const McEvent event = source_.Next();
    if (InputRaysExhausted(event.code)) {
      --counters_.tried;
      return Stop::kInputExhausted;
    }
    if (event.code >= 0) {
      if (event.first.Valid()) CountPair(event, event.first);
      if (event.second.Valid()) {
        if (event.code == 2) --counters_.passed;
        CountPair(event, event.second);
      }
    }
    counters_.Fold();
    if (source_.Finished()) return Stop::kSourceFinished;
    if (automatic_ && counters_.TriedTotal() > kAutomaticRunEventLimit) return Stop::kEventLimit;
  }
  return Stop::kSliceDone;
}

void McCountingRun::CountPair(const McEvent& event, const McPair& pair) {
  source_.Passed(event, pair);
  const int index = swapAxes_ ? locate_(pair.y, pair.x) : locate_(pair.x, pair.y);
  if (index >= 0) {
    const int k = matrix_.Add(index);
    if (k >= 0) paint_(std::min(index, matrix_.CellCount() - 1), k);
  }
  ++counters_.passed;
}

bool McCountingRun::SampleRates(double now) {
  const double tried = counters_.TriedTotal();
  if (tried - triedAtLastCheck_ < checkInterval_) return false;
  triedAtLastCheck_ = tried;
  const double elapsed = now - lastTime_;
  runningSeconds_ += elapsed;
  const double passed = counters_.PassedTotal();
  averageRate_ = (passed - passedAtStart_) / std::max(runningSeconds_, 1.0);
  if (elapsed > 0) {
    lastTime_ = now;
    currentRate_ = static_cast<long>((passed - passedAtLastSample_) / elapsed);
    checkInterval_ = NextCheckInterval(checkInterval_, currentRate_);
    passedAtLastSample_ = passed;
  }
  if (tried >= nextRelevel_) {
    nextRelevel_ = tried + kRelevelInterval;
    if (matrix_.Levels().back() + 2 < matrix_.TopCount() && matrix_.UpdateLevels()) matrix_.RepaintCounted(paint_);
  }
  return true;
}

}  // namespace zefa
