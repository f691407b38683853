#pragma once
// How a plot samples its curves, shared by the painter and the text export.

#include <optional>

#include "plot/plot_content.h"

namespace zefa {

// Steps of a sampled curve of N intervals: 2N from N = 50 on, else 100.
int CurveSampleSteps(int n);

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
