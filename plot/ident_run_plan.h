#pragma once
// The cells of a two-dimensional identification Monte Carlo run: which
// registry entries (and, with RF folding, which RF bunch) become sampler
// cells, their rates and the three weight tables of the sampler.

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "plot/plot_content.h"

namespace zefa {

struct IdentCellPlan {
  std::vector<int> entries;  // registry entry of cell k
  std::vector<int> bunches;  // RF bunch of cell k (0 without folding)
  std::vector<double> rates;
  double summedRate = 0;     // the rates of the first pass over the registry
  // Weight tables 0..2: the rate, and the rate scaled by the peak's second
  // and third value over its first (0 when the first is not above 1e-90).
  std::array<std::vector<double>, 3> weights;
};

// entryCount registry entries, of which `selected` are taken, cycled `periods`
// times with RF folding; no cells when the first plot has no peaks.
IdentCellPlan PlanIdentCells(int entryCount, std::span<const PlotPeak> peaks, bool rfFolding, int periods,
                             const std::function<bool(int entry)>& selected,
                             const std::function<double(int entry)>& rate);

// The sampler's lower axis limit: never below 0 for energies, energy losses,
// times of flight, Z, A/Q and ranges.
double IdentAxisLow(int quantityCode, double low);

}  // namespace zefa
