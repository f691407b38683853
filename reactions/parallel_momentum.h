#pragma once
// The parallel-momentum distribution of a fragment (convolution model): a
// Gaussian from the abrasion stage folded with an exponential low-momentum tail
// from friction, with the figures derived from it (width, mean and peak
// velocity ratios, side widths). Momenta in MeV/c of the bare nucleus.

#include <memory>

namespace zefa {

class Celement;
class distribution;

// Figures of the last computed distribution.
struct MomentumDistributionResult {
  double peakVelocityRatio = 0;  // beta at the peak centroid / beta of the beam energy
  double meanVelocityRatio = 0;  // beta at the mean momentum / beta of the beam energy
  double sigma = 0;              // FWHM / 2.3548, MeV/c
  double tailSlope = 0;          // slope lambda of the exponential part, MeV/c
  double separationEnergy = 0;   // energy E_s that set the slope, MeV
  double rightSigma = 0;         // half-maximum widths right and left of the peak
  double leftSigma = 0;
  double fwhm = 0;               // MeV/c
};

// Per thread, as the distribution: each thread reads what its own last call computed.
inline thread_local constinit MomentumDistributionResult gMomentumDistributionResult{};
// Refilled by every call of ParallelMomentumDistribution; start-up creates the
// calling thread's (a thread's is made on its first use).
inline thread_local std::unique_ptr<distribution> gParallelMomentumDistribution;

void CreateParallelMomentumDistribution();
void FreeParallelMomentumDistribution();

// Distribution of the fragment's momentum along the beam at beam energy E
// (MeV/u), against gProjectile on the material of the target block; fills
// gMomentumDistributionResult. symmetryMode -1 takes the option "Symmetry";
// velocityFactor multiplies the velocity of the distribution (1: none).
// Returns gParallelMomentumDistribution: callers copy what they keep.
distribution& ParallelMomentumDistribution(const Celement& fragment, double E, int symmetryMode,
                                           double velocityFactor);

}  // namespace zefa
