#pragma once
// The markers the Monte Carlo run driver puts on its plot: the block markers
// of an envelope plot (one band per block along the line, from the stripper
// on) and the marker band of each axis.

#include <vector>

#include "plot/block_plot_position.h"

namespace zefa {

class BLOCK;
struct TransPlot_component;

// Thickness (mm) of a block's material, the gas of a gas-filled separator;
// 0 for a block without matter.
double McLayerThickness(BLOCK* block);

// The blocks behind the stripper up to and including the first Faraday cup or
// `last`, whichever comes first, in line order. Each band runs along the line
// over the block's length less 0.01 m at both ends, the path starting at 0;
// optical blocks span the outer slit bounds of the plane across (type 0: x,
// type 2: y), turned back into the line's frame unless `localFrame`; other
// blocks, or any other type across, span -100000..100000. The kind is the
// block's, 18 for multipole and electric-quadrupole drifts. With the line
// along y the two extents change places.
std::vector<BlockPlotPosition> EnvelopeBlockMarkers(BLOCK* last, int acrossType, bool localFrame, bool lineAlongX);

// An axis's marker band: over 0..thickness of its block's material for a
// range axis, else 0.5e-10 wide at 0.5e-10.
struct McMarkerBand {
  double halfWidth;
  double centre;
};
McMarkerBand McAxisMarker(const TransPlot_component& axis);

}  // namespace zefa
