/*
 * Runs one event at a time for the slice loop of its base class: takes it from the source, updates
 * the tried and passed counters, and sends valid pairs through the locator to the matrix and
 * painter.
 */
#include "plot/mc_counting_run.h"

#include <algorithm>
#include <utility>

namespace zefa {

McCountingRun::McCountingRun(int plotMode, McEventSource& source, McCellMatrix& matrix, McCounters& counters,
                             CellLocator locate, CellPainter paint)
    : McSliceRun(plotMode, counters, kRelevelInterval),
      source_(source),
      matrix_(matrix),
      locate_(std::move(locate)),
      paint_(std::move(paint)) {}

McSliceRun::Stop McCountingRun::RunEvent() {
  if (source_.Finished()) return Stop::kSourceFinished;  // before its first event too
  ++counters_.tried;
  const McEvent event = source_.Next();
  if (InputRaysExhausted(event.code)) {
    // The exhausted input gave no ray, so the attempt is taken back and does not lower the
    // efficiency.
    --counters_.tried;
    return Stop::kInputExhausted;
  }
  if (event.code >= 0) {
    if (event.first.Valid()) CountPair(event, event.first);
    if (event.second.Valid()) {
      // CountPair raises passed for each pair; taking one back makes an event with both fragments
      // registered count once.
      if (event.code == 2) --counters_.passed;
      CountPair(event, event.second);
    }
  }
  if (source_.Finished()) return Stop::kSourceFinished;
  if (automatic_ && counters_.TriedTotal() > eventLimit_) return Stop::kEventLimit;
  return Stop::kSliceDone;
}

void McCountingRun::CountPair(const McEvent& event, const McPair& pair) {
  // The source is told, and passed is raised below, even when the pair falls outside the cell
  // area.
  source_.Passed(event, pair);
  const int index = swapAxes_ ? locate_(pair.y, pair.x) : locate_(pair.x, pair.y);
  if (index >= 0) {
    const int k = matrix_.Add(index);
    if (k >= 0) paint_(std::min(index, matrix_.CellCount() - 1), k);
  }
  ++counters_.passed;
}

}  // namespace zefa
