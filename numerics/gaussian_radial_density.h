#pragma once
// Radial density of a round two-dimensional Gaussian spot.

namespace zefa {

// 2 pi r times the 2-D Gaussian density amplitude / (2 pi sigma^2) exp(-r^2 / (2 sigma^2));
// 0 for r < 0 or sigma < 1e-10. With sigma = amplitude = 1 it is r exp(-r^2 / 2).
double GaussianRadialDensity(double r, double sigma, double amplitude);

}  // namespace zefa
