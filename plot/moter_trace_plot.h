#pragma once
// The trace plots of the ray-tracing results: one curve of every selected
// ray in one plot, and the block markers of the traced line.

#include <vector>

#include "plot/block_plot_position.h"
#include "plot/my_plot.h"
#include "tools/spectra/ray_tracing_plots.h"
#include "tools/spectra/ray_tracing_traces.h"

namespace zefa {

// One marker per block over its start..end: variant 0 over the full height,
// 1 the band of its X half-aperture, 2 of its Y half-aperture (full height
// when that aperture is not positive).
std::vector<BlockPlotPosition> MoterBlockMarkers(const std::vector<MOTER_block>& blocks, int variant);

// Lays out plot `curve` of the kind in the frame with the rays' curves named
// by their ray numbers, the curve's title, a line at y 0 and the markers.
// Nothing without a ray. The derived curves must be computed for the field
// and trajectory kinds.
void FillMoterTracePlot(TMyPlot& plot, MoterTracePlot kind, int curve, const std::vector<MOTER_TraceRay*>& rays,
                        const MoterFrame& frame, const std::vector<BlockPlotPosition>& markers);

}  // namespace zefa
