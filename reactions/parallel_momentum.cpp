/*
 * Computes the momentum distribution of one fragment on a shared per-thread grid, together with
 * its summary figures. ParallelMomentumDistribution first diverts pick-up products to their base
 * nucleus and may call itself for a symmetric partner. ShapeOf then derives the centre, widths and
 * tail from the prefragment search, and SetConvolution fills the grid, with SetPlainGaussian as
 * the fallback. Shifts along the momentum axis come last, before the final figures are read.
 * Nested calls write the same grid and result, so whatever is needed from them has to be saved
 * before the next fill.
 */
#include "reactions/parallel_momentum.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "reactions/prefragment_search.h"
#include "foundation/constants.h"
#include "foundation/error_function.h"
#include "foundation/kinematics.h"
#include "foundation/nuclear_properties.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "foundation/coulomb_barriers.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Separation-energy methods of "Convolution" "Method".
enum ConvolutionEnergyMethod : int { kEnergyFromQValue = 0, kEnergyFromSurface = 1, kEnergyFromAbrasion = 2 };

// erfc(19.9) is about 3e-174; from this argument on SetConvolution continues the curve with a
// scaled Gaussian instead of calling Erfc.
inline constexpr double kLargestErfcArgument = 19.9;

// What sets the shape: the centre p0 (MeV/c), the widths of the Gaussian part,
// the tail slope lambda and its shift, the beam velocity.
struct ConvolutionShape {
  double p0 = 0;
  double sigma = 0;       // width of the plain Gaussian
  double sigmaTail = 0;   // sqrt(beta) sigma, the Gaussian part of the convolution
  double lambda = 0;
  double shift = 0;
  double beta = 0;
  double separationEnergy = 0;
};

distribution& WorkDistribution() {
  if (!gParallelMomentumDistribution) CreateParallelMomentumDistribution();
  return *gParallelMomentumDistribution;
}

// The Q value counts as at least 8 MeV, and the abrasion estimate gives 140 MeV for dA = 10. A
// negative energy becomes 0.1 so that a tail remains, while an exact zero passes through and later
// selects the plain Gaussian.
double SeparationEnergy(int method, const Celement& prefragment, double Mpre, double dA) {
  double Es = 0;
  switch (method) {
    case kEnergyFromQValue: Es = std::max(FragmentQValue(prefragment, TargetNucleus()), 8.0); break;
    case kEnergyFromSurface:
      Es = PrefragmentExcitation(*gFireball2, static_cast<int>(Mpre), false, false, true);
      break;
    default: Es = 14 * dA; break;
  }
  return Es < 0 ? 0.1 : Es;
}

ConvolutionShape ShapeOf(const Celement& fragment, double E) {
  const int method = std::clamp(gOptions->ConvolutionMethod, 0, 2);
  const double Mp = gProjectile->GetNuclearMass();
  Celement prefragment = fragment;
  double Mpre = FindPrefragment(*gFireball2, fragment, prefragment);
  const double dA = std::max(std::fabs(Mp - Mpre), 1.0);
  ConvolutionShape s;
  s.separationEnergy = SeparationEnergy(method, prefragment, Mpre, dA);
  // For the projectile itself the zero energy makes the caller take the plain Gaussian. dA keeps
  // its value of at least 1, so the mass factor of sigma does not vanish.
  if (fragment.IsSameNucleus(*gProjectile)) {
    s.separationEnergy = 0;
    Mpre = Mp;
  }
  const double m = Mp - 1 > 1 ? Mp - 1 : 1.0;
  s.beta = BetaFromEnergy(E);
  s.p0 = NuclearMomentumFromEnergy(fragment, E);
  if (s.beta > 0) {
    s.lambda = std::sqrt(std::fabs(s.separationEnergy) * Mpre) / s.beta * gOptions->ConvolutionCoef[method];
  } else {
    // The velocity ratios are later divided by beta, so it must not stay zero.
    s.beta = 1e-5;
    s.lambda = 1;
  }
  s.shift = s.lambda * gOptions->ConvolutionShift[method];
  const double C = CoulombFactor(fragment, gTargetBlock->Material(), E);
  const double c = C > 0 ? std::sqrt(C) : 0.1;
  // The mass factor for Mp = 40, Mpre = 30 and dA = 10 is sqrt(30 * 10 / 39) = 2.77.
  s.sigma = std::sqrt(Mpre * dA / m) * gFragmentationSettings.convolutionSigma * c * GammaFromEnergy(E);
  s.sigmaTail = std::sqrt(s.beta) * s.sigma;
  return s;
}

void SetPlainGaussian(distribution& d, const ConvolutionShape& s) {
  d.SetGaussianRange(s.p0 - 3 * s.sigma, s.p0 + 3 * s.sigma, s.p0, s.sigma);
}

