#pragma once
// How a plot samples its curves, shared by the painter and the text export.

#include "plot/plot_content.h"

namespace zefa {

// Steps of a sampled curve of N intervals: 2N from N = 50 on, else 100.
int CurveSampleSteps(int n);

// The curve's value at x interpolated with the order (2 linear, 3 parabolic,
// 4 spline): on its own x values (pointCurve) or on its uniform grid; with
// logs, interpolating logarithms. Not weighted.
double InterpolateCurve(const PlotCurve& curve, double x, int order, bool logs, bool pointCurve);

}  // namespace zefa
