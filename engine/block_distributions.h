#pragma once
// The curves of a per-block distribution plot: each of the first registry
// entries is transmitted through the line again, the distributions of the
// plotted block are copied per plot, every curve is scaled so that its
// integral is the entry's rate at the block (or at the yield gate downstream)
// and then to maximum 1 with its peak kept as the curve's value; ranges,
// slit, acceptance and rigidity markers follow. The window is made by the GUI.
//
// Units: positions mm, angles mrad, momenta MeV/c, energies MeV/u (MeV for
// the total kinetic energy), rigidities Tm and MJ/C; values pps per unit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/block_plot_kinds.h"
#include "numerics/distribution.h"

namespace zefa {

// Value of an entry that is not plotted.
inline constexpr double kNotPlotted = -777;

struct BlockPlotPanel {
  std::string title;  // set when the kind has two or more plots
  std::string xTitle;
  std::string yTitle;
  BlockPlotFrame frame{};
  bool visible = true;
  int resultElement = kNoResultElement;
  double xLow = 1e50, xHigh = -1e50, yLow = 1e50, yHigh = -1e50;
  double markerCentre = 0, markerHalf = 0;
  std::vector<std::unique_ptr<distribution>> curves;  // one per entry
  std::vector<double> values;                         // peak per entry, kNotPlotted
};

struct BlockDistributionPlot {
  int kind = 0;
  BLOCK* block = nullptr;
  BLOCK* gate = nullptr;  // the yield gate the curves were scaled to
  int markerPlane = 0;    // kinds 8, 11 and 12
  std::string title;
  std::string note;       // kinds 9 and 18: the block statistics of the last entry
  std::vector<BlockPlotPanel> panels;
};

// What the debug kinds (9, 10, 18) show: the abscissa coordinate (1 momentum
// .. 6 Y angle; kind 10 takes the energy) and whether the phase space that
// entered the block is shown instead of the one that left it.
struct DebugPlotChoice {
  int abscissa = 1;
  bool previous = false;
};

// The window title: the block's label, the kind's suffix and, for kinds 9
// and 18 showing the entering phase space, "Previous".
std::string BlockPlotTitle(const BlockPlotRequest& request, const DebugPlotChoice& debug);

// The plot of the request for the first `count` registry entries in their
// order (the caller sorts them); progress gets 100 x i / count before entry i.
// The main mechanism of the options is restored. A plot without a plotted
// entry gets the ranges -1..1 and 0..1. The debug kinds record the phase
// space at the block; kinds 9 and 18 keep its values unscaled with both
// ranges widened by 5 %, an entry that does not reach the block is left out.
BlockDistributionPlot ComputeBlockDistributions(const BlockPlotRequest& request, int count,
                                                const std::function<void(int)>& progress = {},
                                                const DebugPlotChoice& debug = {});

// The number of registry entries a plot shows: count, at most the
// "N_distributions" option (truncated).
int PlottedEntryCount(int count);

// The plane of the markers of kinds 8, 11 and 12 at the block (0 X, 1 Y).
int BlockPlotMarkerPlane(int kind, BLOCK* block);

}  // namespace zefa
