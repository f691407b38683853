#pragma once
// Plots of each kind for the painting tests and the benchmark.

#include <QImage>
#include <memory>

#include "plot/my_plot.h"

namespace zefa::testing {

// Curves on a grid of the given points, each a shifted bell, spline-drawn.
std::unique_ptr<TMyPlot> MakeCurvePlot(int curves, int points);
// A chart of columns x rows cells with values over four decades and labels.
std::unique_ptr<TMyPlot> MakeChartPlot(int columns, int rows);
// Identification spots of a few fragments.
std::unique_ptr<TMyPlot> MakeSpotPlot();

// The plot painted over the whole image (a white page first), at the scale.
QImage PaintPlot(TMyPlot& plot, int width, int height, double scale = 1.0);

}  // namespace zefa::testing
