#pragma once
// How a plot samples its curves, shared by the painter and the text export.

#include <optional>
#include <vector>

#include "plot/plot_content.h"

namespace zefa {

// Steps of a sampled curve of N intervals: 2N from N = 50 on, else 100.
int CurveSampleSteps(int n);

// Where a curve of N intervals is sampled between start and end: at the steps
// above and at each of its own points, in order, so that the line passes
// through its points.
std::vector<double> CurveSampleXs(const distribution2& curve, double start, double end);

// Interpolates one curve at many x: on its own x values (point curves) or on
// its uniform grid, with the order 2 linear, 3 parabolic (grid: four-point),
// 4 spline; with logs, interpolating logarithms. Values are not weighted.
class CurveSampler {
 public:
  CurveSampler(const PlotCurve& curve, bool pointCurve);
  double At(double x, int order, bool logs);

 private:
  distribution2& points_;
  std::optional<distribution> grid_;  // a plain copy: its spline needs no search for x
};

}  // namespace zefa
