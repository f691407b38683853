/*
 * Builds four curves for one fragment and the numbers needed to compare them. The comparison
 * models fix the peak and width first; the parallel-momentum distribution is then computed once
 * per convolution variant by changing the global option, and the Gaussian is added last. Curves,
 * names and factors share one index, so the order of the push_back calls matters. Scaling needs a
 * second pass, since a factor depends on the smallest integral of all curves.
 */
#include "reactions/momentum_comparison.h"

#include <algorithm>
#include <limits>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kVariants = 3;
constexpr double kHalfRangeInSigmas = 4;
constexpr double kLeastIntegral = 0.01;

}  // namespace

int ComparisonVelocityModel() {
  const int model = gOptions->VelocityMethod;
  // The convolution is what is being compared, so it cannot also supply the reference; another
  // model stands in for it.
  return model == kVelocityConvolution ? int{kVelocityMorrissey} : model;
}

int ComparisonWidthModel() {
  const int model = gOptions->MomentumMethod;
  return model == kWidthConvolution ? int{kWidthMorrissey} : model;
}

MomentumComparison CompareMomentumDistributions(const Celement& fragment, double E, int points) {
  MomentumComparison c;
  c.velocityRatio = FragmentVelocityRatioByModel(*gProjectile, fragment, E, ComparisonVelocityModel(), true,
                                                 gTargetBlock->Material(), false);
  // MomentumWidth works in the projectile's frame; gamma carries the longitudinal width to the
  // laboratory, where the curves are.
  c.width = MomentumWidth(fragment, ComparisonWidthModel(), true, false) * GammaFromEnergy(E);
  const double peak = c.velocityRatio + MomentumSpreadShift(fragment, E, c.width);
  c.centre = NucleusMomentumFromEnergy(fragment, EnergyAtVelocityRatio(E, peak), 0);
  const double low = c.centre - kHalfRangeInSigmas * c.width;
  const double high = c.centre + kHalfRangeInSigmas * c.width;
  {
    // Restores the option at the end of this block, after the loop has written 0, 1 and 2 into it.
    const ScopedValue method(gOptions->ConvolutionMethod, gOptions->ConvolutionMethod);
    for (int i = 0; i < kVariants; ++i) {
      gOptions->ConvolutionMethod = i;
      c.curves.push_back(ParallelMomentumDistribution(fragment, E, -1, 1.0));
      c.names[i] = Format("Convolution #%d ", i);
    }
  }
  distribution gaussian(low, high, points, "MeV/c");
  const double asymmetry = 0.01 * gOptions->MomentumAsymmetry;
  // An asymmetry of 10 gives half-widths of 1.1 and 0.9 times the width, so their mean stays the
  // width.
  gaussian.SetAsymmetricGaussianRange(low, high, c.centre, (1 + asymmetry) * c.width, (1 - asymmetry) * c.width);
  c.curves.push_back(gaussian);
  c.names[kVariants] = "Gaussian        ";

  std::array<double, MomentumComparison::kCurves> integrals{};
  double smallest = std::numeric_limits<double>::max();
  for (int i = 0; i < MomentumComparison::kCurves; ++i) {
    // The floor keeps the division below from meeting zero when a curve is empty.
    integrals[i] = std::max(c.curves[i].IntegralSimpson(), kLeastIntegral);
    smallest = std::min(smallest, integrals[i]);
  }
  c.reducedWidthDivisor = GoldhaberWidthFactor(gProjectile->GetA(), fragment.GetA());
  for (int i = 0; i < MomentumComparison::kCurves; ++i) {
    distribution& curve = c.curves[i];
    // Integrals of 2 and 4 give factors 100 and 50, after which both curves enclose the same area.
    c.factors[i] = 100 * smallest / integrals[i];
    const double fwhmSigma = curve.SigmaFromFWHM(nullptr) / c.reducedWidthDivisor;
    const double rightSigma = curve.RightSigma(0, nullptr) / c.reducedWidthDivisor;
    c.names[i] += Format(": S0(FWHM)=%.0f, S0(right side)=%.0f ", fwhmSigma, rightSigma);
  }
  return c;
}

}  // namespace zefa
