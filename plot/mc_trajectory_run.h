#pragma once
// The runs of the trajectory plots, where one axis is the position along the
// beam line and every event adds its whole trajectory, cell by cell along the
// line: McTrajectoryCountRun counts the trajectories of an envelope sampler in
// 16-bit cells (mode 30); McRateDensityRun adds the weight of each passed
// event per unit of the coordinate across the line into a density matrix
// (mode 29), sharing a weight between two neighbouring rows of the plot.

#include <functional>
#include <span>

#include "numerics/distribution.h"
#include "plot/mc_counting_run.h"
#include "plot/mc_density_matrix.h"
#include "plot/mc_event_source.h"
#include "plot/mc_records.h"
#include "plot/mc_slice_run.h"

namespace zefa {

inline constexpr double kTrajectoryRelevelInterval = 5000;

// The cells along the line as the window lays them out (the runs read it at
// every event: the window changes it with its layout).
struct McLineGrid {
  bool alongX = true;  // the line runs along the horizontal axis
  int cellsAlong = 0;
  // The value along the line at the centre of cell L along the line.
  std::function<double(int)> lineValue;
  McCellLocator locate;  // (x, y) to a cell, -1 outside
  // The rows of the plot space across a horizontal line (position up by one
  // is the next row up): a value's row, and the value of a row.
  std::function<int(double)> yPosition;
  std::function<double(int)> yValue;
  // What a weight is multiplied by in a cell of a rate-density plot (per unit
  // of the coordinate across the line).
  double cellScale = 1;
};

// How a weight at coordinate t is shared between the row at t and a neighbour.
struct WeightShare {
  double main = 0;
  double rest = 0;
  int restStep = 0;  // +1 the row above, -1 the row below, 0 none
};
// t between the row values below and at (a) or above and at (b): when just
// one holds and the rows below and above differ, the main part falls off
// linearly towards the neighbour on t's side, which takes the rest; otherwise
// (t exactly on a row, or rows that do not differ) all is the main part.
WeightShare ShareWeight(double w, double t, double below, double at, double above);

// Transports one event and fills an envelope (one point per cell along the
// line) with its trajectory; null when the sampler rejects the event.
using McEnvelopeSampler = std::function<const distribution*()>;

// Told the events of a slice before it begins (the sampler may transport them at once).
using McSlicePrefetch = std::function<void(int events)>;

class McTrajectoryCountRun : public McSliceRun {
 public:
  McTrajectoryCountRun(McEnvelopeSampler sample, const McLineGrid& grid, McCellMatrix& matrix,
                       McCounters& counters, McCellPainter paint, McSlicePrefetch prefetch = {});

 protected:
  void BeginSlice(int events) override {
    if (prefetch_) prefetch_(events);
  }
  Stop RunEvent() override;
  void Relevel() override { matrix_.FollowTopCount(paint_); }

 private:
  McEnvelopeSampler sample_;
  McSlicePrefetch prefetch_;
  const McLineGrid& grid_;
  McCellMatrix& matrix_;
  McCellPainter paint_;
};

// The curve's value at z by linear interpolation; 0 outside [0, length].
double ProfileValue(std::span<const double> curve, double length, double z);
using McProfileReader = std::function<McProfiles(int isotope)>;

class McRateDensityRun : public McSliceRun {
 public:
  // levelsChanged runs after each relevel.
  McRateDensityRun(McEventSource& source, McProfileReader profiles, const McLineGrid& grid, McDensityMatrix& matrix,
                   McCounters& counters, McCellPainter paint, std::function<void()> levelsChanged);

 protected:
  void BeginSlice(int events) override { source_.Prefetch(events); }
  Stop RunEvent() override;

 private:
  // Adds weight w at (z along, t across).
  void Deposit(double z, double t, double w);

  McEventSource& source_;
  McProfileReader profiles_;
  const McLineGrid& grid_;
  McDensityMatrix& matrix_;
  McCellPainter paint_;
  std::function<void()> levelsChanged_;
};

}  // namespace zefa
