#pragma once
// One phase-space plot of the ray-tracing results: the counting grid of two
// coordinates drawn as cells, with a rectangle over the whole range whose
// statistics count every ray.

#include <string>

#include "plot/my_plot.h"
#include "tools/spectra/ray_tracing_intersections.h"
#include "tools/spectra/ray_tracing_plots.h"

namespace zefa {

// "<coordinate title> :  <location text>".
std::string MoterAxisTitle(int coordinate, const std::string& locationText);

// Fills the grid and lays the plot out in the frame: its range, the cells
// when the grid filled, the axis titles, the summing rectangle and a linear
// colour scale from 1 count in steps of 1. Returns the grid's Fill result.
int FillMoterPhaseSpacePlot(TMyPlot& plot, const MoterFrame& frame, MOTER_struct_plot& grid, const std::string& xTitle,
                            const std::string& yTitle);

}  // namespace zefa
