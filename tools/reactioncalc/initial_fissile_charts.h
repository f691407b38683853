#pragma once
// The two charts of nuclides of the initial-fissile-nuclei search: the
// fissile nuclei of the region coloured by their fission cross section, and
// the fissile nuclei that feed the final fragment coloured by the fragment's
// cross section. One cell per nucleus (N +- 0.5 by Z +- 0.5); marker bands
// over the N and Z range from the beam to N_stop and Z_stop.

#include <vector>

namespace zefa {

class InitialFissileNucleiSearch;

struct IfnChart {
  std::vector<double> n, z, values;  // cell centres and values (mb); -777 is not drawn
  double nLow = 0, nHigh = 0, zLow = 0, zHigh = 0;  // axis ranges
  double nCentre = 0, nHalfWidth = 0, zCentre = 0, zHalfWidth = 0;  // marker bands
};

// Cells below this cross section (mb) are not drawn in the gated chart.
inline constexpr double kIfnLeastChartValue = 1e-20;

// The fissile nuclei of stage I; empty without a run.
IfnChart RegionChart(const InitialFissileNucleiSearch& search);
// The gated nuclei of stage II, the samples of a nucleus summed in one cell.
IfnChart GatedChart(const InitialFissileNucleiSearch& search);

}  // namespace zefa
