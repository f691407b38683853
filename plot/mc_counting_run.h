#pragma once
// McCountingRun: the event loop of a Monte Carlo counting plot. Each event
// comes from the plot's event source; a passed pair is mapped to a cell of
// the matrix and a cell whose class rises is handed to the cell painter. Every
// kRelevelInterval tried events the levels follow a grown top count and the
// counted cells are repainted.

#include <functional>

#include "plot/mc_counting.h"
#include "plot/mc_event_source.h"
#include "plot/mc_slice_run.h"

namespace zefa {

// The events tried by an automatic two-fragment run before it stops.
inline constexpr int kAutomaticRunEventLimit = 100000;
inline constexpr double kRelevelInterval = 1e6;
// The two-fragment batch runs' view of a mode-26 run: 1 while it runs, 0 when
// it ended normally, -1 when the event limit stopped an automatic run, -2 when
// Escape stopped it.
inline int gFissionRunState = 0;

// The cell of a pair (x to the horizontal axis), -1 outside the cell area.
using McCellLocator = std::function<int(double x, double y)>;
// Paints cell index in colour class k.
using McCellPainter = std::function<void(int index, int k)>;

class McCountingRun : public McSliceRun {
 public:
  using CellLocator = McCellLocator;
  using CellPainter = McCellPainter;

  McCountingRun(int plotMode, McEventSource& source, McCellMatrix& matrix, McCounters& counters,
                CellLocator locate, CellPainter paint);

  void SetSwapAxes(bool swap) { swapAxes_ = swap; }
  // Two-fragment runs of the batch tools stop after eventLimit tried events.
  void SetAutomatic(bool automatic, double eventLimit = kAutomaticRunEventLimit) {
    automatic_ = automatic;
    eventLimit_ = eventLimit;
  }

 protected:
  void BeginSlice(int events) override { source_.Prefetch(events); }
  Stop RunEvent() override;
  void Relevel() override { matrix_.FollowTopCount(paint_); }

 private:
  // Counts one pair of an event that passed.
  void CountPair(const McEvent& event, const McPair& pair);

  McEventSource& source_;
  McCellMatrix& matrix_;
  CellLocator locate_;
  CellPainter paint_;
  bool swapAxes_ = false;
  bool automatic_ = false;
  double eventLimit_ = kAutomaticRunEventLimit;
};

}  // namespace zefa
