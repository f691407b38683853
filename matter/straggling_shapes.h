#pragma once
// Shapes of the energy-loss spread: the Moyal approximation of the Landau distribution
// (long tail on the low-energy side) for folding, and the random samplers of the Monte Carlo
// built once at start-up.

#include <memory>

#include "numerics/random_sampler.h"

namespace zefa {

// exp(-(lambda + exp(-lambda)) / 2) / sqrt(2 pi); its maximum is at lambda = 0.
double MoyalFunction(double lambda);

// Moyal energy density of width w with its most probable value at `mean`: k M((mean - x) k),
// k = 1.5 / w (w below 1e-10 taken as 1e-10). Its peak is as wide at half maximum as a
// Gaussian of standard deviation w (2.394 w against 2.355 w); its tail makes its standard
// deviation kMoyalStandardDeviation w.
double MoyalDensity(double x, double mean, double width);

// The standard deviation of MoyalDensity of width 1: pi / (sqrt(2) 1.5).
inline constexpr double kMoyalStandardDeviation = 1.4809609793861218;

// Sets the distribution's range to [-44 w, 4 w] and fills it with MoyalDensity(x, 0, w);
// false when w was below 1e-10 (and then taken as 1e-10).
bool FillMoyalDistribution(distribution& d, double width);

// Intervals of the Landau sampler's table over [-44, 4] (steps of 0.023): read through its
// three-point interpolation, the draws' peak is then as wide at half maximum as the shape's
// (128 intervals made it 1.5 % wider and uneven on the steep side).
inline constexpr int kLandauSamplerIntervals = 2048;

// The samplers, created by start-up (kLandauSamplerIntervals and gDefaultBinCount points)
// and filled by the Build functions.
extern std::unique_ptr<distribution2P> gLandauSampler;
extern std::unique_ptr<distribution2P> gPlateauSampler;
// The mean of the unit shape the Landau sampler was built from.
extern double gLandauSamplerMean;

// The Moyal shape of unit scale with its most probable value at 0, over [-44, 4].
void BuildLandauSampler();
// The symmetric plateau shape on [-1, 1] (the polynomial bell of the beam shapes).
void BuildPlateauSampler();

// A random energy with the Moyal spread of width w (its long tail towards low energies)
// whose mean is `mean`; the mean itself for w below 1e-10 or before the sampler is built.
double SampleLandauStraggling(double mean, double width);

// A random value between a and b (b = a + 0.1 when equal) with the plateau shape.
double SamplePlateau(double a, double b);

}  // namespace zefa
