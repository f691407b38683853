#pragma once
// Widths (one standard deviation, MeV/c) of a fragment's momentum distribution
// along the beam (parallel) and across it (transverse). Width models (option
// "Momentum" "Method"): 0 Goldhaber, 1 Morrissey, 2 Friedman, 3 convolution.
// The projectile is gProjectile; M are nuclear masses (u), A mass numbers.

namespace zefa {

class Celement;

enum MomentumWidthModel : int {
  kWidthGoldhaber = 0,
  kWidthMorrissey = 1,
  kWidthFriedman = 2,
  kWidthConvolution = 3,
};

enum MomentumWidthCorrectionKind : int {
  kCoulombWidthCorrection = 0,
  kParticleMassWidthCorrection = 1,
};

// 0 when skip is set, else the option's model with the corrections.
double ParallelMomentumWidth(const Celement& fragment, bool skip);
// Widths in the projectile's frame (MeV/c); the laboratory's longitudinal width is gamma
// times it. Unknown models give -1. Friedman's width uses gFireball2; the convolution
// width is that of ParallelMomentumDistribution at the beam's energy over its gamma.
double MomentumWidth(const Celement& fragment, int model, bool corrections, bool skip);
// Parallel width in parallelWidth; the transverse width adds the deflection
// width "SigmaD" under projectile fragmentation.
double TransverseMomentumWidth(const Celement& fragment, bool skip, double& parallelWidth);
// sqrt(sigmaD^2 (Mf / Mp) q + s^2), q = (Mf - 1) / (Mp - 1) when both mass numbers exceed 1
// (else 1): the parallel width s widened across the beam by the orbital deflection.
double DeflectedTransverseWidth(const Celement& fragment, double sigmaD, double parallelWidth);
// sigma0 corrected for the Coulomb energy (kind 0) or the particle mass
// (kind 1); with respectOption a correction whose "sigma_corr" switch is 0 is skipped.
double MomentumWidthCorrection(int kind, double sigma0, const Celement& fragment, bool respectOption);
// sqrt(Af max(|Ap - Af|, 1) / max(Ap - 1, 1)): the width of the Goldhaber
// model in units of its sigma0.
double GoldhaberWidthFactor(double Ap, double Af);
// "Sigma0" x GoldhaberWidthFactor.
double GoldhaberWidth(double Ap, double Af);
// Width of a prefragment's distribution s carried to the fragment after the
// evaporation of A_F' - A_F nucleons at the prefragment's temperature.
double PrefragmentToFragmentWidth(const Celement& prefragment, const Celement& fragment, double s);
// Width of an evaporation residue from the recoils of the single-nucleon
// steps from the compound down to the residue at excitation E* (MeV).
double FusionResidueMomentumWidth(const Celement& compound, const Celement& residue, double excitation);

}  // namespace zefa
