/*
 * Fills the trajectory plots, where one event marks many cells along the line. The count run
 * follows an envelope and adds one count per cell; the rate-density run reads two curves per
 * isotope and deposits one as weight at the coordinate given by the other. Both read the grid at
 * each event, and its alongX decides which axis carries the position along the line.
 */
#include "plot/mc_trajectory_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/constants.h"
#include "plot/mc_density_legend.h"

namespace zefa {

namespace {

constexpr int kRelevelEvery = 100;  // passed events of a rate-density run

}  // namespace

WeightShare ShareWeight(double w, double t, double below, double at, double above) {
  const bool a = IsBetween(t, below, at), b = IsBetween(t, above, at);
  if (a != b && below != above) {
    if (b && at != above) {
      const double main = w * std::fabs((above - t) / (at - above));
      return {main, w - main, +1};
    }
    if (a && at != below) {
      const double main = w * std::fabs((below - t) / (at - below));
      return {main, w - main, -1};
    }
  }
  return {w, 0, 0};
}

McTrajectoryCountRun::McTrajectoryCountRun(McEnvelopeSampler sample, const McLineGrid& grid, McCellMatrix& matrix,
                                           McCounters& counters, McCellPainter paint, McSlicePrefetch prefetch)
    : McSliceRun(30, counters, kTrajectoryRelevelInterval),
      sample_(std::move(sample)),
      prefetch_(std::move(prefetch)),
      grid_(grid),
      matrix_(matrix),
      paint_(std::move(paint)) {}

McSliceRun::Stop McTrajectoryCountRun::RunEvent() {
  ++counters_.tried;
  const distribution* envelope = sample_();
  // A rejected event stays counted as tried, so it lowers the efficiency, and the slice goes on.
  if (!envelope) return Stop::kSliceDone;
  const int points = envelope->GetN() + 1;
  for (int L = 0; L < grid_.cellsAlong && L < points; ++L) {
    const double v = envelope->GetValue(L);
    // An absent value ends the trajectory here; the cells already filled stay and the event still
    // counts as passed. A point outside the plot is only skipped, since later points may lie
    // inside again.
    if (v == kAbsentValue) break;
    const double along = grid_.lineValue(L);
    const int index = grid_.alongX ? grid_.locate(along, v) : grid_.locate(v, along);
    if (index < 0) continue;
    const int k = matrix_.Add(index);
    if (k >= 0) paint_(index, k);
  }
  ++counters_.passed;
  return Stop::kSliceDone;
}

double ProfileValue(std::span<const double> curve, double length, double z) {
  const int n = static_cast<int>(curve.size()) - 1;
  if (n < 1 || !(length > 0) || z < 0 || z > length) return 0;
  // Five points over a length of 8 give n = 4, so z = 3 yields u = 1.5, halfway between points 1
  // and 2. At z = length u equals n, and the minimum keeps i + 1 inside the curve.
  const double u = z / length * n;
  const int i = std::min(static_cast<int>(u), n - 1);
  return curve[i] + (u - i) * (curve[i + 1] - curve[i]);
}

// The infinite interval keeps SampleRates from calling Relevel once Begin has run; this run renews
// its levels itself, by passed events.
McRateDensityRun::McRateDensityRun(McEventSource& source, McProfileReader profiles, const McLineGrid& grid,
                                   McDensityMatrix& matrix, McCounters& counters, McCellPainter paint,
                                   std::function<void()> levelsChanged)
    : McSliceRun(29, counters, std::numeric_limits<double>::infinity()),
      source_(source),
      profiles_(std::move(profiles)),
      grid_(grid),
      matrix_(matrix),
      paint_(std::move(paint)),
      levelsChanged_(std::move(levelsChanged)) {}

McSliceRun::Stop McRateDensityRun::RunEvent() {
  ++counters_.tried;
  const McEvent event = source_.Next();
  if (InputRaysExhausted(event.code)) {
    // The input ended without giving an event, so the try is taken back and the efficiency is not
    // lowered.
    --counters_.tried;
    return Stop::kInputExhausted;
  }
  if (event.code >= 0 && event.first.Valid()) {
    source_.Passed(event, event.first);
    const McProfiles p = profiles_(event.isotope);
    for (int L = 0; L < grid_.cellsAlong; ++L) {
      const double z = grid_.lineValue(L);
      const double first = ProfileValue(p.first, p.length, z), second = ProfileValue(p.second, p.length, z);
      // The curves swap roles with the axes: the one across the line gives the coordinate, the
      // other the weight.
      if (grid_.alongX) {
        Deposit(z, second, first);
      } else {
        Deposit(z, first, second);
      }
    }
    ++counters_.passed;
    matrix_.CountPassed();
    // True at 1, 101, 201 and so on, so the first passed event already sets levels. This precedes
    // the repaint, which then works with the new ones.
    if (static_cast<long long>(matrix_.Passed()) % kRelevelEvery == 1) {
      matrix_.Relevel();
      if (levelsChanged_) levelsChanged_();
    }
    matrix_.RepaintChanged(paint_);
  }
  return source_.Finished() ? Stop::kSourceFinished : Stop::kSliceDone;
}

void McRateDensityRun::Deposit(double z, double t, double w) {
  WeightShare share{w, 0, 0};
  int row = 0;
  // Only a horizontal line shares a weight between rows; otherwise all of it goes to the cell at
  // t.
  if (grid_.alongX) {
    row = grid_.yPosition(t);
    share = ShareWeight(w, t, grid_.yValue(row - 1), grid_.yValue(row), grid_.yValue(row + 1));
  }
  const auto add = [&](double y, double amount) {
    const int index = grid_.alongX ? grid_.locate(z, y) : grid_.locate(y, z);
    // A part that falls outside the plot is dropped, not moved to the other row.
    if (index >= 0) matrix_.Add(index, amount * grid_.cellScale);
  };
  if (share.main > 0) add(t, share.main);
  if (share.rest > 0 && share.restStep != 0) add(grid_.yValue(row + share.restStep), share.rest);
}

}  // namespace zefa