// The Gaussian folded with the exponential tail towards low momenta:
// 0.5 exp(z) erfc(w). false when the tail cannot be evaluated on this grid.
bool SetConvolution(distribution& d, const ConvolutionShape& s) {
  const double p0 = s.p0, st = s.sigmaTail, lambda = s.lambda;
  // Six tail lengths below the centre and four widths above it, with the lower edge kept just
  // above zero momentum. For p0 = 10000, st = 200 and lambda = 300 the grid runs from 7000.01 to
  // 10800.
  d.SetRange(p0 - std::min(6 * (st + lambda), p0) + 1e-6 * p0, p0 + 4 * st);
  const int n = d.GetN();
  const double s2 = st * st / lambda;
  const double k = 1 / (std::sqrt(2.0) * st);
  std::vector<double> values(n + 1);
  double G = 0;  // Gaussian over erfc at the last point computed directly
  for (int i = 0; i <= n; ++i) {
    const double dx = d.GetX(i) - p0;
    const double z = (dx + s2 / 2 - s.shift) / lambda;
    const double w = (dx + s2 - s.shift) * k;
    // w grows with momentum, so reaching the limit in the lower half would leave more than half of
    // the grid without a direct erfc. Returning early leaves the new range with old contents,
    // which is harmless only because the caller then refills the grid with SetPlainGaussian.
    if (z > 2000 || lambda <= 0 || (w >= kLargestErfcArgument && i < n / 2)) return false;
    const double g = std::exp(-dx * dx / (std::sqrt(2.0) * st * st));
    double e = 0;
    if (w < kLargestErfcArgument) {
      e = Erfc(w);
      // The floor keeps the ratio G finite when erfc becomes tiny.
      if (std::fabs(e) < 1e-170) e = std::copysign(1e-170, e);
      G = g / e;
    } else {
      // Dividing by the last directly computed ratio joins this branch to the erfc branch without
      // a jump in scale.
      e = g / std::max(G, 1e-50);
    }
    // The exponent is capped at 100 to prevent overflow, and negative products are cut to zero.
    values[i] = std::max(0.5 * std::exp(std::min(z, 100.0)) * e, 0.0);
  }
  d.SetValues(values.data());
  return d.RecomputeMean() > 0;
}

double MeanVelocityRatio(distribution& d, const Celement& fragment, double beta) {
  return NuclearBetaFromMomentum(fragment, d.RecomputeMean()) / beta;
}

// The distribution of the base nucleus of a pick-up product, its momentum axis
// scaled to the product's mass.
distribution& PickupDistribution(const Celement& fragment, const PickupNucleons& pickup, double E) {
  const Celement base(fragment.GetZ() - pickup.dZ, fragment.GetN() - pickup.dN);
  const double factor = PickupVelocityFactor(*gProjectile, pickup.dN + pickup.dZ, E);
  // Symmetry mode 0 switches the partner step off for the base nucleus. The returned reference is
  // the shared grid, which is then rescaled in place: a product of mass 41 on a base of 40
  // stretches the axis by 1.025.
  distribution& d = ParallelMomentumDistribution(base, E, 0, factor);
  d.ScaleX(static_cast<double>(fragment.GetA()) / base.GetA(), false);
  d.ResetStatistics();
  gMomentumDistributionResult.sigma = d.SigmaFromFWHM(nullptr);
  return d;
}

}  // namespace

void CreateParallelMomentumDistribution() {
  gParallelMomentumDistribution = std::make_unique<distribution>(0.0, 1.0, gDefaultBinCount);
}

void FreeParallelMomentumDistribution() { gParallelMomentumDistribution.reset(); }

distribution& ParallelMomentumDistribution(const Celement& fragment, double E, int symmetryMode,
                                           double velocityFactor) {
  const PickupNucleons pickup = PickupOf(*gProjectile, fragment);
  if (pickup.active) return PickupDistribution(fragment, pickup, E);

  if (symmetryMode == -1) symmetryMode = gOptions->VelocitySymmetry;
  double symmetricRatio = 0;
  Celement partner;
  const bool symmetric =
      symmetryMode == 1 && SymmetricPartnerFragment(*gProjectile, fragment, partner);
  if (symmetric) {
    // This call overwrites the shared grid and result, so it must run before the fragment's own
    // fill; just the mean velocity ratio is kept. Passing mode 0 stops the partner from looking
    // for its own partner.
    ParallelMomentumDistribution(partner, E, 0, velocityFactor);
    symmetricRatio = gMomentumDistributionResult.meanVelocityRatio;
  }

  const ConvolutionShape s = ShapeOf(fragment, E);
  distribution& d = WorkDistribution();
  if (s.separationEnergy <= 0 || E <= 0 || !SetConvolution(d, s)) SetPlainGaussian(d, s);

  MomentumDistributionResult& r = gMomentumDistributionResult;
  r.meanVelocityRatio = MeanVelocityRatio(d, fragment, s.beta);
  const double p0 = s.p0 > 0 ? s.p0 : 0.001;
  // The shift gives the mean the partner's velocity exactly (a shift of
  // p0 times the ratio difference would miss it by the relativistic factor).
  if (symmetric) {
    d.ShiftX(NuclearMomentumFromBeta(fragment, s.beta * symmetricRatio) -
             NuclearMomentumFromBeta(fragment, s.beta * r.meanVelocityRatio));
    r.meanVelocityRatio = MeanVelocityRatio(d, fragment, s.beta);
  }
  if (velocityFactor != 1.0) {
    // The shift is the distance from p0 to the momentum at the scaled velocity, so the whole curve
    // moves and its width is unchanged.
    d.ShiftX(NuclearMomentumFromBeta(fragment, s.beta * velocityFactor) - p0);
    r.meanVelocityRatio = MeanVelocityRatio(d, fragment, s.beta);
  }
  // Widths and peak are read after the shifts so that they describe the returned curve.
  r.sigma = d.SigmaFromFWHM(nullptr);
  r.leftSigma = d.LeftSigma(0, nullptr);
  r.rightSigma = d.RightSigma(0, nullptr);
  r.peakVelocityRatio = NuclearBetaFromMomentum(fragment, d.PeakCentroid(2)) / s.beta;
  r.tailSlope = s.lambda;
  r.separationEnergy = s.separationEnergy;
  r.fwhm = d.FWHM(nullptr);
  return d;
}

}  // namespace zefa
