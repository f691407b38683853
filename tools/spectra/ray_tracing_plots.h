#pragma once
// What the plots of the ray-tracing results are made of, without drawing:
// the axis titles and frames of the phase-space and trace plots, the plot
// range of a phase-space grid and the rectangle that sums all its counts,
// the rays a selection shows and the range of a trace plot over them.
// Frames are left, top, right, bottom on the plot window's 0..1000 scale.

#include <array>
#include <string>
#include <vector>

#include "tools/spectra/ray_tracing_intersections.h"
#include "tools/spectra/ray_tracing_traces.h"

namespace zefa {

struct MoterFrame {
  int left, top, right, bottom;
};

struct MoterPhasePlot {
  int xCoordinate, yCoordinate;
  const char* title;
  MoterFrame frame;
};

struct MoterRange {
  double xLow, xHigh, yLow, yHigh;
};

inline constexpr int kMoterGridCells = 51;
inline constexpr int kMoterSixPlots = 6;

// "X  [cm]" .. "dP/P [%]"; "" for an index outside the coordinates.
const char* MoterCoordinateTitle(int coordinate);
// The fixed pairs, titles and frames of the six-plot phase space; the
// trajectory plot uses the same frames.
const std::array<MoterPhasePlot, kMoterSixPlots>& MoterSixPhasePlots();
// Plot k of the twelve raw columns (4 columns, 3 rows) and of the nine field
// curves (3 columns, 3 rows).
MoterFrame MoterRawPlotFrame(int k);
MoterFrame MoterFieldPlotFrame(int k);

// The grid's range widened on each side by max(step, 0.01); an unfilled grid
// keeps its initial range.
MoterRange MoterPhaseSpaceRange(const MOTER_struct_plot& grid);
// The corners of the rectangle 0.2 steps inside the range, in drawing order.
std::array<std::array<double, 2>, 4> MoterContourCorners(const MoterRange& range, const MOTER_struct_plot& grid);

// Every ray for selection 0, else the ray at that position in file order
// (1 for the first); none for a position beyond the rays.
std::vector<MOTER_TraceRay*> MoterSelectedRays(const MoterTraceData& data, int selection);

enum class MoterTracePlot { kRaw, kField, kTrajectory };
// Range of curve `curve` of the plot kind over the rays: x over the raw grids
// (margin 10 % of the width) or over the present x of the derived curves
// (1 %), y over the present values with the same margin. The derived curves
// must be computed for the field and trajectory kinds.
MoterRange MoterTracePlotRange(const std::vector<MOTER_TraceRay*>& rays, MoterTracePlot kind, int curve);

// Note of the field plot: "B$i$ distribution modification : NO", or YES
// followed by the smoothing coefficient.
std::string MoterModificationNote(bool modify, double smoothing);

}  // namespace zefa
