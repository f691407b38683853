/*
 * Evaluates a radius-weighted Gaussian whose extreme lies at r = sigma, about 0.607 * amplitude /
 * sigma.
 */
#include "numerics/gaussian_radial_density.h"

#include <cmath>

namespace zefa {

double GaussianRadialDensity(double r, double sigma, double amplitude) {
  if (r < 0 || sigma < 1e-10) return 0;
  return amplitude * r / (sigma * sigma) * std::exp(-r * r / (2 * sigma * sigma));
}

}  // namespace zefa
