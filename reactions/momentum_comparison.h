#pragma once
// The parallel-momentum distributions of the three convolution variants of a
// fragment beside a Gaussian of the comparison width model, scaled to enclose
// equal areas: what the convolution dialog plots. Momenta in MeV/c, energies
// in MeV/u; the projectile is gProjectile on the target block's material.

#include <array>
#include <string>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class Celement;

// The comparison models of the convolution: the velocity model of the option,
// Morrissey's (5) in place of the convolution (3); the width model of the
// option, Morrissey's (1) in place of the convolution (3).
int ComparisonVelocityModel();
int ComparisonWidthModel();

struct MomentumComparison {
  static constexpr int kCurves = 4;  // the convolution variants 0..2, the Gaussian
  std::vector<distribution> curves;
  std::array<std::string, kCurves> names;
  std::array<double, kCurves> factors{};  // 100 x smallest integral / own integral
  double velocityRatio = 0;     // vv0 of the comparison velocity model
  double width = 0;             // comparison width x gamma (sigma_g)
  double centre = 0;            // momentum at the peak ratio vv0 + shift
  double reducedWidthDivisor = 1;  // GoldhaberWidthFactor (Ap, Af)
};

// The curves at beam energy E with `points` points (the Gaussian over
// centre +- 4 sigma_g, left and right sigma (1 -+ 0.01 "Asymmetry") sigma_g);
// each name carries its FWHM and right-side widths divided by the reduced-width
// divisor. "Convolution/Method" is as before afterwards.
MomentumComparison CompareMomentumDistributions(const Celement& fragment, double E, int points);

}  // namespace zefa
